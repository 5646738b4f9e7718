#include "desktop/sound/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "signal_analysis.h"
#include "sound_files.h"

namespace zelvora::desktop {
namespace {

using soundtest::toneAmplitude;
using soundtest::toneSamples;

TEST(Resample, EqualRatesGiveTheInputUnchanged) {
    const std::vector<std::int16_t> input{5, -7, 32767, -32768, 0, 12};
    EXPECT_EQ(resample(input, 22050, 22050), input);
}

struct RateCase {
    int from;
    int to;
};

class ResampleRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(ResampleRates, KeepsTheDurationThePitchAndTheLoudness) {
    const auto [from, to] = GetParam();
    constexpr double kTone = 1000.0;
    constexpr double kAmplitude = 10000.0;
    const std::vector<std::int16_t> input = toneSamples(from, {{kTone, 0.5}}, kAmplitude);

    const std::vector<std::int16_t> output = resample(input, from, to);

    EXPECT_EQ(output.size(), static_cast<std::size_t>(std::llround(static_cast<double>(input.size()) * to / from)));
    // Judged away from the ends, where the filter runs out of input.
    const auto middle = std::span<const std::int16_t>(output).subspan(output.size() / 4, output.size() / 2);
    EXPECT_NEAR(toneAmplitude(middle, kTone, to), kAmplitude, 0.02 * kAmplitude);
    // A rate mix-up would move the tone to this pitch.
    const double wrongPitch = kTone * from / to;
    EXPECT_LT(toneAmplitude(middle, wrongPitch, to), 0.02 * kAmplitude);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampleRates,
                         ::testing::Values(RateCase{22050, 44100}, RateCase{11025, 48000}, RateCase{8000, 44100},
                                           RateCase{48000, 44100}, RateCase{44100, 22050}, RateCase{96000, 44100}),
                         [](const ::testing::TestParamInfo<RateCase>& param) {
                             return "From" + std::to_string(param.param.from) + "To" + std::to_string(param.param.to);
                         });

TEST(Resample, LoweringTheRateRemovesTonesAboveTheNewLimitInsteadOfFoldingThem) {
    // 9000 Hz cannot exist at 11025 Hz; unfiltered it would fold back to 2025 Hz.
    const std::vector<std::int16_t> input = toneSamples(48000, {{9000, 0.5}}, 10000);

    const std::vector<std::int16_t> output = resample(input, 48000, 11025);

    const auto middle = std::span<const std::int16_t>(output).subspan(output.size() / 4, output.size() / 2);
    EXPECT_LT(toneAmplitude(middle, 2025, 11025), 100.0);
    EXPECT_LT(soundtest::rmsLevel(middle), 100.0);
}

TEST(Resample, OvershootOfFullScaleInputClipsInsteadOfWrappingRound) {
    // A full-scale square wave, 10 samples up, 10 down: band-limiting makes
    // it ring past full scale just inside each flat stretch.
    constexpr int kHalfPeriod = 10;
    std::vector<std::int16_t> input;
    for (int i = 0; i < 2000; ++i) {
        input.push_back((i / kHalfPeriod) % 2 == 0 ? 32767 : -32768);
    }

    const std::vector<std::int16_t> output = resample(input, 11025, 44100);

    // Inside a flat stretch every sample keeps its stretch's sign; a value
    // wrapped round past full scale would flip it.
    for (std::size_t i = 400; i + 400 < output.size(); ++i) {
        const double position = static_cast<double>(i) * 11025 / 44100;
        const double intoStretch = std::fmod(position, kHalfPeriod);
        if (intoStretch < 1.5 || intoStretch > kHalfPeriod - 2.5) {
            continue;
        }
        const bool high = (static_cast<int>(position) / kHalfPeriod) % 2 == 0;
        ASSERT_EQ(output[i] > 0, high) << "sample " << i << " is " << output[i];
        ASSERT_GT(std::abs(static_cast<int>(output[i])), 20000) << "sample " << i;
    }
}

}  // namespace
}  // namespace zelvora::desktop

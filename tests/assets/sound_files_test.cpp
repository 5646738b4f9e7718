// The four recordings: format, length, level and clean ends.
#include "file_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Cue {
    const char* path;
    double minSeconds;
    double maxSeconds;
};

// The ladder tick is played every 240 ms during a rescue, so it must end
// well before the next one.
constexpr Cue kCues[] = {{"SOUND/START.WAV", 0.8, 1.3},
                         {"SOUND/DANGER.WAV", 0.5, 1.0},
                         {"SOUND/MISS.WAV", 1.0, 1.5},
                         {"SOUND/BAR.WAV", 0.02, 0.12}};

TEST(SoundFiles, EachCueIsShortMono16BitPcmOfItsLength) {
    for (const Cue& cue : kCues) {
        SCOPED_TRACE(cue.path);
        const auto wav = assettest::readWav(assettest::readAsset(QString::fromLatin1(cue.path)));
        ASSERT_TRUE(wav.has_value()) << "not a WAV file";
        EXPECT_EQ(wav->format, 1);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bitsPerSample, 16);
        ASSERT_GT(wav->sampleRate, 0);
        const double seconds = static_cast<double>(wav->samples.size()) / wav->sampleRate;
        EXPECT_GE(seconds, cue.minSeconds);
        EXPECT_LE(seconds, cue.maxSeconds);
    }
}

TEST(SoundFiles, EachCuePeaksNearMinusOneDbfsAndStartsAndEndsSilently) {
    for (const Cue& cue : kCues) {
        SCOPED_TRACE(cue.path);
        const auto wav = assettest::readWav(assettest::readAsset(QString::fromLatin1(cue.path)));
        ASSERT_TRUE(wav.has_value());
        ASSERT_GT(wav->samples.size(), 100u);
        int peak = 0;
        for (std::int16_t s : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        const double peakDbfs = 20.0 * std::log10(peak / 32768.0);
        EXPECT_NEAR(peakDbfs, -1.0, 0.2);
        // No click: the first and last millisecond stay far below the peak.
        const size_t edge = static_cast<size_t>(wav->sampleRate / 1000);
        for (size_t i = 0; i < edge; ++i) {
            EXPECT_LT(std::abs(wav->samples[i]), peak / 50) << "sample " << i;
            EXPECT_LT(std::abs(wav->samples[wav->samples.size() - 1 - i]), peak / 50) << "sample -" << i;
        }
    }
}

TEST(SoundFiles, EachCueIsAToneAndNotSilenceOrNoise) {
    for (const Cue& cue : kCues) {
        SCOPED_TRACE(cue.path);
        const auto wav = assettest::readWav(assettest::readAsset(QString::fromLatin1(cue.path)));
        ASSERT_TRUE(wav.has_value());
        // A piezo tone crosses zero at its pitch: a few hundred to a few
        // thousand times a second, far fewer than white noise would.
        size_t crossings = 0;
        for (size_t i = 1; i < wav->samples.size(); ++i)
            crossings += (wav->samples[i - 1] < 0) != (wav->samples[i] < 0) ? 1 : 0;
        const double perSecond =
            static_cast<double>(crossings) * wav->sampleRate / static_cast<double>(wav->samples.size());
        EXPECT_GT(perSecond, 400.0);
        EXPECT_LT(perSecond, 12000.0);
    }
}

}  // namespace

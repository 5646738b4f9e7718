#include "desktop/sound/resampler.h"

#include <samplerate.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace zelvora::desktop {
namespace {

// Sound effects of a second or two: the medium sinc converter keeps them clean
// (about 97 dB of rejection) at a fraction of the best one's cost at start-up.
constexpr int kConverter = SRC_SINC_MEDIUM_QUALITY;

}  // namespace

std::vector<std::int16_t> resample(std::span<const std::int16_t> input, int fromRate, int toRate) {
    if (fromRate == toRate || input.empty() || fromRate <= 0 || toRate <= 0) {
        return {input.begin(), input.end()};
    }
    const double ratio = static_cast<double>(toRate) / fromRate;
    const auto outputSize = static_cast<std::size_t>(std::llround(static_cast<double>(input.size()) * ratio));

    std::vector<float> in(input.size());
    src_short_to_float_array(input.data(), in.data(), static_cast<int>(input.size()));
    // Room for the converter's rounding at the end; the result is cut to length.
    std::vector<float> out(outputSize + 16);

    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, kConverter, 1); error != 0) {
        throw std::runtime_error(std::string("Cannot convert the sound's sample rate: ") + src_strerror(error));
    }
    out.resize(static_cast<std::size_t>(data.output_frames_gen));
    out.resize(outputSize, 0.0f);

    std::vector<std::int16_t> output(outputSize);
    src_float_to_short_array(out.data(), output.data(), static_cast<int>(outputSize));
    return output;
}

}  // namespace zelvora::desktop

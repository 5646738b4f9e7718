#include "desktop/sound/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <system_error>

namespace zelvora::desktop {
namespace {

// Cue recordings last a second or two; anything far longer or wider is taken
// for a wrong file rather than held in memory for the program's lifetime.
constexpr sf_count_t kMaxSeconds = 60;
constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;

// libsndfile's own numbers (see sf_error_number) for files that are sound
// files but use an encoding it cannot decode.
constexpr int kSndfileUnimplementedFormat = 18;  // "unimplemented format"
constexpr int kSndfileUnknownWavFormat = 64;     // a WAV 'fmt ' chunk it does not know
constexpr int kSndfileWavpackData = 78;

std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

std::string failure(const std::filesystem::path& file, const std::string& reason) {
    return "Cannot open the sound file " + quoted(file) + ": " + reason;
}

std::string reasonForOpenError(int code, const std::string& description) {
    const std::string detail = " (" + description + ")";
    if (code == SF_ERR_UNRECOGNISED_FORMAT) {
        return "it is not a sound file.";
    }
    if (code == SF_ERR_UNSUPPORTED_ENCODING || code == kSndfileUnimplementedFormat ||
        code == kSndfileUnknownWavFormat || code == kSndfileWavpackData) {
        return "its sound encoding is not supported" + detail + ".";
    }
    if (code == SF_ERR_SYSTEM) {
        return "it cannot be read" + detail + ".";
    }
    return "the file is damaged or truncated" + detail + ".";
}

struct Closer {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, Closer>;

// libsndfile trims the data length to what the file holds and notes the
// header's figure in its log as "data : ANNOUNCED (should be PRESENT)".
// A shortfall there is a truncated file.
std::optional<std::string> truncationIn(SNDFILE* file) {
    std::array<char, 8192> log{};
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    std::istringstream lines(std::string(log.data()));
    std::string line;
    while (std::getline(lines, line)) {
        unsigned long long announced = 0;
        unsigned long long present = 0;
        if (std::sscanf(line.c_str(), "data : %llu (should be %llu)", &announced, &present) == 2 &&
            announced > present && announced != 0xFFFFFFFFull) {
            return "the file is truncated: its header announces " + std::to_string(announced) +
                   " bytes of sound, but only " + std::to_string(present) + " are there.";
        }
    }
    return std::nullopt;
}

// Integer encodings convert to 16 bits inside libsndfile. Floating-point
// ones would come through unscaled (so nearly all zero) or scaled to their
// own peak, so they are read as numbers from -1 to 1 and scaled here.
sf_count_t readAsInt16(SNDFILE* file, const SF_INFO& info, std::vector<std::int16_t>& out) {
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE) {
        return sf_readf_short(file, out.data(), info.frames);
    }
    std::vector<double> values(out.size());
    const sf_count_t read = sf_readf_double(file, values.data(), info.frames);
    std::transform(values.begin(), values.end(), out.begin(), [](double value) {
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    });
    return read;
}

}  // namespace

WavLoadResult loadWavFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        return {std::nullopt, failure(file, "the folder " + quoted(folder) + " does not exist.")};
    }
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        return {std::nullopt, failure(file, "the file does not exist.")};
    }
    if (std::filesystem::is_directory(status)) {
        return {std::nullopt, failure(file, "it is a folder, not a file.")};
    }
    // A pipe or device would block the reader: only plain files are read.
    if (!std::filesystem::is_regular_file(status)) {
        return {std::nullopt, failure(file, "it is not a regular file.")};
    }

    SF_INFO info{};
    SndFile sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) {
        return {std::nullopt, failure(file, reasonForOpenError(sf_error(nullptr), sf_strerror(nullptr)))};
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        return {std::nullopt, failure(file, "it has " + std::to_string(info.channels) +
                                                " sound channels; 1 to " + std::to_string(kMaxChannels) +
                                                " are supported.")};
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        return {std::nullopt, failure(file, "its sample rate of " + std::to_string(info.samplerate) +
                                                " Hz is not supported.")};
    }
    if (info.frames > kMaxSeconds * info.samplerate) {
        return {std::nullopt, failure(file, "the sound is longer than " + std::to_string(kMaxSeconds) +
                                                " seconds.")};
    }
    if (auto truncated = truncationIn(sound.get())) {
        return {std::nullopt, failure(file, *truncated)};
    }

    const auto channels = static_cast<std::size_t>(info.channels);
    const auto frames = static_cast<std::size_t>(info.frames);
    std::vector<std::int16_t> interleaved(frames * channels);
    const sf_count_t read = readAsInt16(sound.get(), info, interleaved);
    if (read != info.frames) {
        return {std::nullopt, failure(file, "the file is truncated: only " + std::to_string(read) +
                                                " of " + std::to_string(info.frames) +
                                                " sound frames could be read.")};
    }

    PcmSound pcm;
    pcm.sampleRate = info.samplerate;
    if (channels == 1) {
        pcm.samples = std::move(interleaved);
    } else {
        pcm.samples.resize(frames);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            long sum = 0;
            for (std::size_t channel = 0; channel < channels; ++channel) {
                sum += interleaved[frame * channels + channel];
            }
            pcm.samples[frame] = static_cast<std::int16_t>(sum / static_cast<long>(channels));
        }
    }
    return {std::move(pcm), {}};
}

}  // namespace zelvora::desktop

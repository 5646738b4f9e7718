#include "desktop/sound/wav_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

namespace zelvora::desktop {
namespace {

// Cue recordings last a second or two; anything far longer or wider is taken
// for a wrong file rather than held in memory for the program's lifetime.
constexpr sf_count_t kMaxSeconds = 60;
constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;
// Far above any cue recording (a minute of CD sound is 10 MiB), and small
// enough that a wrong file is refused before it is read at all.
constexpr off_t kMaxFileBytes = 32 * 1024 * 1024;

std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

std::string failure(const std::filesystem::path& file, const std::string& reason) {
    return "Cannot open the sound file " + quoted(file) + ": " + reason;
}

// libsndfile names four kinds of failure; every other one is a file it
// recognised but could not decode.
std::string reasonForOpenError(int code, const std::string& description) {
    const std::string detail = " (" + description + ")";
    switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT: return "it is not a sound file.";
    case SF_ERR_SYSTEM: return "it cannot be read" + detail + ".";
    case SF_ERR_MALFORMED_FILE: return "the file is damaged or truncated" + detail + ".";
    case SF_ERR_UNSUPPORTED_ENCODING: return "its sound encoding is not supported" + detail + ".";
    default: return "its sound encoding is not supported, or the file is damaged" + detail + ".";
    }
}

struct Closer {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, Closer>;

// Bytes a frame of the plain encodings takes; nothing for compressed ones.
std::optional<sf_count_t> bytesPerFrame(const SF_INFO& info) {
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return info.channels;
    case SF_FORMAT_PCM_16: return 2 * info.channels;
    case SF_FORMAT_PCM_24: return 3 * info.channels;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4 * info.channels;
    case SF_FORMAT_DOUBLE: return 8 * info.channels;
    default: return std::nullopt;
    }
}

// libsndfile trims the frame count to the sound the file holds; the length
// its header announced stays in the size of the data chunk. A shortfall
// there is a truncated file.
std::optional<std::string> truncationIn(SNDFILE* file, const SF_INFO& info) {
    const auto frameBytes = bytesPerFrame(info);
    if (!frameBytes) return std::nullopt;
    SF_CHUNK_INFO wanted{};
    std::snprintf(wanted.id, sizeof wanted.id, "data");
    wanted.id_size = 4;
    SF_CHUNK_ITERATOR* chunk = sf_get_chunk_iterator(file, &wanted);
    SF_CHUNK_INFO data{};
    if (!chunk || sf_get_chunk_size(chunk, &data) != SF_ERR_NO_ERROR) return std::nullopt;
    const auto announced = static_cast<sf_count_t>(data.datalen);
    const sf_count_t present = info.frames * *frameBytes;
    // A header left at its largest value by a writer that streamed announces nothing.
    if (announced <= present || data.datalen == 0xFFFFFFFFu) return std::nullopt;
    return "the file is truncated: its header announces " + std::to_string(announced) + " bytes of sound, but only " +
           std::to_string(present) + " are there.";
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
    const bool folderThere = folder.empty() || std::filesystem::is_directory(folder, ec);
    if (ec == std::errc::filename_too_long) return {std::nullopt, failure(file, "its path is too long.")};
    if (!folderThere) {
        return {std::nullopt, failure(file, "the folder " + quoted(folder) + " does not exist.")};
    }
    const auto status = std::filesystem::status(file, ec);
    if (ec == std::errc::filename_too_long) return {std::nullopt, failure(file, "its path is too long.")};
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

    // Opened here rather than by libsndfile, which refuses paths longer than
    // its own buffer although the system takes them.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENAMETOOLONG) return {std::nullopt, failure(file, "its path is too long.")};
        return {std::nullopt, failure(file, "it cannot be read (" + std::string(std::strerror(error)) + ").")};
    }
    // Looked at again once open, as the path may name something else by now.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return {std::nullopt, failure(file, "it is not a regular file.")};
    }
    if (opened.st_size > kMaxFileBytes) {
        ::close(fd);
        return {std::nullopt, failure(file, "the file is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) +
                                                " MiB, far too large for a sound cue.")};
    }
    SF_INFO info{};
    SndFile sound(sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
    if (!sound) {
        return {std::nullopt, failure(file, reasonForOpenError(sf_error(nullptr), sf_strerror(nullptr)))};
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        return {std::nullopt, failure(file, "it has " + std::to_string(info.channels) + " sound channels; 1 to " +
                                                std::to_string(kMaxChannels) + " are supported.")};
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        return {std::nullopt,
                failure(file, "its sample rate of " + std::to_string(info.samplerate) + " Hz is not supported.")};
    }
    if (info.frames > kMaxSeconds * info.samplerate) {
        return {std::nullopt, failure(file, "the sound is longer than " + std::to_string(kMaxSeconds) + " seconds.")};
    }
    if (auto truncated = truncationIn(sound.get(), info)) {
        return {std::nullopt, failure(file, *truncated)};
    }

    const auto channels = static_cast<std::size_t>(info.channels);
    const auto frames = static_cast<std::size_t>(info.frames);
    std::vector<std::int16_t> interleaved(frames * channels);
    const sf_count_t read = readAsInt16(sound.get(), info, interleaved);
    if (read != info.frames) {
        return {std::nullopt, failure(file, "the file is truncated: only " + std::to_string(read) + " of " +
                                                std::to_string(info.frames) + " sound frames could be read.")};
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

/*
 * Makes files for the sound tests: a temporary folder that removes itself, sine-tone samples built
 * segment by segment, WAV files written through libsndfile, raw bytes written and read back, and a
 * bound Unix socket that nothing listens on. writeToneWav feeds toneSamples into writeWav16. Both
 * WAV writers open through one helper, which throws when the file cannot be opened.
 */
#include "sound_files.h"

#include <sndfile.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>

namespace zelvora::soundtest {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the string must stay writable, and the
    // result is kept as the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvora-sound-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if the folder is already gone or
    // cannot be removed.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::int16_t> toneSamples(int rate, const std::vector<ToneSegment>& segments, double amplitude) {
    std::vector<std::int16_t> samples;
    for (const ToneSegment& segment : segments) {
        // Each segment gets its rounded share of samples: 2.0 seconds at 22050 Hz gives 44100.
        const auto count = static_cast<std::size_t>(std::lround(segment.seconds * rate));
        for (std::size_t i = 0; i < count; ++i) {
            // Time restarts at 0 in every segment, so each one begins at phase 0; frequency 0
            // gives sin(0), a run of zeros.
            const double t = static_cast<double>(i) / rate;
            const double value = amplitude * std::sin(2.0 * std::numbers::pi * segment.frequency * t);
            samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    }
    return samples;
}

namespace {

SNDFILE* openForWriting(const std::filesystem::path& file, int rate, int channels, int subtype) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) {
        // sf_strerror with no handle reports why the last open failed.
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    }
    return sound;
}

}  // namespace

void writeWav16(const std::filesystem::path& file, int rate, std::span<const std::int16_t> samples) {
    SNDFILE* sound = openForWriting(file, rate, 1, SF_FORMAT_PCM_16);
    sf_writef_short(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sound);
}

void writeWav(const std::filesystem::path& file, int rate, int channels, int subtype,
              std::span<const double> interleaved) {
    SNDFILE* sound = openForWriting(file, rate, channels, subtype);
    // libsndfile counts frames, so the value count is divided by the channels: 90 values in 9
    // channels are 10 frames.
    sf_writef_double(sound, interleaved.data(), static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(sound);
}

void writeToneWav(const std::filesystem::path& file, int rate, const std::vector<ToneSegment>& segments,
                  double amplitude) {
    writeWav16(file, rate, toneSamples(rate, segments, amplitude));
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int bindUnixSocket(const std::filesystem::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = file.string();
    // The path and its terminating null must fit in sun_path, else -1 is returned without making a
    // socket.
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zelvora::soundtest

// Sound files made on the spot for the sound tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace zelvora::soundtest {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A stretch of a sine tone; frequency 0 is silence.
struct ToneSegment {
    double frequency = 0;
    double seconds = 0;
};

std::vector<std::int16_t> toneSamples(int rate, const std::vector<ToneSegment>& segments, double amplitude);

// Writes one channel of 16-bit samples as a WAV file.
void writeWav16(const std::filesystem::path& file, int rate, std::span<const std::int16_t> samples);

// Writes a WAV of any libsndfile subtype (SF_FORMAT_PCM_U8, SF_FORMAT_FLOAT, ...)
// from interleaved values between -1 and 1.
void writeWav(const std::filesystem::path& file, int rate, int channels, int subtype,
              std::span<const double> interleaved);

// A tone file in one call: the usual cue for the playing tests.
void writeToneWav(const std::filesystem::path& file, int rate, const std::vector<ToneSegment>& segments,
                  double amplitude);

void writeBytes(const std::filesystem::path& file, std::string_view bytes);
std::string readBytes(const std::filesystem::path& file);

// A Unix socket bound at `file` that nothing listens on: connecting to it
// is refused. The descriptor, or -1.
int bindUnixSocket(const std::filesystem::path& file);

}  // namespace zelvora::soundtest

// Reading a cue's recording into memory, once, as 16-bit mono samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelvora::desktop {

struct PcmSound {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // one channel
};

struct WavLoadResult {
    std::optional<PcmSound> sound;  // empty when the file could not be used
    std::string error;              // names the file and the reason
};

// Decodes the whole file; recordings with several channels are mixed down to
// one. Every failure comes back as a text for the user, never as an exception.
WavLoadResult loadWavFile(const std::filesystem::path& file);

}  // namespace zelvora::desktop

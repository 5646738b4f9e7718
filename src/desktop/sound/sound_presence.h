// Whether a sound system may be there at all, told in a few system calls
// before anything of SDL's audio starts: a sound server's socket (PulseAudio,
// or PipeWire and its pulse server) or an ALSA card, or an ALSA configuration
// that may route the default device elsewhere. A machine with none of these
// is told "No sound device" at once; a yes is only a maybe, which opening the
// device settles later.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelvora::desktop {

// Where the sound systems would be; each empty field is one not to look at.
struct SoundPlaces {
    std::string audioDriver;               // SDL_AUDIODRIVER
    std::string pulseServer;               // PULSE_SERVER
    std::filesystem::path runtimeFolder;   // XDG_RUNTIME_DIR
    std::filesystem::path pipewireFolder;  // PIPEWIRE_RUNTIME_DIR
    std::filesystem::path home;            // HOME, for the user's ALSA configuration
    std::filesystem::path systemRoot = "/";

    static SoundPlaces fromEnvironment();
};

// The reason no sound system can be there, or nothing when one may be.
std::optional<std::string> missingSoundSystem(const SoundPlaces& places);

}  // namespace zelvora::desktop

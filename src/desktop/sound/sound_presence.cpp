#include "desktop/sound/sound_presence.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isSocket(const fs::path& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool isThere(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// PULSE_SERVER lists servers by spaces; a local one is "unix:PATH" or a
// bare absolute path, anything else (a host) cannot be looked at here.
bool pulseServerMayAnswer(const SoundPlaces& places) {
    if (places.pulseServer.empty()) {
        return (!places.runtimeFolder.empty() && isSocket(places.runtimeFolder / "pulse" / "native")) ||
               isSocket(places.systemRoot / "var/run/pulse/native");
    }
    std::istringstream servers(places.pulseServer);
    std::string server;
    while (servers >> server) {
        if (server.rfind("unix:", 0) == 0) server.erase(0, 5);
        if (server.empty() || server.front() != '/') return true;
        if (isSocket(server)) return true;
    }
    return false;
}

bool pipewireMayAnswer(const SoundPlaces& places) {
    const fs::path& folder = places.pipewireFolder.empty() ? places.runtimeFolder : places.pipewireFolder;
    return !folder.empty() && isSocket(folder / "pipewire-0");
}

// A card in the kernel's list, or a configuration that names a default
// device of its own (a null device, a plug-in to elsewhere).
bool alsaMayAnswer(const SoundPlaces& places) {
    std::ifstream cards(places.systemRoot / "proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos && !first.empty())
        return true;
    std::error_code ec;
    for (fs::directory_iterator it(places.systemRoot / "dev/snd", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    return (!places.home.empty() && isThere(places.home / ".asoundrc")) ||
           isThere(places.systemRoot / "etc/asound.conf");
}

}  // namespace

SoundPlaces SoundPlaces::fromEnvironment() {
    SoundPlaces places;
    places.audioDriver = variable("SDL_AUDIODRIVER");
    places.pulseServer = variable("PULSE_SERVER");
    places.runtimeFolder = variable("XDG_RUNTIME_DIR");
    places.pipewireFolder = variable("PIPEWIRE_RUNTIME_DIR");
    places.home = variable("HOME");
    return places;
}

std::optional<std::string> missingSoundSystem(const SoundPlaces& places) {
    const std::string& driver = places.audioDriver;
    const bool any = driver.empty();
    // A driver this check does not know is SDL's to judge.
    if (!any && driver != "pulseaudio" && driver != "pipewire" && driver != "alsa") return std::nullopt;
    if ((any || driver == "pulseaudio") && pulseServerMayAnswer(places)) return std::nullopt;
    if ((any || driver == "pipewire") && pipewireMayAnswer(places)) return std::nullopt;
    if ((any || driver == "alsa") && alsaMayAnswer(places)) return std::nullopt;
    std::string what = any ? "no sound server and no sound card are there" : driver + " has nothing to play on";
    return "No sound device: the sound system cannot be reached (" + what + ").";
}

}  // namespace zelvora::desktop

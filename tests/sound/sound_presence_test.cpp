// The quick look for a sound system, against a made-up machine: a folder
// that stands for the root, with sockets, cards and configurations placed in
// it case by case.
#include "desktop/sound/sound_presence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;
using soundtest::TempDir;

// The made-up machine for one case; every path in it is placed under that case's temporary root.
struct Machine {
    std::vector<std::string> sockets;  // relative to the root
    std::vector<std::string> files;    // relative to the root, with their text after '='
    // Passed as SoundPlaces::audioDriver; the cases use empty, alsa, pulseaudio, pipewire and one
    // unknown name.
    std::string driver;
    std::string pulseServer;  // "@" stands for the root
};

// One row of the table: the machine, and whether the look must find a sound system there.
struct PresenceCase {
    const char* name;
    Machine machine;
    bool present;
};

// Replaces every '@' with the root path and moves past the inserted text, so an '@' inside the
// root itself is not replaced again; "unix:@/b.sock" becomes "unix:" followed by the root and
// "/b.sock".
std::string underRoot(std::string text, const fs::path& root) {
    for (std::size_t at = 0; (at = text.find('@', at)) != std::string::npos;) {
        text.replace(at, 1, root.string());
        at += root.string().size();
    }
    return text;
}

// clang-format off
const PresenceCase kCases[] = {
    {"nothing at all", {{}, {}, "", ""}, false},
    {"a PulseAudio server in the runtime folder", {{"run/pulse/native"}, {}, "", ""}, true},
    {"PipeWire in the runtime folder", {{"run/pipewire-0"}, {}, "", ""}, true},
    {"the system-wide PulseAudio server", {{"var/run/pulse/native"}, {}, "", ""}, true},
    {"PULSE_SERVER naming a socket", {{"elsewhere.sock"}, {}, "", "unix:@/elsewhere.sock"}, true},
    {"PULSE_SERVER naming a missing socket, with one in the runtime folder", {{"run/pulse/native"}, {}, "", "unix:@/missing"}, false},
    {"PULSE_SERVER naming a regular file", {{}, {"not-a-socket=x"}, "", "@/not-a-socket"}, false},
    {"PULSE_SERVER naming a host", {{}, {}, "", "tcp:sound.example:4713"}, true},
    {"PULSE_SERVER listing a missing socket, then a present one", {{"b.sock"}, {}, "", "unix:@/missing unix:@/b.sock"}, true},
    {"an ALSA card", {{}, {"proc/asound/cards= 0 [Card ]: HDA-Intel - HDA Intel\n"}, "", ""}, true},
    {"ALSA saying there is no card", {{}, {"proc/asound/cards=--- no soundcards ---\n"}, "", ""}, false},
    {"an ALSA playback device", {{}, {"dev/snd/pcmC0D0p="}, "", ""}, true},
    {"ALSA's control device alone", {{}, {"dev/snd/controlC0="}, "", ""}, false},
    {"the user's ALSA configuration", {{}, {"home/.asoundrc=pcm.!default { type null }\n"}, "", ""}, true},
    {"the system's ALSA configuration", {{}, {"etc/asound.conf=pcm.!default { type null }\n"}, "", ""}, true},
    {"ALSA asked for, a PulseAudio server only", {{"run/pulse/native"}, {}, "alsa", ""}, false},
    {"ALSA asked for, and a card", {{}, {"dev/snd/pcmC0D0p="}, "alsa", ""}, true},
    {"PulseAudio asked for, a card only", {{}, {"dev/snd/pcmC0D0p="}, "pulseaudio", ""}, false},
    {"PipeWire asked for, and its socket", {{"run/pipewire-0"}, {}, "pipewire", ""}, true},
    {"a driver this look does not know", {{}, {}, "dummy", ""}, true},
};
// clang-format on

TEST(SoundPresence, ASoundSystemIsThereWhenASocketACardOrAConfigurationIs) {
    for (const PresenceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh root per case, so no socket or file from an earlier case is seen.
        TempDir root;
        for (const std::string& socket : c.machine.sockets) {
            fs::create_directories((root.path() / socket).parent_path());
            // Binding creates the socket file itself; -1 here means the path could not be bound,
            // and the case stops.
            const int fd = soundtest::bindUnixSocket(root.path() / socket);
            ASSERT_GE(fd, 0);
            ::close(fd);  // the socket file stays
        }
        for (const std::string& file : c.machine.files) {
            // Each entry splits at its first '=': the path before it, and the file's text after
            // it, which may be empty, as for dev/snd/pcmC0D0p.
            const std::size_t equals = file.find('=');
            const fs::path path = root.path() / file.substr(0, equals);
            fs::create_directories(path.parent_path());
            soundtest::writeBytes(path, file.substr(equals + 1));
        }
        SoundPlaces places;
        places.systemRoot = root.path();
        // The runtime folder and home also sit under the root, so run/... and home/... entries
        // land where the look searches.
        places.runtimeFolder = root.path() / "run";
        places.home = root.path() / "home";
        places.audioDriver = c.machine.driver;
        places.pulseServer = underRoot(c.machine.pulseServer, root.path());

        const std::optional<std::string> missing = missingSoundSystem(places);

        // A sound system counts as present exactly when no message comes back.
        EXPECT_EQ(!missing.has_value(), c.present);
        if (missing) {
            // rfind at position 0 returns 0 only if the message starts with this text.
            EXPECT_EQ(missing->rfind("No sound device: the sound system cannot be reached (", 0), 0u) << *missing;
        }
    }
}

}  // namespace
}  // namespace zelvora::desktop

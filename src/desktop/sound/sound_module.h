// The sound output lives in a module of its own (zelvora-sound.so) with the
// libraries it needs (the audio output, the sound server's client, the sound
// file reader and the resampler). Linked into the program, their loading
// alone would hold up its start by some ten milliseconds; loaded on a second
// thread, together with reaching the sound server, it overlaps with the
// window system's start-up and the making of the windows.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "desktop/sound/desktop_sound.h"

namespace zelvora::desktop {

class SoundModule {
public:
    // Loads the module from `file` and has it reach the sound server and
    // choose the output. Safe on any thread; the program calls it on a thread
    // of its own before the application object exists.
    static std::shared_ptr<SoundModule> load(const std::filesystem::path& file);
    ~SoundModule();
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    // Makes the sound output on the interface thread. Cue paths are looked up
    // in each folder in turn; an empty folder stands for the working
    // directory at the time of opening. When the module could not be
    // loaded, every open fails with the reason.
    std::unique_ptr<DesktopSound> makeOutput(std::vector<std::filesystem::path> searchFolders);

private:
    SoundModule() = default;

    void* handle_ = nullptr;
    void* choice_ = nullptr;  // the module's own, handed back to it
    std::string error_;       // why the module could not be loaded
};

// Where the module is for a program in `programFolder`: beside it (the build
// tree), else where the install puts it relative to the program, else where
// the configured install prefix puts it.
std::filesystem::path findSoundModule(const std::filesystem::path& programFolder);

// Starts loading the module on a thread of its own.
std::future<std::shared_ptr<SoundModule>> loadSoundModuleInBackground(const std::filesystem::path& file);

}  // namespace zelvora::desktop

// The program's sound comes from two modules, loaded on threads of their
// own so that their libraries stay out of the program's start:
//  - zelvora-sound-check.so, small, reads the cue files and asks the sound
//    server whether it has an output, before the windows appear, so that a
//    failure's box still comes first;
//  - zelvora-sound.so holds the audio output with the libraries it needs
//    (the audio output and Qt's network library that comes with it, the
//    sound file reader and the resampler); it is loaded once the windows are
//    up, as nothing plays before PLAY.
#pragma once

#include <filesystem>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sound/desktop_sound.h"

namespace zelvora::desktop {

// A module opened for the life of the process: the code of what it made
// must outlive every object.
class LoadedModule {
public:
    explicit LoadedModule(const std::filesystem::path& file);
    // Why it cannot be used ("the sound module "…" cannot be loaded (…)."),
    // checked against the entry points it must have; empty when it can.
    const std::string& error() const { return error_; }
    void requireEntries(std::initializer_list<const char*> names);
    template <typename Function>
    Function* entry(const char* name) const {
        return reinterpret_cast<Function*>(lookUp(name));
    }

private:
    void* lookUp(const char* name) const;
    std::filesystem::path file_;
    void* handle_ = nullptr;
    std::string error_;
};

class SoundModule {
public:
    // Loads the module from `file` and has it reach the sound server and
    // choose the output. Safe on any thread.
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
    explicit SoundModule(const std::filesystem::path& file) : module_(file) {}
    LoadedModule module_;
    void* choice_ = nullptr;  // the module's own, handed back to it
};

class SoundCheck {
public:
    // Loads the check module from `file` and asks the sound server whether
    // it has an output. Safe on any thread.
    static std::shared_ptr<SoundCheck> load(const std::filesystem::path& file);

    // Why no cue can sound ("No sound device: …"): the module could not be
    // loaded or the server has no output. Empty when sound can play.
    const std::optional<std::string>& problem() const { return problem_; }
    // Why this cue file cannot be played, as the output would say it.
    std::optional<std::string> checkFile(const std::filesystem::path& file) const;

private:
    explicit SoundCheck(const std::filesystem::path& file) : module_(file) {}
    LoadedModule module_;
    std::optional<std::string> problem_;
};

// Where the module `fileName` is for a program in `programFolder`: beside it
// (the build tree), else where the install puts it relative to the program,
// else where the configured install prefix puts it.
std::filesystem::path findSoundModule(const std::filesystem::path& programFolder, const char* fileName);

// Start loading a module on a thread of their own.
std::future<std::shared_ptr<SoundModule>> loadSoundModuleInBackground(const std::filesystem::path& file);
std::future<std::shared_ptr<SoundCheck>> loadSoundCheckInBackground(const std::filesystem::path& file);

}  // namespace zelvora::desktop

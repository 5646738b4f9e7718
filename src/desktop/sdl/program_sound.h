// The program's sound, as the device sees it: each cue file is found and
// decoded when the device opens its player (so that a missing or damaged one
// is told before any window, as ever), and the cues sound through the SDL
// module once it is loaded, after the splash. A cue played before that waits
// for it. A machine with no sound system at all is known at once, before
// the module is asked for, and every open says so.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/ports.h"
#include "desktop/sdl/sdl_module_loader.h"
#include "desktop/sdl/sdl_module.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {

class ProgramSound final : public SoundOutput {
public:
    using Listener = ModuleSound::Listener;

    // Cue paths are looked up in each folder in turn (locateCueFile); an
    // empty folder stands for the working directory at the time of opening.
    ProgramSound(std::vector<std::filesystem::path> searchFolders, SdlModuleLoader& modules);
    ~ProgramSound() override;
    ProgramSound(const ProgramSound&) = delete;
    ProgramSound& operator=(const ProgramSound&) = delete;

    std::optional<std::string> open(Cue cue, const std::string& path) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;
    void setMuted(bool muted);

    // Hands the cues to the module's sound once the module is loaded, and
    // begins opening the device.
    void start();

    // Told once each time the device is lost, with a text for the user.
    void setLossListener(Listener listener);
    // Told once when no cue can sound although a sound system seemed there:
    // the device cannot be opened, or the module cannot be loaded.
    void setUnavailableListener(Listener listener);

private:
    struct Decoded {
        PcmSound sound;
        std::filesystem::path file;
    };
    void take(SdlModule* module);

    std::vector<std::filesystem::path> searchFolders_;
    SdlModuleLoader& modules_;
    std::optional<std::string> absent_;   // no sound system, known before any opening
    std::optional<std::string> problem_;  // no module: why no cue can sound at all
    std::filesystem::path firstFile_;     // named when no cue can sound
    std::array<bool, kCueCount> open_{};
    bool taken_ = false;  // the module was asked for, and answered
    std::unique_ptr<ModuleSound> output_;
    // Decoded cues that wait for the module.
    std::array<std::optional<Decoded>, kCueCount> decoded_;
    bool muted_ = false;
    Listener lossListener_;
    Listener unavailableListener_;
};

}  // namespace zelvora::desktop

// The program's sound, in two stages. Before the windows appear each cue is
// opened against the check module: its file is read and the sound server is
// asked for an output, so that a cue that cannot sound is told at once, in
// the order the device opens them. Once the windows are up (openStream) the
// audio output is loaded on a thread of its own and takes over the cues that
// opened; the first play waits for it only if it has not arrived by then.
#pragma once

#include <QObject>

#include <array>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sound/desktop_sound.h"
#include "desktop/sound/sound_module.h"

namespace zelvora::desktop {

class StagedSound final : public DesktopSound {
public:
    // Lives on the interface thread, in a running Qt event loop. `check` is
    // the check module under way (loaded at once when not valid, from
    // `checkModule`); `outputModule` is where the audio output is loaded from.
    StagedSound(std::future<std::shared_ptr<SoundCheck>> check, std::filesystem::path checkModule,
                std::filesystem::path outputModule, std::vector<std::filesystem::path> searchFolders);
    ~StagedSound() override;
    StagedSound(const StagedSound&) = delete;
    StagedSound& operator=(const StagedSound&) = delete;

    void chooseNow() override;
    // Starts loading the audio output, unless no cue can sound anyway.
    void openStream() override;
    std::optional<std::string> open(Cue cue, const std::string& path) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;
    void setMuted(bool muted) override;

    // The audio output, once it has arrived; null before.
    DesktopSound* output() const { return output_.get(); }

private:
    void takeOutput();

    std::future<std::shared_ptr<SoundCheck>> checking_;
    std::filesystem::path checkModule_;
    std::filesystem::path outputModule_;
    std::vector<std::filesystem::path> searchFolders_;
    std::shared_ptr<SoundCheck> check_;
    std::array<std::optional<std::string>, kCueCount> opened_;  // each opened cue's path, as the device gave it
    std::unique_ptr<DesktopSound> output_;
    bool muted_ = false;
    // Receives the loading thread's news on the interface thread; declared
    // before the loading so that it outlives the thread.
    QObject arrival_;
    std::future<std::shared_ptr<SoundModule>> loading_;
};

}  // namespace zelvora::desktop

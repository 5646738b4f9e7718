// The desktop program's sound: the four cue players of the device, mixed
// (CueMixer) into one stream on an SDL audio device.
//
// Lives on the interface thread, inside a running Qt event loop. Play, Stop
// and Rewind change the players under the device's lock and return at once;
// SDL's audio thread renders the mix from them, up to one buffer (about
// 11 ms) ahead of what is heard. Each cue file is read and decoded once, and
// converted once to the rate the device was first opened at, which every
// later opening keeps.
//
// Idle costs nothing: a device that has played nothing for a while is closed
// (an open one, even paused, keeps SDL's thread feeding the sound system
// silence), and the next play opens it again. A device the sound system takes
// away (its server went) leaves the cues silent and is told once; a later
// play opens it again once a server is there, trying no more often than a
// growing interval allows.
#pragma once

#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sound/cue_mixer.h"
#include "desktop/sound/desktop_sound.h"
#include "desktop/sound/sdl_audio_device.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {

class SdlSoundOutput final : public DesktopSound {
public:
    using LossListener = std::function<void(const std::string& notice)>;

    // Cue paths are looked up in each folder in turn (locateCueFile); an
    // empty folder stands for the working directory at the time of opening.
    // `opening` is a device opening under way (openAudioDeviceInBackground);
    // without one the device is opened when first needed.
    explicit SdlSoundOutput(std::vector<std::filesystem::path> searchFolders, std::future<AudioOpening> opening = {});
    // Cue paths resolved against baseDir (the working directory when empty).
    explicit SdlSoundOutput(const std::filesystem::path& baseDir = {});
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    void chooseNow() override;
    std::optional<std::string> open(Cue cue, const std::string& path) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;
    void setMuted(bool muted) override;

    // Told once each time the device is lost, with a text for the user.
    void setLossListener(LossListener listener) { lossListener_ = std::move(listener); }

    bool isOpen(Cue cue) const { return open_[static_cast<std::size_t>(cue)]; }
    bool isSounding(Cue cue) const;
    // Where the cue stands, in samples at the mix rate: past 0 once any of it
    // was rendered, at its end once it played out.
    std::size_t position(Cue cue) const;
    // The rate, in samples per second, the cues are mixed at; 0 without a device.
    int mixRate() const { return mixRate_; }
    bool deviceOpen() const { return device_ != nullptr; }
    // The device was lost, and no play has opened it again since.
    bool outputLost() const { return lost_; }

    // How long a silent device stays open.
    void setCloseAfter(std::chrono::milliseconds silence) { closeAfter_ = silence; }
    // The first wait before a lost device is tried again; it doubles with
    // each failed try, up to kLastRetryAfter.
    void setRetryAfter(std::chrono::milliseconds wait) { firstRetryAfter_ = retryAfter_ = wait; }
    static constexpr std::chrono::milliseconds kDefaultCloseAfter{3000};
    static constexpr std::chrono::milliseconds kDefaultRetryAfter{1000};
    static constexpr std::chrono::milliseconds kLastRetryAfter{16000};

private:
    using Clock = std::chrono::steady_clock;

    void take(AudioOpening opening);
    void startConverting();
    void finishConverting(Cue cue);
    bool ensureDevice();
    void watch();
    void loseDevice();
    void closeDevice();
    void finishClosing();
    void render(std::span<std::int16_t> out);
    template <typename Action>
    auto withMixer(Action action) const;

    std::vector<std::filesystem::path> searchFolders_;
    std::future<AudioOpening> opening_;
    bool chosen_ = false;
    std::optional<std::string> problem_;  // why no cue can sound at all
    int mixRate_ = 0;

    // Shared with SDL's audio thread while a device is open: changed only
    // under the device's lock.
    mutable CueMixer mixer_;
    std::array<bool, kCueCount> open_{};
    // Each opened cue's conversion to the mix rate, on a thread of its own
    // once the windows are up, so that it stays off the way to the first
    // window; it joins the mixer when the cue is first used.
    std::array<std::optional<PcmSound>, kCueCount> decoded_;
    std::array<std::future<std::vector<std::int16_t>>, kCueCount> converting_;
    QTimer convertTimer_;
    std::atomic<bool> muted_{false};

    std::unique_ptr<SdlAudioDevice> device_;
    std::future<void> closing_;  // a device being closed on a thread of its own
    QTimer watchTimer_;
    Clock::time_point lastSound_{};
    std::chrono::milliseconds closeAfter_ = kDefaultCloseAfter;

    bool lost_ = false;
    Clock::time_point retryAt_{};
    std::chrono::milliseconds firstRetryAfter_ = kDefaultRetryAfter;
    std::chrono::milliseconds retryAfter_ = kDefaultRetryAfter;
    LossListener lossListener_;
};

}  // namespace zelvora::desktop

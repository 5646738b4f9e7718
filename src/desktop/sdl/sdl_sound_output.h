// The desktop program's sound: the four cue players of the device, mixed
// (CueMixer) into one stream on an SDL audio device.
//
// Lives on the interface thread, inside a running Qt event loop. Play, Stop
// and Rewind change the players under the device's lock and return at once;
// SDL's audio thread renders the mix from them, up to one buffer (about
// 11 ms) ahead of what is heard.
//
// The cues come decoded (the program reads them; see program_sound.h), and
// the device is opened once the program asks (openDevice) or a cue first
// plays: on the device thread (AudioDeviceThread), where the cues are then
// converted, once, to the rate the device opened at, which every later
// opening keeps. A device that cannot be opened then is told once.
//
// Idle costs nothing: a device that has played nothing for a while is closed
// (an open one, even paused, keeps SDL's thread feeding the sound system
// silence), and the next play opens it again. A device the sound system takes
// away (its server went) leaves the cues silent and is told once; a later
// play opens it again once a server is there, trying no more often than a
// growing interval allows.
#pragma once

#include <QObject>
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

#include "core/platform/ports.h"
#include "desktop/sound/cue_mixer.h"
#include "desktop/sdl/sdl_audio_device.h"
#include "desktop/sdl/sdl_module.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {

class SdlSoundOutput final : public ModuleSound {
public:
    SdlSoundOutput();
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    void load(Cue cue, PcmSound sound, const std::filesystem::path& file) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;
    // Silences the mixed output, or lets it be heard again. The players go
    // on as they would: a cue that plays while muted is heard from where it
    // has got to when the sound comes back.
    void setMuted(bool muted) override { muted_.store(muted, std::memory_order_relaxed); }

    // Begins opening the device on the device thread; the cues opened by
    // then are converted there. Does nothing after the first time, or when
    // there is no sound system.
    void openDevice() override;
    // Waits for the first opening (begun now if it was not) and takes its
    // device; whether a device is open.
    bool awaitDevice();

    // Told once each time the device is lost, with a text for the user.
    void setLossListener(Listener listener) override { lossListener_ = std::move(listener); }
    // Told once when the first opening fails although a sound system seemed
    // there: the text an open refused for the same reason would have had.
    void setUnavailableListener(Listener listener) override { unavailableListener_ = std::move(listener); }

    bool isOpen(Cue cue) const { return open_[static_cast<std::size_t>(cue)]; }
    bool isSounding(Cue cue) const;
    // Where the cue stands, in samples at the mix rate: past 0 once any of it
    // was rendered, at its end once it played out.
    std::size_t position(Cue cue) const;
    // The rate, in samples per second, the cues are mixed at; 0 before a device opened.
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
    // What an opening on the device thread hands back: the device, and the
    // cues it was given converted to its rate.
    struct Opened {
        AudioOpening opening;
        std::array<std::optional<std::vector<std::int16_t>>, kCueCount> converted;
    };

    void beginOpening(bool restartFirst);
    void takeOpening();
    void openingFailed(std::string error);
    void take(std::unique_ptr<SdlAudioDevice> device);
    bool ensureDevice();
    void watch();
    void loseDevice();
    void closeDevice();
    void render(std::span<std::int16_t> out);
    template <typename Action>
    auto withMixer(Action action) const;

    std::optional<std::string> problem_;  // why no cue can sound at all
    std::filesystem::path firstFile_;     // named when the first opening fails
    int mixRate_ = 0;

    // Shared with SDL's audio thread while a device is open: changed only
    // under the device's lock.
    mutable CueMixer mixer_;
    std::array<bool, kCueCount> open_{};
    // Decoded cues that wait for the first opening, which converts them.
    std::array<std::optional<PcmSound>, kCueCount> decoded_;
    std::atomic<bool> muted_{false};

    std::unique_ptr<SdlAudioDevice> device_;
    bool openingBegun_ = false;
    std::future<Opened> opening_;  // an opening under way on the device thread
    QObject arrival_;              // hears on the interface thread that it is done
    QTimer watchTimer_;
    Clock::time_point lastSound_{};
    std::chrono::milliseconds closeAfter_ = kDefaultCloseAfter;

    bool lost_ = false;
    Clock::time_point retryAt_{};
    std::chrono::milliseconds firstRetryAfter_ = kDefaultRetryAfter;
    std::chrono::milliseconds retryAfter_ = kDefaultRetryAfter;
    Listener lossListener_;
    Listener unavailableListener_;
    void post(std::function<void()> job);
    std::unique_ptr<AudioDeviceThread> deviceThread_;  // made at the first opening
};

}  // namespace zelvora::desktop

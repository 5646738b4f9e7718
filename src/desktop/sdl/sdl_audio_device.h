// The audio device the cues play on, through SDL's audio: one channel of
// 16-bit samples on the sound system's default output, whichever system SDL
// finds (PipeWire, PulseAudio or ALSA; SDL_AUDIODRIVER picks one). SDL pulls
// the samples from a renderer on its own audio thread.
#pragma once

#include <SDL2/SDL_audio.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace zelvora::desktop {

// Fills a buffer with the next samples. Runs on SDL's audio thread while the
// device is locked, so whatever it reads may be changed under an AudioLock.
using AudioRenderer = std::function<void(std::span<std::int16_t> out)>;

struct AudioOpening;

class SdlAudioDevice {
public:
    // Use openAudioDevice.
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    // Closes the device; waits for SDL's audio thread to end.
    ~SdlAudioDevice();

    int rate() const { return rate_; }
    // Replaces what fills the device (silence while there is none).
    void setRenderer(AudioRenderer renderer);
    // A paused device plays silence; a new device starts paused.
    void setPaused(bool paused);
    // The sound system took the device away (its server went, say): nothing
    // it renders is heard any more.
    bool lost() const;

    // Keeps SDL's audio thread out of the renderer while it lives.
    class Lock {
    public:
        explicit Lock(const SdlAudioDevice& device) : id_(device.id_) { SDL_LockAudioDevice(id_); }
        ~Lock() { SDL_UnlockAudioDevice(id_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID id_;
    };

private:
    friend AudioOpening openAudioDevice(int rate);
    SdlAudioDevice() = default;
    static void fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID id_ = 0;
    int rate_ = 0;
    AudioRenderer renderer_;
};

struct AudioOpening {
    std::unique_ptr<SdlAudioDevice> device;
    std::string error;  // "No sound device: <SDL's reason>" when there is none
};

// Starts SDL's audio, the first time, with the program's name for the sound
// system, and opens the default output, paused: at `rate` samples per second
// (SDL converting when the output runs at another), or at the output's own
// rate when `rate` is 0.
AudioOpening openAudioDevice(int rate = 0);

// The sound system SDL's audio plays on ("pulseaudio", "alsa", ...), or
// nothing before a device was opened.
std::string audioDriverName();

// Ends SDL's audio, whose connection to the sound system a lost device may
// have taken with it, so that the next opening starts it afresh. No device
// may be open.
void restartAudio();

// Where SDL's audio is started, opened, closed and ended: one job after
// another on one thread of its own. SDL 2 keeps its table of open devices
// without a lock, so no two of these may run at once; and each may wait on
// the sound system (a few round trips to open, up to a second to close).
class AudioDeviceThread {
public:
    AudioDeviceThread();
    // Runs the jobs already posted, then ends the thread.
    ~AudioDeviceThread();
    AudioDeviceThread(const AudioDeviceThread&) = delete;
    AudioDeviceThread& operator=(const AudioDeviceThread&) = delete;

    void post(std::function<void()> job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace zelvora::desktop

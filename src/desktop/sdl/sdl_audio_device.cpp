#include "desktop/sdl/sdl_audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_hints.h>

#include <dlfcn.h>

#include <algorithm>

#include "core/app/device.h"

namespace zelvora::desktop {
namespace {

// Mixing at the output's own rate spares the sound system a conversion; this
// is asked for when SDL cannot tell.
constexpr int kPreferredRate = 48'000;
// About 11 ms at 48 kHz: a cue starts, and a Stop takes hold, within a few
// tens of milliseconds, and a busy machine still keeps the buffer filled.
constexpr Uint16 kBufferFrames = 512;

std::string noDevice(const char* what, const char* reason) {
    return std::string("No sound device: ") + what + " (" + (reason && *reason ? reason : "no reason given") + ").";
}

// How the desktop's mixer lists the stream: SDL's hints give the sound
// server the program's name, the stream's name and (on PipeWire) its role;
// the rest comes from the client's properties (PULSE_PROP_OVERRIDE, set at
// start).
void nameTheStream() {
    SDL_SetHint(SDL_HINT_APP_NAME, kApplicationTitle);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kApplicationTitle);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kApplicationTitle);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    // SDL would otherwise turn Ctrl+C and SIGTERM into events that nobody
    // reads, and the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes each failed look for a card to standard error ("ALSA lib
// confmisc.c:...: cannot find card '0'") when SDL tries it on a machine with
// no sound card; the program tells the outcome itself, once. ALSA's library
// comes with SDL's.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&ignoreAlsaMessage);
    dlclose(alsa);  // gives back only the reference taken here
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
}

void SdlAudioDevice::fill(void* self, Uint8* stream, int bytes) {
    const std::span out(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
    const auto& renderer = static_cast<SdlAudioDevice*>(self)->renderer_;
    if (renderer) {
        renderer(out);
    } else {
        std::fill(out.begin(), out.end(), std::int16_t{0});
    }
}

void SdlAudioDevice::setRenderer(AudioRenderer renderer) {
    const Lock lock(*this);
    renderer_ = std::move(renderer);
}

void SdlAudioDevice::setPaused(bool paused) { SDL_PauseAudioDevice(id_, paused ? 1 : 0); }

bool SdlAudioDevice::lost() const { return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED; }

AudioOpening openAudioDevice(int rate) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        nameTheStream();
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return {nullptr, noDevice("the sound system cannot be reached", SDL_GetError())};
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice);
    SDL_AudioSpec wanted{};
    wanted.freq = rate > 0 ? rate : kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::fill;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // Once the cues are converted to a rate, the device keeps it.
    const int changes = rate > 0 ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, changes);
    if (device->id_ == 0) return {nullptr, noDevice("no audio output can be opened", SDL_GetError())};
    device->rate_ = obtained.freq;
    return {std::move(device), {}};
}

std::string audioDriverName() {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

void restartAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

AudioDeviceThread::AudioDeviceThread() : thread_([this] { run(); }) {}

AudioDeviceThread::~AudioDeviceThread() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    posted_.notify_one();
    thread_.join();
}

void AudioDeviceThread::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    posted_.notify_one();
}

void AudioDeviceThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace zelvora::desktop

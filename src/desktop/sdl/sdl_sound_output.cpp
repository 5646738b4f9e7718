#include "desktop/sdl/sdl_sound_output.h"

#include <algorithm>

#include "desktop/sound/cue_path.h"
#include "desktop/sound/resampler.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {
namespace {

// How often an open device is looked at: whether it was lost, and how long
// it has been silent. Only while it is open, so never in clock mode.
constexpr std::chrono::milliseconds kWatchInterval{200};

// Told after a heading that the game goes on without sound.
constexpr const char* kLossNotice =
    "the sound output went away (the sound system closed it); the sound comes back by itself at a later cue "
    "once an output is there again";

std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }

}  // namespace

SdlSoundOutput::SdlSoundOutput() {
    watchTimer_.setInterval(kWatchInterval);
    QObject::connect(&watchTimer_, &QTimer::timeout, [this] { watch(); });
}

SdlSoundOutput::~SdlSoundOutput() {
    watchTimer_.stop();
    closeDevice();
    // Runs the opening and the closing under way; a device opened meanwhile
    // closes with its future, after the thread has ended.
    deviceThread_.reset();
}

void SdlSoundOutput::post(std::function<void()> job) {
    if (!deviceThread_) deviceThread_ = std::make_unique<AudioDeviceThread>();
    deviceThread_->post(std::move(job));
}

// The mixer is the audio thread's too while a device is open.
template <typename Action>
auto SdlSoundOutput::withMixer(Action action) const {
    if (!device_) return action(mixer_);
    const SdlAudioDevice::Lock lock(*device_);
    return action(mixer_);
}

void SdlSoundOutput::load(Cue cue, PcmSound sound, const std::filesystem::path& file) {
    if (firstFile_.empty()) firstFile_ = file;
    if (mixRate_ > 0) {
        // Loaded after the device opened: converted here, to the rate it keeps.
        std::vector<std::int16_t> samples = resample(sound.samples, sound.sampleRate, mixRate_);
        withMixer([&](CueMixer& mixer) { mixer.load(cue, std::move(samples)); });
    } else {
        decoded_[index(cue)] = std::move(sound);
    }
    open_[index(cue)] = true;
}

void SdlSoundOutput::openDevice() {
    if (openingBegun_) return;
    openingBegun_ = true;
    beginOpening(false);
}

bool SdlSoundOutput::awaitDevice() {
    openDevice();
    if (opening_.valid()) {
        opening_.wait();
        takeOpening();
    }
    return device_ != nullptr;
}

// The first opening lets the device choose its rate and converts the cues
// to it; later ones keep that rate. After a loss, SDL's audio is started
// afresh first, as its connection to the sound system may have gone too.
void SdlSoundOutput::beginOpening(bool restartFirst) {
    auto promise = std::make_shared<std::promise<Opened>>();
    opening_ = promise->get_future();
    auto sounds = std::make_shared<std::array<std::optional<PcmSound>, kCueCount>>(std::move(decoded_));
    decoded_ = {};
    post([this, promise, sounds, restartFirst, rate = mixRate_] {
        if (restartFirst) restartAudio();
        Opened opened{openAudioDevice(rate), {}};
        if (opened.opening.device) {
            for (std::size_t cue = 0; cue < kCueCount; ++cue) {
                const std::optional<PcmSound>& sound = (*sounds)[cue];
                if (sound)
                    opened.converted[cue] = resample(sound->samples, sound->sampleRate, opened.opening.device->rate());
            }
        }
        promise->set_value(std::move(opened));
        // arrival_ outlives the thread: the output's end waits for it.
        QMetaObject::invokeMethod(
            &arrival_, [this] { takeOpening(); }, Qt::QueuedConnection);
    });
}

void SdlSoundOutput::takeOpening() {
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened opened = opening_.get();
    for (std::size_t cue = 0; cue < kCueCount; ++cue)
        if (opened.converted[cue]) mixer_.load(static_cast<Cue>(cue), std::move(*opened.converted[cue]));
    if (!opened.opening.device) {
        openingFailed(std::move(opened.opening.error));
        return;
    }
    mixRate_ = opened.opening.device->rate();
    lost_ = false;
    retryAfter_ = firstRetryAfter_;
    take(std::move(opened.opening.device));
}

void SdlSoundOutput::openingFailed(std::string error) {
    mixer_.stopAll();
    if (mixRate_ == 0) {
        // The first opening: no cue will sound in this run.
        problem_ = std::move(error);
        if (unavailableListener_ && !firstFile_.empty()) unavailableListener_(cannotPlayMessage(firstFile_, *problem_));
    } else if (!lost_) {
        loseDevice();
    } else {
        retryAfter_ = std::min(2 * retryAfter_, kLastRetryAfter);
        retryAt_ = Clock::now() + retryAfter_;
    }
}

void SdlSoundOutput::take(std::unique_ptr<SdlAudioDevice> device) {
    device_ = std::move(device);
    device_->setRenderer([this](std::span<std::int16_t> out) { render(out); });
    device_->setPaused(false);
    lastSound_ = Clock::now();
    watchTimer_.start();
}

void SdlSoundOutput::render(std::span<std::int16_t> out) {
    mixer_.render(out);
    // Muted, the cues go on as if heard, so that unmuting finds them where
    // they would be.
    if (muted_.load(std::memory_order_relaxed)) std::fill(out.begin(), out.end(), std::int16_t{0});
}

void SdlSoundOutput::play(Cue cue) {
    if (!isOpen(cue)) return;
    // Before the first opening is done the cues are not converted yet.
    if (mixRate_ == 0 && !awaitDevice()) return;
    if (!ensureDevice()) return;
    withMixer([cue](CueMixer& mixer) { mixer.play(cue); });
    lastSound_ = Clock::now();
}

void SdlSoundOutput::stop(Cue cue) {
    withMixer([cue](CueMixer& mixer) { mixer.stop(cue); });
}

void SdlSoundOutput::rewind(Cue cue) {
    withMixer([cue](CueMixer& mixer) { mixer.rewind(cue); });
}

bool SdlSoundOutput::isSounding(Cue cue) const {
    return withMixer([cue](const CueMixer& mixer) { return mixer.isSounding(cue); });
}

std::size_t SdlSoundOutput::position(Cue cue) const {
    return withMixer([cue](const CueMixer& mixer) { return mixer.position(cue); });
}

// Whether a play may sound: on the open device, or on one being opened for
// it (the device was closed while idle). A lost device is tried again only
// when that is due, and the play meanwhile is not heard.
bool SdlSoundOutput::ensureDevice() {
    if (device_ && device_->lost()) loseDevice();
    if (device_) return true;
    if (problem_ || mixRate_ == 0) return false;
    if (!opening_.valid()) {
        if (lost_ && Clock::now() < retryAt_) return false;
        beginOpening(lost_);
    }
    return !lost_;
}

void SdlSoundOutput::watch() {
    if (!device_) {
        watchTimer_.stop();
        return;
    }
    if (device_->lost()) {
        loseDevice();
        return;
    }
    const Clock::time_point now = Clock::now();
    if (withMixer([](const CueMixer& mixer) { return mixer.anySounding(); })) {
        lastSound_ = now;
    } else if (now - lastSound_ >= closeAfter_) {
        closeDevice();
    }
}

void SdlSoundOutput::loseDevice() {
    closeDevice();
    mixer_.stopAll();
    lost_ = true;
    retryAfter_ = firstRetryAfter_;
    retryAt_ = Clock::now() + retryAfter_;
    if (lossListener_) lossListener_(kLossNotice);
}

// Closing waits for the sound system to play out what it holds (from some
// 30 ms to over a second), so it is done on the device thread, before any
// opening that comes after it.
void SdlSoundOutput::closeDevice() {
    watchTimer_.stop();
    if (!device_) return;
    device_->setRenderer(nullptr);
    post([device = std::shared_ptr<SdlAudioDevice>(std::move(device_))]() mutable { device.reset(); });
}

}  // namespace zelvora::desktop

#include "desktop/sound/sdl_sound_output.h"

#include <algorithm>

#include "desktop/sound/cue_path.h"
#include "desktop/sound/resampler.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {
namespace {

// How often an open device is looked at: whether it was lost, and how long
// it has been silent. Only while it is open, so never in clock mode.
constexpr std::chrono::milliseconds kWatchInterval{200};
// The cues are converted once the first window is on the screen; nothing
// plays before PLAY.
constexpr std::chrono::milliseconds kConvertAfter{500};

// Told after a heading that the game goes on without sound.
constexpr const char* kLossNotice =
    "the sound output went away (the sound system closed it); the sound comes back by itself at a later cue "
    "once an output is there again";

std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }

}  // namespace

SdlSoundOutput::SdlSoundOutput(std::vector<std::filesystem::path> searchFolders, std::future<AudioOpening> opening)
    : searchFolders_(std::move(searchFolders)), opening_(std::move(opening)) {
    watchTimer_.setInterval(kWatchInterval);
    QObject::connect(&watchTimer_, &QTimer::timeout, [this] { watch(); });
    convertTimer_.setSingleShot(true);
    convertTimer_.setInterval(kConvertAfter);
    QObject::connect(&convertTimer_, &QTimer::timeout, [this] { startConverting(); });
}

SdlSoundOutput::SdlSoundOutput(const std::filesystem::path& baseDir)
    : SdlSoundOutput(std::vector<std::filesystem::path>{baseDir}) {}

SdlSoundOutput::~SdlSoundOutput() {
    watchTimer_.stop();
    if (opening_.valid()) opening_.get();
    if (device_) device_->setRenderer(nullptr);
    device_.reset();
    finishClosing();
}

// The mixer is the audio thread's too while a device is open.
template <typename Action>
auto SdlSoundOutput::withMixer(Action action) const {
    if (!device_) return action(mixer_);
    const SdlAudioDevice::Lock lock(*device_);
    return action(mixer_);
}

void SdlSoundOutput::chooseNow() {
    if (chosen_) return;
    chosen_ = true;
    AudioOpening opening = opening_.valid() ? opening_.get() : openAudioDevice();
    if (!opening.device) {
        problem_ = std::move(opening.error);
        return;
    }
    mixRate_ = opening.device->rate();
    take(std::move(opening));
}

void SdlSoundOutput::take(AudioOpening opening) {
    device_ = std::move(opening.device);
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

std::optional<std::string> SdlSoundOutput::open(Cue cue, const std::string& path) {
    chooseNow();
    const std::filesystem::path file = locateCueFile(path, searchFolders_);
    if (problem_) return cannotPlayMessage(file, *problem_);
    WavLoadResult loaded = loadWavFile(file);
    if (!loaded.sound) return loaded.error;
    decoded_[index(cue)] = std::move(loaded.sound);
    if (!convertTimer_.isActive()) convertTimer_.start();
    open_[index(cue)] = true;
    return std::nullopt;
}

void SdlSoundOutput::startConverting() {
    for (std::size_t cue = 0; cue < kCueCount; ++cue) {
        if (!decoded_[cue]) continue;
        converting_[cue] = std::async(std::launch::async, [sound = std::move(*decoded_[cue]), rate = mixRate_] {
            return resample(sound.samples, sound.sampleRate, rate);
        });
        decoded_[cue].reset();
    }
}

void SdlSoundOutput::finishConverting(Cue cue) {
    if (decoded_[index(cue)]) startConverting();
    std::future<std::vector<std::int16_t>>& converting = converting_[index(cue)];
    if (!converting.valid()) return;
    std::vector<std::int16_t> samples = converting.get();
    withMixer([&](CueMixer& mixer) { mixer.load(cue, std::move(samples)); });
}

void SdlSoundOutput::play(Cue cue) {
    if (!isOpen(cue) || !ensureDevice()) return;
    finishConverting(cue);
    withMixer([cue](CueMixer& mixer) { mixer.play(cue); });
    lastSound_ = Clock::now();
}

void SdlSoundOutput::stop(Cue cue) {
    finishConverting(cue);
    withMixer([cue](CueMixer& mixer) { mixer.stop(cue); });
}

void SdlSoundOutput::rewind(Cue cue) {
    finishConverting(cue);
    withMixer([cue](CueMixer& mixer) { mixer.rewind(cue); });
}

void SdlSoundOutput::setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

bool SdlSoundOutput::isSounding(Cue cue) const {
    return withMixer([cue](const CueMixer& mixer) { return mixer.isSounding(cue); });
}

std::size_t SdlSoundOutput::position(Cue cue) const {
    return withMixer([cue](const CueMixer& mixer) { return mixer.position(cue); });
}

// A device for a play: the open one, else one opened now (closed while idle,
// or lost and due for another try).
bool SdlSoundOutput::ensureDevice() {
    if (device_ && device_->lost()) loseDevice();
    if (device_) return true;
    if (problem_ || mixRate_ == 0) return false;
    const Clock::time_point now = Clock::now();
    if (lost_ && now < retryAt_) return false;
    // A device being closed may take the sound server's whole buffer (over a
    // second on a quiet server) to go; the new one need not wait for it,
    // unless SDL's audio is started afresh.
    if (lost_) {
        finishClosing();
        restartAudio();
    }
    AudioOpening opening = openAudioDevice(mixRate_);
    if (!opening.device) {
        if (!lost_) {
            loseDevice();
        } else {
            retryAfter_ = std::min(2 * retryAfter_, kLastRetryAfter);
            retryAt_ = now + retryAfter_;
        }
        return false;
    }
    lost_ = false;
    retryAfter_ = firstRetryAfter_;
    take(std::move(opening));
    return true;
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
// 30 ms to over a second), so it is done on a thread of its own.
void SdlSoundOutput::closeDevice() {
    watchTimer_.stop();
    if (!device_) return;
    device_->setRenderer(nullptr);
    finishClosing();
    closing_ = std::async(std::launch::async, [device = std::move(device_)]() mutable { device.reset(); });
}

void SdlSoundOutput::finishClosing() {
    if (closing_.valid()) closing_.get();
}

}  // namespace zelvora::desktop

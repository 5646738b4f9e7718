#include "desktop/sound/qt_sound_output.h"

#include <algorithm>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QtDebug>

#include <thread>

#include "desktop/sound/cue_path.h"
#include "desktop/sound/resampler.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {
namespace {

// A short buffer keeps a cue within a few tens of milliseconds of the key
// press or tick that asked for it, and lets Stop take hold as quickly. The
// server trims it (to about 30 ms for this request), which still leaves room
// for a top-up that comes 20 ms late on a busy machine.
constexpr int kBufferMicroseconds = 40'000;
// Top-ups come well inside the buffer's length so it never runs dry mid-cue.
constexpr std::chrono::milliseconds kFeedInterval{10};
// After the last sound was handed over the stream is left running this long,
// so the server plays out what it holds before the stream is suspended;
// suspending earlier would keep that tail and play it before the next cue.
constexpr std::chrono::milliseconds kDrainTime{150};
constexpr std::chrono::milliseconds kCloseSettleTime{200};
constexpr int kFallbackRate = 48'000;

std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }

// Mixing at the output's own rate spares the server a second conversion.
int mixRateFor(const QAudioDevice& device) {
    const int preferred = device.preferredFormat().sampleRate();
    return (preferred >= 8'000 && preferred <= 192'000) ? preferred : kFallbackRate;
}

}  // namespace

QtSoundOutput::QtSoundOutput(std::filesystem::path baseDir)
    : QtSoundOutput(std::vector<std::filesystem::path>{std::move(baseDir)}) {}

QtSoundOutput::QtSoundOutput(std::vector<std::filesystem::path> searchFolders)
    : searchFolders_(std::move(searchFolders)) {
    feedTimer_.setTimerType(Qt::PreciseTimer);
    feedTimer_.setInterval(kFeedInterval);
    QObject::connect(&feedTimer_, &QTimer::timeout, [this] { feed(); });
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(kDefaultCloseAfter);
    QObject::connect(&closeTimer_, &QTimer::timeout, [this] { closeStream(); });
}

QtSoundOutput::~QtSoundOutput() {
    feedTimer_.stop();
    closeTimer_.stop();
    if (!sink_) {
        return;
    }
    sink_->stop();
    sink_.reset();
    // Closing the stream makes the server send the sound backend a few last
    // notices. Were the process to end while the backend still handles them,
    // its teardown at exit could abort inside the sound library; this short
    // pause, once at the end of the program, lets them pass first.
    std::this_thread::sleep_for(kCloseSettleTime);
}

OutputChoice chooseOutput() {
    OutputChoice choice;
    choice.device = QMediaDevices::defaultAudioOutput();
    if (choice.device.isNull()) {
        choice.error = "No sound device: no audio output was found (is a sound server running?).";
        return choice;
    }
    choice.format.setSampleRate(mixRateFor(choice.device));
    choice.format.setChannelCount(1);
    choice.format.setSampleFormat(QAudioFormat::Int16);
    if (!choice.device.isFormatSupported(choice.format)) {
        choice.error = "No sound device: the audio output \"" + choice.device.description().toStdString() +
                       "\" does not take 16-bit sound.";
    }
    return choice;
}

void QtSoundOutput::openStream() {
    if (sink_ || outputLost_ || !choice_ || choice_->error) {
        return;
    }
    const QAudioFormat& format = choice_->format;
    // Push mode: the sink takes exactly what is written, so a fresh cue can
    // fill the whole buffer at once and start at the server's next turn. (In
    // pull mode the sink asks for whole 20 ms periods only, and with a buffer
    // this short it can stall below the server's start threshold for good.)
    sink_ = std::make_unique<QAudioSink>(choice_->device, format);
    sink_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    sinkInput_ = sink_->start();
    if (sinkInput_ == nullptr || sink_->state() == QAudio::StoppedState) {
        loseOutput();
        return;
    }
    // The sink's state is looked at before each use rather than followed
    // through its signal, which may come from the sound server's thread: a
    // lost output is noticed at the next play or top-up, which is soon enough
    // for an output that nothing is playing on.
    sink_->suspend();
    closeTimer_.start();
}

void QtSoundOutput::closeStream() {
    if (!sink_ || mixer_.anySounding()) return;
    sink_->stop();
    sink_.reset();
    sinkInput_ = nullptr;
}

bool QtSoundOutput::checkOutput() {
    openStream();
    if (outputLost_ || !sink_) {
        return false;
    }
    if (sink_->state() == QAudio::StoppedState || sink_->error() == QAudio::FatalError) {
        loseOutput();
        return false;
    }
    return true;
}

void QtSoundOutput::loseOutput() {
    outputLost_ = true;
    // The stopped sink has already deleted its input device.
    sinkInput_ = nullptr;
    feedTimer_.stop();
    closeTimer_.stop();
    mixer_.stopAll();
    qWarning("The sound output \"%s\" was lost (error %d); the program goes on without sound.",
             qUtf8Printable(choice_->device.description()), static_cast<int>(sink_->error()));
}

bool QtSoundOutput::outputSuspended() const { return !sink_ || sink_->state() == QAudio::SuspendedState; }

void QtSoundOutput::useOutputChoice(OutputChoice choice) {
    if (!choice.error) mixRate_ = choice.format.sampleRate();
    choice_ = std::move(choice);
}

void QtSoundOutput::chooseNow() {
    if (!choice_) useOutputChoice(chooseOutput());
}

std::optional<std::string> QtSoundOutput::open(Cue cue, const std::string& path) {
    chooseNow();
    const std::filesystem::path file = locateCueFile(path, searchFolders_);
    if (choice_->error) return cannotPlayMessage(file, *choice_->error);
    WavLoadResult loaded = loadWavFile(file);
    if (!loaded.sound) {
        return loaded.error;
    }
    mixer_.load(cue, resample(loaded.sound->samples, loaded.sound->sampleRate, mixRate_));
    open_[index(cue)] = true;
    return std::nullopt;
}

void QtSoundOutput::play(Cue cue) {
    if (!open_[index(cue)] || !checkOutput()) {
        return;
    }
    closeTimer_.stop();
    mixer_.play(cue);
    requestFeed();
}

void QtSoundOutput::stop(Cue cue) { mixer_.stop(cue); }

void QtSoundOutput::rewind(Cue cue) { mixer_.rewind(cue); }

bool QtSoundOutput::isOpen(Cue cue) const { return open_[index(cue)]; }

bool QtSoundOutput::isSounding(Cue cue) const { return mixer_.isSounding(cue); }

// Waking a suspended stream is a round trip to the server, so play() leaves
// it, and the first fill, to the event loop's next turn.
void QtSoundOutput::requestFeed() {
    if (feedRequested_ || feedTimer_.isActive()) {
        return;
    }
    feedRequested_ = true;
    QMetaObject::invokeMethod(
        &feedTimer_,
        [this] {
            feedRequested_ = false;
            feed();
        },
        Qt::QueuedConnection);
}

void QtSoundOutput::feed() {
    if (!checkOutput()) {
        return;
    }
    const auto now = Clock::now();
    if (mixer_.anySounding()) {
        if (sink_->state() == QAudio::SuspendedState) {
            sink_->resume();
        }
        const auto frames = static_cast<std::size_t>(sink_->bytesFree()) / sizeof(std::int16_t);
        if (frames > 0 && checkOutput()) {
            block_.resize(frames);
            mixer_.render(block_);
            // Muted, the cues still move on; only what is heard is silence.
            if (muted_) std::fill(block_.begin(), block_.end(), std::int16_t{0});
            sinkInput_->write(reinterpret_cast<const char*>(block_.data()),
                              static_cast<qint64>(frames * sizeof(std::int16_t)));
        }
        lastSound_ = now;
    }
    if (mixer_.anySounding() || now - lastSound_ < kDrainTime) {
        if (!feedTimer_.isActive()) {
            feedTimer_.start();
        }
        return;
    }
    // Nothing to play and the server has played out the rest: the stream is
    // suspended, so the server mixes nothing for it, and closed once the
    // silence has lasted (closeStream).
    feedTimer_.stop();
    if (checkOutput() && sink_->state() != QAudio::SuspendedState) {
        sink_->suspend();
        closeTimer_.start();
    }
}

}  // namespace zelvora::desktop

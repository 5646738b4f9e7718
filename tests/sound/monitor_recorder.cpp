/*
 * Records what a private PulseAudio server plays. It runs parec on the monitor of a null sink and
 * collects raw 16-bit mono samples as they arrive, noting the clock time of each arriving chunk.
 * Output is taken only while a Qt event loop runs, so start, recordFor and waitForOnset all pump
 * events through pumpEvents. start must succeed before the samples mean anything. The chunk list
 * records the running sample total after each arrival, which lets waitForOnset date a loud sample
 * by when it reached this process.
 */
#include "monitor_recorder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace zelvora::soundtest {

// A local event loop, quit by a precise one-shot timer, lets queued signals such as
// readyReadStandardOutput run for `duration`.
void pumpEvents(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

MonitorRecorder::MonitorRecorder(int rate) : rate_(rate) {
    // Each output signal appends to the sample store. The lambda uses `this`, and process_ is a
    // member, so the connection lasts only as long as the recorder.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { takeOutput(); });
}

// parec is asked to terminate and, failing that within 3 s, killed, so it does not outlive the
// recorder.
MonitorRecorder::~MonitorRecorder() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

std::optional<std::string> MonitorRecorder::start() {
    const char* sink = std::getenv("ZELVORA_NULL_SINK");
    // Both variables must be set. Without them, the reason is returned as text instead of
    // recording from another server.
    if (sink == nullptr || std::getenv("PULSE_SERVER") == nullptr) {
        return "no private sound server: run under tests/sound/run_with_private_pulse.sh";
    }
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // parec reads the sink's monitor as raw signed 16-bit little-endian mono at rate_, with 5 ms
    // latency to keep arrival times close to playback.
    process_.start("parec", {QString("--device=%1.monitor").arg(sink), "--raw", "--format=s16le",
                             QString("--rate=%1").arg(rate_), "--channels=1", "--latency-msec=5"});
    if (!process_.waitForStarted(5000)) {
        return "parec did not start: " + process_.errorString().toStdString();
    }
    // Up to 5 s is allowed for the first samples. Returning only once some have arrived shows the
    // stream is flowing.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (samples_.empty() && Clock::now() < deadline && process_.state() == QProcess::Running) {
        pumpEvents(std::chrono::milliseconds(10));
    }
    if (samples_.empty()) {
        return "parec recorded nothing: " + process_.readAllStandardError().toStdString();
    }
    return std::nullopt;
}

void MonitorRecorder::takeOutput() {
    const auto arrived = Clock::now();
    pending_ += process_.readAllStandardOutput();
    // Only whole samples are moved, and an odd trailing byte waits in pending_ for its pair. For
    // example, 5 pending bytes give 2 samples and keep 1 byte.
    const auto count = static_cast<std::size_t>(pending_.size()) / sizeof(std::int16_t);
    if (count == 0) {
        return;
    }
    const std::size_t first = samples_.size();
    samples_.resize(first + count);
    std::memcpy(samples_.data() + first, pending_.constData(), count * sizeof(std::int16_t));
    pending_.remove(0, static_cast<qsizetype>(count * sizeof(std::int16_t)));
    // The chunk records the new total, so a sample index below it and above the previous chunk's
    // total arrived at `arrived`.
    chunks_.push_back({samples_.size(), arrived});
}

// `from` past the end gives an empty span, and `count` is clamped to what has been recorded.
std::span<const std::int16_t> MonitorRecorder::samples(std::size_t from, std::size_t count) const {
    if (from >= samples_.size()) {
        return {};
    }
    return std::span<const std::int16_t>(samples_).subspan(from, std::min(count, samples_.size() - from));
}

// Only samples arriving during this call are returned, since `from` is the store's size
// beforehand.
std::vector<std::int16_t> MonitorRecorder::recordFor(std::chrono::milliseconds duration) {
    const std::size_t from = samples_.size();
    pumpEvents(duration);
    const auto taken = samples(from, samples_.size() - from);
    return {taken.begin(), taken.end()};
}

std::optional<MonitorRecorder::Onset> MonitorRecorder::waitForOnset(std::size_t from, int threshold,
                                                                    std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::size_t checked = from;
    while (true) {
        // `checked` persists across polls, so each sample is tested once. Chunk totals grow in
        // push order, so the first chunk whose end lies beyond the loud sample is the one that
        // delivered it.
        for (; checked < samples_.size(); ++checked) {
            if (std::abs(static_cast<int>(samples_[checked])) >= threshold) {
                for (const Chunk& chunk : chunks_) {
                    if (checked < chunk.end) {
                        return Onset{checked, chunk.arrived};
                    }
                }
            }
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        // Between scans, events are pumped for 1 ms so new output can arrive before the next check
        // against the deadline.
        pumpEvents(std::chrono::milliseconds(1));
    }
}

}  // namespace zelvora::soundtest

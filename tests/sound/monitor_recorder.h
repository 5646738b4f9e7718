// Records what the private sound server's null output plays, through its
// monitor source, with parec. Needs the environment set up by
// run_with_private_pulse.sh and a running Qt event loop on this thread.
#pragma once

#include <QProcess>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelvora::soundtest {

// Runs the event loop of the calling thread for the given time.
void pumpEvents(std::chrono::milliseconds duration);

class MonitorRecorder {
public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorRecorder(int rate);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Starts parec and waits (a bounded time) for its first samples. Returns
    // the reason when recording cannot start.
    std::optional<std::string> start();

    int rate() const { return rate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // The samples recorded from index from on, at most count of them.
    std::span<const std::int16_t> samples(std::size_t from, std::size_t count) const;

    // Records for the given time and returns what came in meanwhile.
    std::vector<std::int16_t> recordFor(std::chrono::milliseconds duration);

    // The first sample at or after from whose magnitude reaches threshold,
    // with the time its chunk reached this process (so the server produced
    // it no later); waits up to timeout for one to arrive.
    struct Onset {
        std::size_t index = 0;
        Clock::time_point time;
    };
    std::optional<Onset> waitForOnset(std::size_t from, int threshold, std::chrono::milliseconds timeout);

private:
    void takeOutput();

    struct Chunk {
        std::size_t end = 0;  // index one past its last sample
        Clock::time_point arrived;
    };
    int rate_;
    QProcess process_;
    QByteArray pending_;
    std::vector<std::int16_t> samples_;
    std::vector<Chunk> chunks_;
};

}  // namespace zelvora::soundtest

// The time the device driver runs the device by: a monotonic count of
// nanoseconds. The program reads a steady system clock; tests and bots set
// the time by hand, so that they run the real-time path without waiting.
#pragma once

#include <QElapsedTimer>

#include <cstdint>

namespace zelvora::desktop {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t nanoseconds() const = 0;
    std::int64_t milliseconds() const { return nanoseconds() / 1'000'000; }
};

// Nanoseconds since the clock was made.
class SteadyClock final : public MonotonicClock {
public:
    SteadyClock() { timer_.start(); }
    std::int64_t nanoseconds() const override { return timer_.nsecsElapsed(); }

private:
    QElapsedTimer timer_;
};

// Time that moves only when told.
class ManualClock final : public MonotonicClock {
public:
    explicit ManualClock(std::int64_t startMilliseconds = 0) : now_(startMilliseconds * 1'000'000) {}
    std::int64_t nanoseconds() const override { return now_; }
    void setNanoseconds(std::int64_t now) { now_ = now; }
    void advanceMilliseconds(std::int64_t milliseconds) { now_ += milliseconds * 1'000'000; }

private:
    std::int64_t now_;
};

}  // namespace zelvora::desktop

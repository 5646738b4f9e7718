// Wakes the event loop at a moment on the monotonic clock, to within the
// system's timer slack (some tens of microseconds). A QTimer counts whole
// milliseconds from the moment it is started, which puts each of the
// device's ticks up to a millisecond off its due time; this timer is a
// timerfd armed for the absolute moment and watched by the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <functional>
#include <memory>

namespace zelvora::desktop {

class WakeTimer : public QObject {
public:
    using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, as the timerfd's

    explicit WakeTimer(std::function<void()> onWake, QObject* parent = nullptr);
    ~WakeTimer() override;
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // Wakes once at `moment` (at once when it has passed), replacing any
    // wake-up armed before.
    void wakeAt(Clock::time_point moment);
    void cancel();

private:
    void fired();

    std::function<void()> onWake_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zelvora::desktop

// Drives the device from real time: one precise Qt timer armed for the next
// tick the device's scheduler has due, and the repaint of what changed. The
// time comes from a clock it is given, a steady one unless told otherwise.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include "core/app/device.h"
#include "desktop/runtime/monotonic_clock.h"

namespace zelvora::desktop {

class DeviceDriver : public QObject {
    Q_OBJECT
public:
    using Repaint = std::function<void(const std::vector<Rect>&)>;

    DeviceDriver(Device& device, Repaint repaint, QObject* parent = nullptr);

    // Runs one input event on the device: the ticks due before it first,
    // then the event, then the repaint of what changed.
    template <typename Event>
    void deliver(Event&& event) {
        catchUp();
        event();
        settle();
    }

    // Delivers every tick due by now, repaints and re-arms.
    void poll() {
        catchUp();
        settle();
    }

    // What the armed timer does when it fires: the ticks due by now, and at
    // least the one it was armed for. A bot on a hand-set clock calls it at
    // the time the timer would have fired.
    void wake();
    // The device time the timer is armed for, while it is.
    std::optional<std::int64_t> armedFor() const {
        return armed_ ? std::optional<std::int64_t>(armedFor_) : std::nullopt;
    }

    // The device's time: the clock's time since start, less the time it stood paused.
    std::int64_t elapsed() const { return deviceNanos() / 1'000'000; }

    // A wake-up later than this after the tick that was due is a stop of the
    // program (stopped, or the machine suspended), not slowness: the time
    // lost is taken as a pause, and the device resumes at that tick.
    static constexpr std::int64_t kLongStopNanos = 1'000'000'000;

    // Freezes the device: its clock stands still and no timer fires until
    // it resumes, where it stood. Input is the caller's to hold back.
    void setPaused(bool paused);
    bool paused() const { return pausedSince_ >= 0; }

    // Runs the device by a clock set by hand from now on; it must not read
    // less than the device's time. The driver does not own it. The Qt timer
    // is no longer armed: whoever sets the clock calls poll() or wake().
    void setClock(const MonotonicClock& clock) {
        clock_ = &clock;
        wakesItself_ = false;
        timer_.stop();
    }
    const MonotonicClock& clock() const { return *clock_; }

private:
    std::int64_t deviceNanos() const { return (paused() ? pausedSince_ : clock_->nanoseconds()) - pausedNanos_; }
    void catchUp();
    void settle();
    // Takes the time past the due tick as paused after a long stop.
    void skipLongStop();

    Device& device_;
    Repaint repaint_;
    SteadyClock steady_;
    const MonotonicClock* clock_ = &steady_;
    QTimer timer_;
    // The device time the timer is armed for, while armed_.
    std::int64_t armedFor_ = 0;
    bool armed_ = false;
    // Whether the Qt timer wakes the driver (on the steady clock only).
    bool wakesItself_ = true;
    // Real time spent paused, and when the pause began (-1: running).
    std::int64_t pausedNanos_ = 0;
    std::int64_t pausedSince_ = -1;
    // For the trace: the helicopter's place last seen.
    std::int32_t tracedHeliPos_ = -1;
};

}  // namespace zelvora::desktop

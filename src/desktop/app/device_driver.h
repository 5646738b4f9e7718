// Drives the device from real time: one precise Qt timer armed for the next
// tick the device's scheduler has due, and the repaint of what changed.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

#include "core/app/device.h"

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

    // The device's time: real time since start, less the time it stood paused.
    std::int64_t elapsed() const { return deviceNanos() / 1'000'000; }

    // Freezes the device: its clock stands still and no timer fires until
    // it resumes, where it stood. Input is the caller's to hold back.
    void setPaused(bool paused);
    bool paused() const { return pausedSince_ >= 0; }

private:
    std::int64_t deviceNanos() const { return (paused() ? pausedSince_ : clock_.nsecsElapsed()) - pausedNanos_; }
    void catchUp();
    void settle();

    Device& device_;
    Repaint repaint_;
    QElapsedTimer clock_;
    QTimer timer_;
    // The device time the timer is armed for.
    std::int64_t armedFor_ = 0;
    // Real time spent paused, and when the pause began (-1: running).
    std::int64_t pausedNanos_ = 0;
    std::int64_t pausedSince_ = -1;
    // For the trace: the helicopter's place last seen.
    std::int32_t tracedHeliPos_ = -1;
};

}  // namespace zelvora::desktop

// Drives the device from real time: one wake-up armed for the moment the
// next tick of the device's scheduler is due, and the repaint of what changed.
#pragma once

#include <QObject>

#include <chrono>

#include <functional>
#include <vector>

#include "core/app/device.h"
#include "desktop/app/wake_timer.h"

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

    // Milliseconds of device time since the driver was made.
    std::int64_t elapsed() const;

private:
    void catchUp();
    void settle();
    std::int64_t elapsedNanos() const;

    Device& device_;
    Repaint repaint_;
    WakeTimer::Clock::time_point start_;
    WakeTimer timer_;
    // The device time the timer is armed for.
    std::int64_t armedFor_ = 0;
};

}  // namespace zelvora::desktop

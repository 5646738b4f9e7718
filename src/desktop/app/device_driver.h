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

    std::int64_t elapsed() const { return clock_.elapsed(); }

private:
    void catchUp();
    void settle();

    Device& device_;
    Repaint repaint_;
    QElapsedTimer clock_;
    QTimer timer_;
    // The device time the timer is armed for.
    std::int64_t armedFor_ = 0;
};

}  // namespace zelvora::desktop

#include "app/device_driver.h"

#include <algorithm>

namespace zelvora::desktop {

DeviceDriver::DeviceDriver(Device& device, Repaint repaint, QObject* parent)
    : QObject(parent), device_(device), repaint_(std::move(repaint)) {
    clock_.start();
    // Coarse timers may shift short intervals by several percent; the
    // device's 1 ms and 100 ms ticks need the precise kind.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

void DeviceDriver::catchUp() { device_.advanceTo(clock_.elapsed()); }

void DeviceDriver::settle() {
    repaint_(device_.takeChangedRects());
    if (const auto due = device_.nextTimerDue()) {
        const std::int64_t wait = std::max<std::int64_t>(0, *due - clock_.elapsed());
        timer_.start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
    } else {
        timer_.stop();
    }
}

}  // namespace zelvora::desktop

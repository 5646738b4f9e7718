#include "desktop/runtime/device_driver.h"

#include <algorithm>

#include "desktop/runtime/trace.h"

namespace zelvora::desktop {

DeviceDriver::DeviceDriver(Device& device, Repaint repaint, QObject* parent)
    : QObject(parent), device_(device), repaint_(std::move(repaint)) {
    // Coarse timers may shift short intervals by several percent; the
    // device's 1 ms and 100 ms ticks need the precise kind.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &DeviceDriver::wake);
}

void DeviceDriver::wake() {
    if (paused()) return;
    skipLongStop();
    trace::record("tick", armedFor_, deviceNanos() - armedFor_ * 1'000'000);
    // The timer counts whole milliseconds, so it is armed to the nearest
    // one and may fire up to half a millisecond early: that is the due
    // tick, not a reason to wake again.
    device_.advanceTo(std::max<std::int64_t>(elapsed(), armedFor_));
    settle();
}

void DeviceDriver::catchUp() {
    skipLongStop();
    device_.advanceTo(elapsed());
}

void DeviceDriver::skipLongStop() {
    if (!armed_ || paused()) return;
    // The device's timers fire once after such a gap, as the real device's
    // do; running every tick missed would play the lost time in one step.
    const std::int64_t late = deviceNanos() - armedFor_ * 1'000'000;
    if (late <= kLongStopNanos) return;
    pausedNanos_ += late;
    trace::record("long-stop", late / 1'000'000);
}

void DeviceDriver::setPaused(bool paused) {
    if (paused == this->paused()) return;
    if (paused) {
        // Every tick due so far is delivered first: the device stops where it stands.
        poll();
        pausedSince_ = clock_->nanoseconds();
        timer_.stop();
    } else {
        pausedNanos_ += clock_->nanoseconds() - pausedSince_;
        pausedSince_ = -1;
        poll();
    }
}

void DeviceDriver::settle() {
    repaint_(device_.takeChangedRects());
    if (trace::on() && device_.state().HeliPos != tracedHeliPos_) {
        tracedHeliPos_ = device_.state().HeliPos;
        trace::record("heli", tracedHeliPos_);
    }
    if (paused()) {
        armed_ = false;
        timer_.stop();
        return;
    }
    if (const auto due = device_.nextTimerDue()) {
        const std::int64_t nanosLeft = std::max<std::int64_t>(0, *due * 1'000'000 - deviceNanos());
        const std::int64_t wait = (nanosLeft + 500'000) / 1'000'000;
        armedFor_ = *due;
        armed_ = true;
        if (wakesItself_) timer_.start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
    } else {
        armed_ = false;
        timer_.stop();
    }
}

}  // namespace zelvora::desktop

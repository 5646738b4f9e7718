/*
 * Moves the device along in milliseconds counted from construction: each timer wake advances it,
 * then settle repaints what changed and re-arms the timer for the device's next due moment, or
 * cancels it.
 */
#include "desktop/app/device_driver.h"

#include <algorithm>

#include "desktop/app/trace.h"

namespace zelvora::desktop {

DeviceDriver::DeviceDriver(Device& device, Repaint repaint, QObject* parent)
    : QObject(parent), device_(device), repaint_(std::move(repaint)), start_(WakeTimer::Clock::now()), timer_([this] {
          trace::record("tick", armedFor_, elapsedNanos() - armedFor_ * 1'000'000);
          // The wake-up comes at the due moment or a little after; never sooner.
          device_.advanceTo(std::max<std::int64_t>(elapsed(), armedFor_));
          settle();
      }) {}

std::int64_t DeviceDriver::elapsedNanos() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(WakeTimer::Clock::now() - start_).count();
}

// Integer division truncates: 1,999,999 ns counts as 1 ms.
std::int64_t DeviceDriver::elapsed() const { return elapsedNanos() / 1'000'000; }

void DeviceDriver::catchUp() { device_.advanceTo(elapsed()); }

void DeviceDriver::settle() {
    repaint_(device_.takeChangedRects());
    if (const auto due = device_.nextTimerDue()) {
        armedFor_ = *due;
        timer_.wakeAt(start_ + std::chrono::milliseconds(*due));
    } else {
        timer_.cancel();
    }
}

}  // namespace zelvora::desktop

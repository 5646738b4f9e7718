// The time of day on the readout, and the TIME button with its seconds view.
#pragma once

#include "core/app/device_parts.h"
#include "core/platform/ports.h"

namespace zelvora {

class Clock : private DeviceParts {
public:
    Clock(const DeviceParts& parts, LocalClock& localClock) : DeviceParts(parts), localClock_(localClock) {}

    void TimerClockTimer();
    void TimerClock2Timer();
    void Puls_TimeMouseDown();
    void Puls_TimeMouseUp();

private:
    void blank(int position);
    // Each start brings a tick at once; the tick sets the period again.
    void startAtOnce(TimerId timer);

    LocalClock& localClock_;
};

}  // namespace zelvora

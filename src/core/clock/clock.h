// The time of day on the readout, and the TIME button with its seconds view.
#pragma once

#include "app/context.h"
#include "face/patterns.h"

namespace zelvora {

class Clock {
public:
    Clock(DeviceContext& ctx, ScreenPatterns& patterns) : ctx_(ctx), patterns_(patterns) {}

    void TimerClockTimer();
    void TimerClock2Timer();
    void Puls_TimeMouseDown();
    void Puls_TimeMouseUp();

private:
    void showDigit(int position, int digit);
    void blank(int position);
    // Each start brings a tick at once; the tick sets the period again.
    void startAtOnce(TimerId timer);

    DeviceContext& ctx_;
    ScreenPatterns& patterns_;
};

}  // namespace zelvora

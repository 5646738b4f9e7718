// The time of day on the readout, and the TIME button with its seconds view.
#pragma once

#include "core/face/face.h"
#include "core/face/patterns.h"
#include "core/face/segments.h"
#include "core/game/state.h"
#include "core/platform/ports.h"
#include "core/schedule/timers.h"
#include "core/sound/cues.h"

namespace zelvora {

class Clock {
public:
    Clock(Face& face, const Segments& seg, GameState& state, Timers& timers, CuePlayers& cues, ScreenPatterns& patterns,
          LocalClock& localClock)
        : face_(face), seg_(seg), state_(state), timers_(timers), cues_(cues), patterns_(patterns),
          localClock_(localClock) {}

    void TimerClockTimer();
    void TimerClock2Timer();
    void Puls_TimeMouseDown();
    void Puls_TimeMouseUp();

private:
    void showDigit(int position, int digit);
    void blank(int position);
    // Each start brings a tick at once; the tick sets the period again.
    void startAtOnce(TimerId timer);

    Face& face_;
    const Segments& seg_;
    GameState& state_;
    Timers& timers_;
    CuePlayers& cues_;
    ScreenPatterns& patterns_;
    LocalClock& localClock_;
};

}  // namespace zelvora

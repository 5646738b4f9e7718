// A simple pilot for long plays: it flies to the waiting man in most
// danger, lands only with a full ladder, never drops a rescue or a landing,
// and otherwise lets time run to the next tick.
#pragma once

#include "core/app/device.h"
#include "core/platform/keys.h"

namespace zelvora::scenario {

// One decision; `afterHandler(kind)` hears of every handler run ("timer tick",
// "arrow key down", "arrow key up").
template <typename AfterHandler>
void pilotStep(Device& d, AfterHandler&& afterHandler) {
    const GameState& s = d.state();
    const Timers& t = d.timers();
    const bool busy = t.enabled(TimerId::TimerPreSalvataggio) || t.enabled(TimerId::TimerSalvataggio) ||
                      t.enabled(TimerId::TimerPrePunteggio) || !s.HeliEnabled;
    int target = 0;
    int worst = -1;
    for (int b = 1; b <= 4; ++b)
        if (d.face().IsShown(d.segments().ManAt[b]) && s.DangerCount[b] > worst) {
            worst = s.DangerCount[b];
            target = b;
        }
    if (s.MenCarried == s.Mode) target = 5;
    if (busy || target == 0 || target == s.HeliPos) {
        if (const auto due = d.nextTimerDue()) d.advanceTo(*due);
        afterHandler("timer tick");
        return;
    }
    const int key = target < s.HeliPos ? kKeyLeft : kKeyRight;
    d.keyDown(key);
    afterHandler("arrow key down");
    d.keyUp(key);
    afterHandler("arrow key up");
}

inline void pilotStep(Device& d) {
    pilotStep(d, [](const char*) {});
}

}  // namespace zelvora::scenario

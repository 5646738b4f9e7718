// An hour of Game B flown by the scenario pilot, as the benchmarks of the
// device play it: a new game whenever none runs, then the pilot's next step.
#pragma once

#include <cstdint>

#include "core/app/device.h"
#include "scenario/pilot.h"

namespace zelvora::bench {

inline constexpr std::int64_t kHour = 3600LL * 1000;

struct HourOfPlay {
    long games = 0;
    long steps = 0;  // the pilot's decisions
};

// Plays one simulated hour from where the device stands; `afterHandler(kind)`
// hears of every handler run.
template <typename AfterHandler>
HourOfPlay playHourOfGameB(Device& d, AfterHandler&& afterHandler) {
    HourOfPlay hour;
    const std::int64_t end = d.now() + kHour;
    while (d.now() < end) {
        if (!d.state().InGame) {
            d.pressControl(ControlId::Puls_GameB, MouseButton::Left, 0, 0);
            afterHandler("GAME B press");
            d.releaseControl(ControlId::Puls_GameB, MouseButton::Left, 0, 0);
            afterHandler("GAME B release");
            ++hour.games;
        }
        scenario::pilotStep(d, afterHandler);
        ++hour.steps;
    }
    return hour;
}

}  // namespace zelvora::bench

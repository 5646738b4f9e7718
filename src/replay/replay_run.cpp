/*
 * Builds a ReplayRun from a verified script, with recorded cue lengths, no report stream, default
 * limits and the player's sound. Its length is the total of the waits.
 */
#include "replay/replay_run.h"

namespace zelvora::replay {

namespace {
std::int64_t sumOfWaits(const scenario::Script& script) {
    std::int64_t sum = 0;
    for (const scenario::Step& step : script.steps)
        if (step.op == scenario::Op::Wait) sum += scenario::waitOf(step);
    return sum;
}
}  // namespace

// script_ is declared before run_, so it already holds the script when run_ is built from
// *script_.
ReplayRun::ReplayRun(std::shared_ptr<const scenario::Script> script, SoundOutput& sound)
    : script_(std::move(script)),
      run_("replay", *script_, scenario::kRecordedCueLengths, nullptr, scenario::Limits{}, &sound),
      length_(sumOfWaits(*script_)) {
    // The set-up and start-up, up to the first wait.
    run_.runTo(0);
}

}  // namespace zelvora::replay

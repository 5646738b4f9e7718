// A verified replay played step by step, paced by its caller, on a device of
// its own: the scenario language's one executor with its virtual platform (a
// store in memory holding the replay's high scores, its time of day, its
// draws, a screen of its size, nothing the shell opens). Only the sound is
// also real: the player hears the game. Time is the replay's own, from 0 at
// start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "core/app/device.h"
#include "scenario/execution.h"
#include "scenario/script.h"

namespace zelvora::replay {

class ReplayRun {
public:
    // `script` as verifyReplay gave it.
    ReplayRun(std::shared_ptr<const scenario::Script> script, SoundOutput& sound);
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Runs every step up to replay time `time`, part of a wait included.
    void runTo(std::int64_t time) { run_.runTo(time); }
    // Played to its end, or the game asked to end: its message loop is over
    // and nothing more happens.
    bool finished() const { return run_.ended() || run_.device().quitRequested(); }
    std::int64_t now() const { return run_.device().now(); }
    std::int64_t length() const { return length_; }
    Device& device() { return run_.device(); }
    const Device& device() const { return run_.device(); }

private:
    std::shared_ptr<const scenario::Script> script_;
    scenario::Execution run_;
    std::int64_t length_ = 0;  // the sum of the waits
};

}  // namespace zelvora::replay

// A replay played step by step on a device of its own: a store in memory
// holding the replay's high scores, its time of day, its draws, a screen of
// its size and nothing the shell opens. Only the sound is real, when given:
// the player hears the game. Time is the replay's own, from 0 at start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "core/app/device.h"
#include "replay/replay_script.h"
#include "scenario/simulated_platform.h"

namespace zelvora::replay {

class ReplayRun {
public:
    ReplayRun(ReplayScript script, SoundOutput& sound);
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Runs every step up to replay time `time`, part of a wait included.
    void runTo(std::int64_t time);
    bool finished() const { return next_ == script_.steps.size(); }
    std::int64_t now() const { return device_->now(); }
    std::int64_t length() const { return script_.lengthMs; }
    Device& device() { return *device_; }
    const Device& device() const { return *device_; }

private:
    void run(const ReplayStep& step);

    ReplayScript script_;
    scenario::VirtualLocalClock clock_;
    scenario::ScriptedRandom random_;
    scenario::MemoryStore store_;
    scenario::SimulatedDesktop desktop_;
    std::unique_ptr<Device> device_;
    std::size_t next_ = 0;
    // The end of the wait under way.
    std::optional<std::int64_t> waitEnd_;
};

}  // namespace zelvora::replay

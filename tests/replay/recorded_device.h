// A device wired as the desktop program wires it for replays: its draws and
// inputs heard by a recorder that is told after each batch of work. The
// local clock runs on the virtual one from an odd time of day.
#pragma once

#include <memory>
#include <vector>

#include "core/app/device.h"
#include "core/game/random.h"
#include "replay/observed_random.h"
#include "replay/replay_recorder.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"

namespace zelvora::replay::testing {

struct RecordedDevice {
    RecordedDevice() {
        clock.setStart(23LL * 3600 * 1000 + 59 * 60 * 1000 + 58 * 1000 + 765);
        device = std::make_unique<Device>(Ports{sound, store, clock, random, desktop});
        recorder = std::make_unique<ReplayRecorder>(
            *device,
            ReplayRecorder::Context{"test", [] { return std::string("2026-12-17T16:20:31Z"); },
                                    [this] { return clock.now(); }},
            [this](Replay replay) { replays.push_back(std::move(replay)); });
        device->setInputObserver(recorder.get());
        random.setListener([this](int range, int value) { recorder->drawn(range, value); });
    }
    std::int64_t now() const { return device ? device->now() : 0; }
    // An input, after the ticks due before it, as the desktop's driver delivers it.
    template <typename Event>
    void deliver(std::int64_t at, Event&& event) {
        advanceTo(at);
        event(*device);
        recorder->settled();
    }
    void advanceTo(std::int64_t at) {
        device->advanceTo(at);
        recorder->settled();
    }

    scenario::SimulatedSound sound{[this] { return now(); }};
    scenario::VirtualLocalClock clock{[this] { return now(); }};
    SeededRandom seeded;
    ObservedRandom random{seeded};
    scenario::MemoryStore store;
    scenario::SimulatedDesktop desktop;
    std::unique_ptr<Device> device;
    std::unique_ptr<ReplayRecorder> recorder;
    std::vector<Replay> replays;
};

}  // namespace zelvora::replay::testing

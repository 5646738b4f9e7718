// A device on the simulated platform, on a virtual clock: what the scenario
// runner, the tests and the benchmarks drive.
#pragma once

#include <cstdint>
#include <memory>

#include "core/app/device.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"

namespace zelvora::scenario {

struct SimulatedDevice {
    // The device is made but not started.
    SimulatedDevice()
        : sound([this] { return now(); }), clock([this] { return now(); }),
          device(std::make_unique<Device>(Ports{sound, store, clock, random, desktop})) {}
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    std::int64_t now() const { return device ? device->now() : 0; }
    void advance(std::int64_t milliseconds) { device->advanceTo(now() + milliseconds); }
    void startAndPlay() {
        device->start();
        device->Puls_PlayClick();
    }
    // Start-up, PLAY and the end of the all-segments test: the clock runs.
    void startToClock() {
        startAndPlay();
        device->advanceTo(2001);
    }

    SimulatedSound sound;
    VirtualLocalClock clock;
    ScriptedRandom random;
    MemoryStore store;
    SimulatedDesktop desktop;
    std::unique_ptr<Device> device;
};

}  // namespace zelvora::scenario

// The rules a device keeps whatever its input: what the random-play test
// and the device fuzzer check after every step.
#pragma once

#include <string>

#include "core/app/device.h"
#include "scenario/simulated_platform.h"

namespace zelvora::testing {

// Every rule the state must keep; empty when all hold, else each broken one.
std::string brokenRules(const Device& d, const scenario::SimulatedDesktop& desktop);

// Rules on what one step may change; empty when all hold.
std::string brokenChanges(const GameState& before, const Device& d, const scenario::MemoryStore& store);

}  // namespace zelvora::testing

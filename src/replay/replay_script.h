// A replay read as steps to play in time, for watching it: the set-up, then
// the inputs, draws and waits in order. Checks are the runner's affair and
// are skipped here. A scenario that is not a replay (blocks, counters,
// anything a recorded game never holds) is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/app/device.h"

namespace zelvora::replay {

struct ReplaySetUp {
    std::int64_t timeOfDayMs = 10LL * 3600 * 1000;
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::vector<std::pair<std::string, std::string>> stored;
};

struct WaitStep {
    std::int64_t ms;
};
struct PlayStep {};
struct MouseStep {
    enum Kind { Down, Up, Move } kind;
    ControlId control;
    MouseButton button = MouseButton::Left;
    int x = 0, y = 0;
    bool leftHeld = false;
};
struct KeyStep {
    bool down;
    int key;
};
struct MenuStep {
    MenuItem item;
};
struct DrawsStep {
    std::vector<int> windows;  // 1 to 4
};
using ReplayStep = std::variant<WaitStep, PlayStep, MouseStep, KeyStep, MenuStep, DrawsStep>;

struct ReplayScript {
    ReplaySetUp setUp;
    std::vector<ReplayStep> steps;
    std::int64_t lengthMs = 0;  // the sum of the waits
};

// The longest replay that is played: a game of a day.
inline constexpr std::int64_t kLongestReplayMs = 24LL * 3600 * 1000;

struct ScriptReading {
    std::optional<ReplayScript> script;
    std::string error;  // "line 12: ..." when there is no script
};

ScriptReading readReplayScript(const std::string& text);

}  // namespace zelvora::replay

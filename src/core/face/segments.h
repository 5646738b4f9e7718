// The fixed tables through which the rules address the segments, bound once
// at start-up. An empty slot holds ControlId::None and is never addressed.
#pragma once

#include <array>

#include "core/face/controls.h"

namespace zelvora {

enum class TimerId;

struct LadderSlots {
    ControlId Bar = ControlId::None;
    ControlId ML = ControlId::None;
    ControlId MR = ControlId::None;
};

struct Segments {
    std::array<ControlId, 10> Digits{};                     // [0..9]
    std::array<ControlId, 5> DigitPos{};                    // [1..4]
    std::array<ControlId, 7> HeliAt{};                      // [0..6]
    std::array<std::array<LadderSlots, 4>, 6> Ladder{};     // [1..5][1..3]
    std::array<int, 6> LadderRows{};                        // [1..5]
    std::array<std::array<ControlId, 9>, 5> BuildingSeg{};  // [1..4][1..8]
    std::array<ControlId, 5> ManAt{};                       // [1..4]
    std::array<ControlId, 3> SafeMen{};                     // [1..2]
    std::array<TimerId, 5> DangerTimers{};                  // [1..4]

    Segments();
    void bindTables();     // every table but LadderRows, in start-up order
    void setLadderRows();  // 2, 1, 3, 2, 1
};

}  // namespace zelvora

// The game's state: plain variables every handler reads and writes, the
// mode and the play flags among them.
#pragma once

#include <array>
#include <cstdint>

#include "core/state/play_state.h"

namespace zelvora {

struct GameState : PlayState {
    bool ButtonHeld = false;
    std::int32_t Chances = 0;
    std::int32_t HeliPos = 0;
    std::int32_t Score = 0;
    std::int32_t ScoreAtMiss = 0;
    std::int32_t HiscoreA = 0;
    std::int32_t HiscoreB = 0;
    std::int32_t RescueStep = 0;
    std::int32_t TickCount = 0;
    std::int32_t SpawnPeriod = 0;
    std::int32_t MenCarried = 0;
    std::int32_t MenWaiting = 0;
    std::array<std::int32_t, 5> DangerCount{};  // [1..4]
    // The pointer's place at the last press on the face, in the control's coordinates.
    std::int32_t DragX = 0;
    std::int32_t DragY = 0;
};

}  // namespace zelvora

// The game's state: plain variables every handler reads and writes.
#pragma once

#include <array>
#include <cstdint>

namespace zelvora {

struct GameState {
    std::int32_t Mode = 0;  // 0 clock, 1 Game A, 2 Game B, 3 seconds view; in a game also the ladder's capacity
    bool InGame = false;
    bool HeliEnabled = false;
    bool MoveLatch = false;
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

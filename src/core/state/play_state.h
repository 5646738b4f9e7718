// What the device is doing: its mode, and whether a game is in play. The
// screen patterns and the clock end play as the game does, so this part of
// the state stands apart from the game's own variables.
#pragma once

#include <cstdint>

namespace zelvora {

struct PlayState {
    std::int32_t Mode = 0;  // 0 clock, 1 Game A, 2 Game B, 3 seconds view; in a game also the ladder's capacity
    bool InGame = false;
    bool HeliEnabled = false;
    bool MoveLatch = false;

    // No game runs any more and the helicopter answers no key.
    void stopPlay() {
        InGame = false;
        HeliEnabled = false;
        MoveLatch = false;
    }
};

}  // namespace zelvora

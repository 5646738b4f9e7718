// The parts of the device that its groups of handlers, the clock and the
// game, work on together. The device owns them; a group holds references to
// them under the names its handlers use.
#pragma once

#include "core/face/face.h"
#include "core/face/patterns.h"
#include "core/face/segments.h"
#include "core/game/state.h"
#include "core/schedule/timers.h"
#include "core/sound/cues.h"

namespace zelvora {

class DeviceParts {
public:
    DeviceParts(Face& face, const Segments& seg, GameState& state, Timers& timers, CuePlayers& cues,
                ScreenPatterns& patterns)
        : face_(face), seg_(seg), state_(state), timers_(timers), cues_(cues), patterns_(patterns) {}

protected:
    // Puts `digit` (0 to 9) at `position` (1 to 4) of the readout, which the
    // clock and the game share.
    void showDigit(int position, int digit) { face_.GivePicture(seg_.DigitPos[position], seg_.Digits[digit]); }

    Face& face_;
    const Segments& seg_;
    GameState& state_;
    Timers& timers_;
    CuePlayers& cues_;
    ScreenPatterns& patterns_;
};

}  // namespace zelvora

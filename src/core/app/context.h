// What every area of the device shares: the face, the segment tables, the
// game state, the timers, the sound players and the platform's ports.
#pragma once

#include "app/ports.h"
#include "face/face.h"
#include "face/segments.h"
#include "game/state.h"
#include "schedule/timers.h"
#include "sound/cues.h"

namespace zelvora {

struct Ports {
    SoundOutput& sound;
    SettingsStore& store;
    LocalClock& clock;
    RandomSource& random;
    Desktop& desktop;
};

struct DeviceContext {
    explicit DeviceContext(const Ports& p) : ports(p), cues(p.sound) {}

    Ports ports;
    Face face;
    Segments seg;
    GameState state;
    Timers timers;
    CuePlayers cues;
};

}  // namespace zelvora

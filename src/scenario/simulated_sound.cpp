/*
 * Derives a playing cue's position from where and when it last started, capped at its length; stop
 * freezes that value, and play past the end starts again from zero.
 */
#include "scenario/simulated_sound.h"

#include <algorithm>

namespace zelvora::scenario {

std::optional<std::string> SimulatedSound::open(Cue, const std::string& path) {
    if (missingFolder_) return "The specified file was not found: " + path;
    return std::nullopt;
}

std::int64_t SimulatedSound::position(Cue cue) const {
    const Player& p = at(cue);
    if (!p.playing) return p.position;
    // Example: started at time 200 from 100, length 500; at time 900 this gives min(500, 100 +
    // 700) = 500, so isSounding is already false.
    return std::min(p.length, p.playedFrom + (now_() - p.startedAt));
}

bool SimulatedSound::isSounding(Cue cue) const {
    const Player& p = at(cue);
    return p.playing && position(cue) < p.length;
}

void SimulatedSound::play(Cue cue) {
    if (isSounding(cue)) return;
    Player& p = at(cue);
    std::int64_t from = position(cue);
    if (from >= p.length) from = 0;  // auto-rewind at the end
    p.playing = true;
    p.playedFrom = from;
    p.startedAt = now_();
}

void SimulatedSound::stop(Cue cue) {
    Player& p = at(cue);
    p.position = position(cue);
    p.playing = false;
}

void SimulatedSound::rewind(Cue cue) {
    Player& p = at(cue);
    p.position = 0;
    p.playing = false;
}

}  // namespace zelvora::scenario

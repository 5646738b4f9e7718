// The four sound cues, synthesised as a small piezo speaker would play them:
// band-limited square tones, hard and bright, with short ramps so that no
// note starts or stops with a click.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

inline constexpr int kCueSampleRate = 44100;

std::vector<std::int16_t> startCue();   // a game begins: short rising fanfare
std::vector<std::int16_t> dangerCue();  // a man appears: two-tone alarm
std::vector<std::int16_t> missCue();    // a building is lost: falling tune
std::vector<std::int16_t> barCue();     // one ladder step: a tick, well under 240 ms

}  // namespace artgen

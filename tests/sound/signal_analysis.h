// Measures on recorded or computed sound, for telling which tones sound.
#pragma once

#include <cstdint>
#include <span>

namespace zelvora::soundtest {

// The amplitude of the sine at frequency in the samples (Goertzel), in
// sample units: a full tone of amplitude A reads close to A.
double toneAmplitude(std::span<const std::int16_t> samples, double frequency, int rate);

double rmsLevel(std::span<const std::int16_t> samples);

}  // namespace zelvora::soundtest

// Sample-rate conversion of a whole recording, done once when a cue opens,
// so that cues recorded at different rates mix into one stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelvora::desktop {

// Band-limited conversion of one channel from fromRate to toRate; the result
// lasts as long as the input, and overshoot past full scale is clipped.
// Equal rates copy the input.
std::vector<std::int16_t> resample(std::span<const std::int16_t> input, int fromRate, int toRate);

}  // namespace zelvora::desktop

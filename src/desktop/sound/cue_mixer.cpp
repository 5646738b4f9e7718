/*
 * Mixes the cue voices into one 16-bit stream. Load, play, stop and rewind only change a voice's
 * samples, position and sounding flag. Render sums the sounding voices into a 32-bit scratch
 * buffer, moves each on, and clamps the sum into the output. A voice sounds only while its
 * position is short of its end, so render can take the remaining length as it is.
 */
#include "desktop/sound/cue_mixer.h"

#include <algorithm>
#include <limits>

namespace zelvora::desktop {
namespace {

// Bounds of a 16-bit sample, widened so that the 32-bit sum can be clamped against them.
constexpr std::int32_t kSampleMin = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t kSampleMax = std::numeric_limits<std::int16_t>::max();

}  // namespace

// The cue's numeric value is its voice's index in the array.
CueMixer::Voice& CueMixer::voice(Cue cue) { return voices_[static_cast<std::size_t>(cue)]; }

const CueMixer::Voice& CueMixer::voice(Cue cue) const { return voices_[static_cast<std::size_t>(cue)]; }

void CueMixer::load(Cue cue, std::vector<std::int16_t> samples) {
    Voice& v = voice(cue);
    v.samples = std::move(samples);
    v.position = 0;
    v.sounding = false;
}

void CueMixer::play(Cue cue) {
    Voice& v = voice(cue);
    if (v.sounding) {
        return;
    }
    if (v.position >= v.samples.size()) {
        v.position = 0;
    }
    // An empty sound stays silent, so a sounding voice always has position below its length.
    v.sounding = v.position < v.samples.size();
}

void CueMixer::stop(Cue cue) { voice(cue).sounding = false; }

void CueMixer::rewind(Cue cue) {
    Voice& v = voice(cue);
    v.position = 0;
    v.sounding = false;
}

void CueMixer::stopAll() {
    for (Voice& v : voices_) {
        v.sounding = false;
    }
}

bool CueMixer::isSounding(Cue cue) const { return voice(cue).sounding; }

bool CueMixer::anySounding() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sounding; });
}

std::size_t CueMixer::position(Cue cue) const { return voice(cue).position; }

std::size_t CueMixer::length(Cue cue) const { return voice(cue).samples.size(); }

void CueMixer::render(std::span<std::int16_t> out) {
    // sum_ is reused from call to call and zeroed to the block's length; its 32-bit cells let
    // several full-scale cues add up without overflow.
    sum_.assign(out.size(), 0);
    for (Voice& v : voices_) {
        if (!v.sounding) {
            continue;
        }
        // Example: with a 256-sample block and 100 samples left, the voice adds 100 samples,
        // reaches its end and falls silent; the other 156 cells hold only what the other voices
        // add.
        const std::size_t count = std::min(out.size(), v.samples.size() - v.position);
        for (std::size_t i = 0; i < count; ++i) {
            sum_[i] += v.samples[v.position + i];
        }
        v.position += count;
        if (v.position == v.samples.size()) {
            v.sounding = false;
        }
    }
    // Loud cues sounding together clip rather than wrap round.
    std::transform(sum_.begin(), sum_.end(), out.begin(),
                   [](std::int32_t s) { return static_cast<std::int16_t>(std::clamp(s, kSampleMin, kSampleMax)); });
}

}  // namespace zelvora::desktop

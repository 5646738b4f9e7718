// The four cue players without any device: each holds its sound and its own
// position, and the sounding ones are summed into one stream of samples.
// Kept free of Qt so the playing rules can be checked sample by sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/platform/ports.h"

namespace zelvora::desktop {

class CueMixer {
public:
    // Replaces the cue's sound; the cue is silent at its start afterwards.
    void load(Cue cue, std::vector<std::int16_t> samples);

    // From the current position, rewinding first when at the end; a cue that
    // already sounds goes on untouched.
    void play(Cue cue);
    // Silences the cue where it is.
    void stop(Cue cue);
    // Back to the start, silent.
    void rewind(Cue cue);
    // Silences every cue without moving any position.
    void stopAll();

    bool isSounding(Cue cue) const;
    bool anySounding() const;
    std::size_t position(Cue cue) const;
    std::size_t length(Cue cue) const;

    // Fills out with the sum of the sounding cues (silence elsewhere) and
    // moves each of them on; a cue that reaches its end falls silent there.
    void render(std::span<std::int16_t> out);

private:
    struct Voice {
        std::vector<std::int16_t> samples;
        std::size_t position = 0;
        bool sounding = false;
    };
    Voice& voice(Cue cue);
    const Voice& voice(Cue cue) const;

    std::array<Voice, kCueCount> voices_;
    std::vector<std::int32_t> sum_;
};

}  // namespace zelvora::desktop

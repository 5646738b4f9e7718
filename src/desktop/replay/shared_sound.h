// The program's sound lent to a replay's device: the players the program's
// own device opened stay open and are used as they are; a player it never
// opened (the program plays only a replay) is opened here.
#pragma once

#include "core/sound/cues.h"

namespace zelvora::desktop {

class SharedSound final : public SoundOutput {
public:
    SharedSound(SoundOutput& output, const CuePlayers& owner) : output_(output), owner_(owner) {}
    std::optional<std::string> open(Cue cue, const std::string& path) override {
        if (owner_.isOpen(cue)) return std::nullopt;
        return output_.open(cue, path);
    }
    void play(Cue cue) override { output_.play(cue); }
    void stop(Cue cue) override { output_.stop(cue); }
    void rewind(Cue cue) override { output_.rewind(cue); }

private:
    SoundOutput& output_;
    const CuePlayers& owner_;
};

}  // namespace zelvora::desktop

// The desktop program's sound as the rest of the program sees it: the four
// cue players of the device, with the two steps of reaching the sound
// server that the program times itself. The program's own is StagedSound
// (staged_sound.h), which keeps the sound libraries out of its start with
// the help of two modules (sound_module.h).
#pragma once

#include "core/platform/ports.h"

namespace zelvora::desktop {

class DesktopSound : public SoundOutput {
public:
    // Takes the output now (waiting for a choice under way) instead of at
    // the first open, so that a missing output is known before the windows
    // appear. An error is kept and reported by open().
    virtual void chooseNow() = 0;
    // Opens the output's stream, which nothing needs before the first play:
    // the program does it once its windows are up, and the first play or
    // top-up does it otherwise. A stream the server refuses counts as a lost
    // output.
    virtual void openStream() = 0;
    // Silences the mixed output while muted. The cues keep playing, stopping
    // and rewinding as the device says, so nothing else changes.
    virtual void setMuted(bool muted) = 0;
};

}  // namespace zelvora::desktop

// The desktop program's sound as the rest of the program sees it: the four
// cue players of the device on the audio device (SdlSoundOutput).
#pragma once

#include "core/platform/ports.h"

namespace zelvora::desktop {

class DesktopSound : public SoundOutput {
public:
    // Takes the audio device now (waiting for an opening under way) instead
    // of at the first open, so that a missing device is known before the
    // windows appear. An error is kept and reported by open().
    virtual void chooseNow() = 0;
    // Silences the mixed output, or lets it be heard again. The players go
    // on as they would: a cue that plays while muted is heard from where it
    // has got to when the sound comes back.
    virtual void setMuted(bool muted) = 0;
};

}  // namespace zelvora::desktop

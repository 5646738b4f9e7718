// Work the program begins the moment it starts, before the window system is
// reached: opening the audio device, on a thread of its own, so that the
// sound system's answers overlap with the application object's own start-up
// and the making of the windows.
#pragma once

#include <future>

#include "desktop/sound/sdl_audio_device.h"

namespace zelvora::desktop {

// Call after the sound server's client properties are set in the
// environment, and before the application object is made.
std::future<AudioOpening> beginOpeningSound();

}  // namespace zelvora::desktop

// Work the program begins the moment it starts, before the window system is
// reached: loading the sound check and asking the sound server, on a thread
// of their own, so that they overlap with the application object's own
// start-up and the making of the windows.
#pragma once

#include <future>
#include <memory>

#include "desktop/sound/sound_module.h"

namespace zelvora::desktop {

// Call after the sound server's client properties are set in the
// environment, and before the application object is made.
std::future<std::shared_ptr<SoundCheck>> beginLoadingSound();

}  // namespace zelvora::desktop

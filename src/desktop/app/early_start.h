// Work the program begins on other threads the moment it starts, before the
// window system is reached. Both pieces mostly wait (on the sound server's
// answers, on reading the font configuration from disk), so they overlap
// with the application object's own start-up instead of adding to it.
#pragma once

#include <future>

#include "desktop/sound/qt_sound_output.h"

namespace zelvora::desktop {

struct EarlyStart {
    // The sound output, for the Application to open its stream with.
    std::future<OutputChoice> soundOutput;
    // The system's font configuration, read before the first window with
    // text asks for a font; wait for it before making one.
    std::future<void> fontConfiguration;
};

// Call after the sound server's client properties are set in the
// environment, and before the application object is made.
EarlyStart beginEarlyStart();

}  // namespace zelvora::desktop

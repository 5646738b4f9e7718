// How the program's sound stream is known to the sound server beyond what
// SDL's hints say (the program's name and the stream's, sdl_audio_device.cpp):
// the desktop id and the icon, for which SDL has no hint, and the game role,
// which SDL 2 gives PipeWire but not PulseAudio. The client library takes them from the environment
// (PULSE_PROP_OVERRIDE), and the stream takes its client's properties.
#pragma once

#include <QByteArray>

namespace zelvora::desktop {

// The override for a process whose environment already holds `existing`
// (empty when unset): the program's properties, then the user's own, which
// win where they name the same property.
QByteArray soundPropertiesOverride(const QByteArray& existing);

// Sets the override in this process's environment. Must run before the
// audio backend first connects to the sound server.
void announceSoundIdentity();

}  // namespace zelvora::desktop

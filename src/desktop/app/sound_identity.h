// How the program's sound stream is named to the sound server, so that the
// desktop's mixer lists it as "Zelvora Simulator" with the program's icon
// and the game role. SDL names the application and the stream itself
// (sdl_audio_device.cpp), but has no word for the icon, and gives PulseAudio
// no role; the client library takes those from the environment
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

// How the program's sound stream is named to the sound server, so that the
// desktop's mixer lists it as "Zelvora Simulator" with the program's icon
// and the game role. The audio backend names its connection after itself; the
// client library lets the environment override the names it chose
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

/*
 * Builds the property override: the program's id, icon and game role, followed by any value
 * already set.
 */
#include "desktop/app/sound_identity.h"

#include <QtGlobal>

namespace zelvora::desktop {

QByteArray soundPropertiesOverride(const QByteArray& existing) {
    QByteArray properties = "application.id='" ZELVORA_APP_ID "'";
    properties += " application.icon_name='" ZELVORA_APP_ID "'";
    properties += " media.role='game'";
    // A blank existing value adds nothing, so no trailing space is left.
    if (!existing.trimmed().isEmpty()) properties += ' ' + existing;
    return properties;
}

void announceSoundIdentity() {
    qputenv("PULSE_PROP_OVERRIDE", soundPropertiesOverride(qgetenv("PULSE_PROP_OVERRIDE")));
}

}  // namespace zelvora::desktop

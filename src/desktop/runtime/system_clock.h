// The local time of day, with the user's time zone and daylight saving.
#pragma once

#include <QTime>

#include "core/platform/ports.h"

namespace zelvora::desktop {

class SystemLocalClock final : public LocalClock {
public:
    TimeOfDay now() override {
        const QTime t = QTime::currentTime();
        return {t.hour(), t.minute(), t.second(), t.msec()};
    }
};

}  // namespace zelvora::desktop

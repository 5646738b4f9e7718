#include "desktop/app/early_start.h"

#include <QThread>

namespace zelvora::desktop {

std::future<AudioOpening> beginOpeningSound() {
    // Qt takes the first thread that asks for its thread data as the main
    // thread; asking here, before the sound thread can, keeps it this one.
    QThread::currentThread();
    return openAudioDeviceInBackground();
}

}  // namespace zelvora::desktop

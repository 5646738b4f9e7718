#include "desktop/app/early_start.h"

#include <QThread>

#include <fontconfig/fontconfig.h>

namespace zelvora::desktop {

EarlyStart beginEarlyStart() {
    // Qt takes the first thread that asks for its thread data as the main
    // thread; asking here, before any other thread can, keeps it this one.
    QThread::currentThread();
    EarlyStart early;
    early.soundOutput = std::async(std::launch::async, chooseOutput);
    // The window system's font database starts by initialising the font
    // library, which is thread-safe and keeps what it read; done here, the
    // first label finds the configuration and font caches already loaded.
    early.fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
    return early;
}

}  // namespace zelvora::desktop

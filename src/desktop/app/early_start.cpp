#include "desktop/app/early_start.h"

#include <QThread>

#include <filesystem>
#include <system_error>

#include "desktop/sound/sound_module_entry.h"

namespace zelvora::desktop {

std::future<std::shared_ptr<SoundCheck>> beginLoadingSound() {
    // Qt takes the first thread that asks for its thread data as the main
    // thread; asking here, before the sound thread can, keeps it this one.
    QThread::currentThread();
    // The application object, which knows the program's folder, is not made
    // yet; the system names the running program.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return loadSoundCheckInBackground(findSoundModule(program.parent_path(), kSoundCheckModuleFile));
}

}  // namespace zelvora::desktop

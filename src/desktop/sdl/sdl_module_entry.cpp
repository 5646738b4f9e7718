// The module's one exported function: everything else in it is hidden.
#include "desktop/runtime/trace.h"
#include "desktop/sdl/gamepads.h"
#include "desktop/sdl/sdl_module.h"
#include "desktop/sdl/sdl_sound_output.h"
#include "desktop/sdl/virtual_controller.h"

namespace zelvora::desktop {
namespace {

class Module final : public SdlModule {
public:
    std::unique_ptr<ModuleSound> makeSound() override { return std::make_unique<SdlSoundOutput>(); }
    std::unique_ptr<GameControllers> makeControllers(const QString& mappingFile) override {
        return std::make_unique<Gamepads>(mappingFile);
    }
    std::unique_ptr<QObject> testControllerFromEnvironment(GameControllers& controllers) override {
        return VirtualController::fromEnvironment(controllers);
    }
};

}  // namespace
}  // namespace zelvora::desktop

extern "C" __attribute__((visibility("default"))) zelvora::desktop::SdlModule* zelvora_sdl_module_1(
    const zelvora::desktop::SdlModuleHost* host) {
    // The module's records go to the program's trace file.
    if (host != nullptr) zelvora::desktop::trace::detail::file = host->traceFile;
    static zelvora::desktop::Module module;
    return &module;
}

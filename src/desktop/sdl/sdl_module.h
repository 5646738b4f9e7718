// What the program knows of its SDL module: the sound output and the game
// controllers, which are all of the program that uses SDL. The module is a
// shared object of the program's own, loaded once the splash is on the
// screen, so that SDL's library and the twenty-odd it brings (sound servers'
// clients, Wayland, X11 extensions, udev) cost nothing on the way to it.
//
// The module is reached through one factory function and these interfaces
// alone: it is built with the program, from the same sources, and the two
// share the C++ and Qt libraries. It is never unloaded.
#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "controls/pad_buttons.h"
#include "core/platform/ports.h"
#include "desktop/sound/wav_file.h"

namespace zelvora::desktop {

using PadButton = controls::PadButton;

// The cue players' sound on the system's audio output. The program reads and
// decodes the cue files itself, before the module is there; each is handed
// over decoded.
class ModuleSound {
public:
    using Listener = std::function<void(const std::string& text)>;
    virtual ~ModuleSound() = default;

    // The decoded cue, read from `file` (named when no device can be opened).
    virtual void load(Cue cue, PcmSound sound, const std::filesystem::path& file) = 0;
    virtual void play(Cue cue) = 0;
    virtual void stop(Cue cue) = 0;
    virtual void rewind(Cue cue) = 0;
    virtual void setMuted(bool muted) = 0;
    // Begins opening the device, off the interface thread.
    virtual void openDevice() = 0;
    // Told once each time the device is lost, with a text for the user.
    virtual void setLossListener(Listener listener) = 0;
    // Told once when the first opening fails.
    virtual void setUnavailableListener(Listener listener) = 0;
};

// The game controllers; see gamepads.h.
class GameControllers {
public:
    using ButtonListener = std::function<void(PadButton button, bool down)>;
    virtual ~GameControllers() = default;

    virtual void setButtonListener(ButtonListener listener) = 0;
    // Starts looking for controllers; false, with the reason on the error
    // output, when SDL's controller layer cannot start.
    virtual bool start() = 0;
    virtual bool started() const = 0;
    virtual int connectedCount() const = 0;
    // Takes what the controllers sent now.
    virtual void pollNow() = 0;
    // The mapping file's problems, if any.
    virtual QString mappingProblem() const = 0;
};

class SdlModule {
public:
    virtual std::unique_ptr<ModuleSound> makeSound() = 0;
    // Mappings beyond SDL's own come from `mappingFile`, when it exists.
    virtual std::unique_ptr<GameControllers> makeControllers(const QString& mappingFile) = 0;
    // The tests' controller that ZELVORA_TEST_CONTROLLER names, or null.
    virtual std::unique_ptr<QObject> testControllerFromEnvironment(GameControllers& controllers) = 0;

protected:
    ~SdlModule() = default;  // the module's own, for the program's whole run
};

// What the program lends the module.
struct SdlModuleHost {
    int traceFile = -1;  // the program's trace (trace.h), or -1
};

// The module's one exported function, by its name in the module. The name
// carries the interfaces' version: a module of another build is not taken.
using SdlModuleFactory = SdlModule* (*)(const SdlModuleHost* host);
inline constexpr const char* kSdlModuleFactoryName = "zelvora_sdl_module_1";
// The module's file name.
inline constexpr const char* kSdlModuleFileName = "zelvora-sdl.so";

}  // namespace zelvora::desktop

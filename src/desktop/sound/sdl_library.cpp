/*
 * Loads SDL 2's shared library at run time and fills SdlLibrary with the audio calls it needs.
 * This is done once per process. sdlLibrary keeps the result of the first load in a function-local
 * static, so every later call gets the same table, or the same error, without loading again.
 */
#include "desktop/sound/sdl_library.h"

#include <dlfcn.h>

namespace zelvora::desktop {
namespace {

// The name of SDL 2's library for programs, whatever its minor version.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

// Stores the symbol, cast to the pointer type of the field passed in; false when the library lacks
// the name.
template <typename Function>
bool lookUp(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

struct Loaded {
    SdlLibrary library;
    std::string error;
};

Loaded load() {
    Loaded loaded;
    // Kept for the life of the process, as SDL's threads run its code.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    // dlerror's text says why when there is one; otherwise the message names the library.
    if (handle == nullptr) {
        const char* reason = dlerror();
        loaded.error = std::string("SDL's library cannot be loaded (") + (reason ? reason : kLibraryName) + ")";
        return loaded;
    }
    SdlLibrary& l = loaded.library;
    // The && chain stops at the first missing call and leaves later fields null; such a table is
    // reported as an error and never handed out.
    const bool complete = lookUp(handle, "SDL_SetHint", l.SetHint) && lookUp(handle, "SDL_WasInit", l.WasInit) &&
                          lookUp(handle, "SDL_InitSubSystem", l.InitSubSystem) &&
                          lookUp(handle, "SDL_QuitSubSystem", l.QuitSubSystem) &&
                          lookUp(handle, "SDL_GetError", l.GetError) &&
                          lookUp(handle, "SDL_GetCurrentAudioDriver", l.GetCurrentAudioDriver) &&
                          lookUp(handle, "SDL_OpenAudioDevice", l.OpenAudioDevice) &&
                          lookUp(handle, "SDL_CloseAudioDevice", l.CloseAudioDevice) &&
                          lookUp(handle, "SDL_PauseAudioDevice", l.PauseAudioDevice) &&
                          lookUp(handle, "SDL_GetAudioDeviceStatus", l.GetAudioDeviceStatus) &&
                          lookUp(handle, "SDL_LockAudioDevice", l.LockAudioDevice) &&
                          lookUp(handle, "SDL_UnlockAudioDevice", l.UnlockAudioDevice);
    if (!complete) loaded.error = std::string("SDL's library \"") + kLibraryName + "\" lacks the audio calls";
    return loaded;
}

}  // namespace

const SdlLibrary* sdlLibrary(std::string* error) {
    // C++ initialises a local static once, even when several threads call at the same time; a
    // failed load is kept as well, so it is not tried again.
    static const Loaded loaded = load();
    if (loaded.error.empty()) return &loaded.library;
    // The error is copied out only when the caller gives somewhere to put it.
    if (error != nullptr) *error = loaded.error;
    return nullptr;
}

}  // namespace zelvora::desktop

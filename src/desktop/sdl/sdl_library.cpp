#include "desktop/sdl/sdl_library.h"

#include <dlfcn.h>

namespace zelvora::desktop {
namespace {

// The name of SDL 2's library for programs, whatever its minor version.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary library;
    std::string error;
};

Loaded load() {
    Loaded loaded;
    // Kept for the life of the process, as SDL's threads run its code.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        loaded.error = std::string("SDL's library cannot be loaded (") + (reason ? reason : kLibraryName) + ")";
        return loaded;
    }
    SdlLibrary& l = loaded.library;
#define ZELVORA_SDL_LOOK_UP(name)                                                                 \
    l.name = reinterpret_cast<decltype(l.name)>(dlsym(handle, "SDL_" #name));                     \
    if (l.name == nullptr && loaded.error.empty())                                                \
        loaded.error = std::string("SDL's library \"") + kLibraryName + "\" is too old: it lacks SDL_" #name;
    ZELVORA_SDL_CALLS(ZELVORA_SDL_LOOK_UP)
#undef ZELVORA_SDL_LOOK_UP
    return loaded;
}

}  // namespace

const SdlLibrary* sdlLibrary(std::string* error) {
    static const Loaded loaded = load();
    if (loaded.error.empty()) return &loaded.library;
    if (error != nullptr) *error = loaded.error;
    return nullptr;
}

}  // namespace zelvora::desktop

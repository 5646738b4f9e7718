// SDL's library, loaded by the program itself rather than linked: loading it
// and the libraries it links (X11, Wayland, DRM, PulseAudio, ALSA) takes some
// 13 ms, which would otherwise all come before main() and so before the first
// window. The thread that opens the audio device at start loads it while the
// windows are made; the controllers find it loaded. Only the calls the
// program makes are looked up. A program that links SDL itself (the tests)
// gets the same library, already loaded.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace zelvora::desktop {

// Every SDL call the program makes, looked up by name as SDL_<name>.
#define ZELVORA_SDL_CALLS(X)                                                                                     \
    X(SetHint)                                                                                                   \
    X(WasInit)                                                                                                   \
    X(InitSubSystem)                                                                                             \
    X(QuitSubSystem)                                                                                             \
    X(GetError)                                                                                                  \
    X(GetCurrentAudioDriver)                                                                                     \
    X(OpenAudioDevice)                                                                                           \
    X(CloseAudioDevice)                                                                                          \
    X(PauseAudioDevice)                                                                                          \
    X(GetAudioDeviceStatus)                                                                                      \
    X(LockAudioDevice)                                                                                           \
    X(UnlockAudioDevice)                                                                                         \
    X(PollEvent)                                                                                                 \
    X(PumpEvents)                                                                                                \
    X(FlushEvents)                                                                                               \
    X(RWFromConstMem)                                                                                            \
    X(GameControllerAddMappingsFromRW)                                                                           \
    X(GameControllerOpen)                                                                                        \
    X(GameControllerClose)                                                                                       \
    X(GameControllerName)                                                                                        \
    X(GameControllerGetJoystick)                                                                                 \
    X(GameControllerGetButton)                                                                                   \
    X(GameControllerGetButtonFromString)                                                                         \
    X(GameControllerGetAxisFromString)                                                                           \
    X(JoystickInstanceID)                                                                                        \
    X(JoystickIsVirtual)                                                                                         \
    X(JoystickPath)                                                                                              \
    X(JoystickOpen)                                                                                              \
    X(JoystickClose)                                                                                             \
    X(JoystickAttachVirtualEx)                                                                                   \
    X(JoystickDetachVirtual)                                                                                     \
    X(JoystickSetVirtualButton)                                                                                  \
    X(JoystickSetVirtualAxis)

struct SdlLibrary {
#define ZELVORA_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    ZELVORA_SDL_CALLS(ZELVORA_SDL_MEMBER)
#undef ZELVORA_SDL_MEMBER
};

// The library, loaded on the first call (safe from any thread), or null
// with the reason in `error` when it cannot be.
const SdlLibrary* sdlLibrary(std::string* error = nullptr);

}  // namespace zelvora::desktop

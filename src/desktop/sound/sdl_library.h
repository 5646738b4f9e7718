// SDL's library, loaded when the audio device is first opened rather than
// with the program: loading it and the libraries it links (X11, Wayland,
// DRM, PulseAudio, ALSA) takes some 13 ms, which would otherwise all come
// before main() and so before the first window. Only the calls the audio
// output makes are looked up. A program that links SDL itself gets the same
// library, already loaded.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace zelvora::desktop {

struct SdlLibrary {
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_WasInit) WasInit = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
    decltype(&::SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
};

// The library, loaded on the first call (safe from any thread), or null
// with the reason in `error` when it cannot be.
const SdlLibrary* sdlLibrary(std::string* error = nullptr);

}  // namespace zelvora::desktop

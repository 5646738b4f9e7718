// The sound module's entry points, looked up by name when the program loads
// it. The module and the program are built together, so C++ types pass
// between them as they are.
#pragma once

#include <filesystem>
#include <vector>

#include "desktop/sound/desktop_sound.h"

namespace zelvora::desktop {

inline constexpr const char* kSoundModuleFile = "zelvora-sound.so";

// Reaches the sound server and returns the module's choice of output.
using ChooseOutputEntry = void*();
inline constexpr const char* kChooseOutputEntry = "zelvora_sound_choose_output";
// Frees a choice that no output took.
using FreeChoiceEntry = void(void* choice);
inline constexpr const char* kFreeChoiceEntry = "zelvora_sound_free_choice";
// Makes the output from a choice, which it takes over.
using MakeOutputEntry = DesktopSound*(void* choice, const std::vector<std::filesystem::path>* searchFolders);
inline constexpr const char* kMakeOutputEntry = "zelvora_sound_make_output";

}  // namespace zelvora::desktop

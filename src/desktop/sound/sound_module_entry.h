// The entry points of the two sound modules, looked up by name when the
// program loads them. The modules and the program are built together, so C++
// types pass between them as they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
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

// The checks made before the windows appear: the cue files and whether the
// sound server has an output. Small, so that it loads quickly.
inline constexpr const char* kSoundCheckModuleFile = "zelvora-sound-check.so";

// Asks the sound server whether it has an output; sets `problem` when not.
using CheckServerEntry = void(std::optional<std::string>* problem);
inline constexpr const char* kCheckServerEntry = "zelvora_sound_check_server";
// Reads a cue file as the output will; sets `problem` when it cannot be played.
using CheckFileEntry = void(const std::filesystem::path* file, std::optional<std::string>* problem);
inline constexpr const char* kCheckFileEntry = "zelvora_sound_check_file";

}  // namespace zelvora::desktop

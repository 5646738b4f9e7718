// The entry points of zelvora-sound.so (see sound_module_entry.h).
#include "desktop/sound/sound_module_entry.h"

#include <type_traits>

#include "desktop/sound/qt_sound_output.h"

using zelvora::desktop::DesktopSound;
using zelvora::desktop::OutputChoice;
using zelvora::desktop::QtSoundOutput;

extern "C" {

__attribute__((visibility("default"))) void* zelvora_sound_choose_output() {
    // Allocated so that it crosses the module boundary as void*; zelvora_sound_free_choice frees
    // it, or zelvora_sound_make_output takes it over.
    return new OutputChoice(zelvora::desktop::chooseOutput());
}

__attribute__((visibility("default"))) void zelvora_sound_free_choice(void* choice) {
    delete static_cast<OutputChoice*>(choice);
}

__attribute__((visibility("default"))) DesktopSound* zelvora_sound_make_output(
    void* choice, const std::vector<std::filesystem::path>* searchFolders) {
    // The folders are copied; the caller keeps its vector.
    auto* output = new QtSoundOutput(*searchFolders);
    if (choice != nullptr) {
        // The choice's contents move into the output and the emptied holder is deleted right
        // after, so whoever passed it must not free it again.
        output->useOutputChoice(std::move(*static_cast<OutputChoice*>(choice)));
        delete static_cast<OutputChoice*>(choice);
    }
    return output;
}
}

// The program calls these through the types it knows them by.
static_assert(std::is_same_v<decltype(zelvora_sound_choose_output), zelvora::desktop::ChooseOutputEntry>);
static_assert(std::is_same_v<decltype(zelvora_sound_free_choice), zelvora::desktop::FreeChoiceEntry>);
static_assert(std::is_same_v<decltype(zelvora_sound_make_output), zelvora::desktop::MakeOutputEntry>);

// The entry points of zelvora-sound-check.so (see sound_module_entry.h).
#include <type_traits>
#include <utility>

#include "desktop/sound/server_probe.h"
#include "desktop/sound/sound_module_entry.h"
#include "desktop/sound/wav_file.h"

extern "C" {

// Waits up to the probe's default patience of five seconds.
__attribute__((visibility("default"))) void zelvora_sound_check_server(std::optional<std::string>* problem) {
    *problem = zelvora::desktop::soundServerProblem();
}

__attribute__((visibility("default"))) void zelvora_sound_check_file(const std::filesystem::path* file,
                                                                     std::optional<std::string>* problem) {
    // Only whether a sound was decoded matters here; the samples themselves are dropped.
    zelvora::desktop::WavLoadResult loaded = zelvora::desktop::loadWavFile(*file);
    if (loaded.sound) {
        // Cleared on success, so an optional the caller reuses does not keep an earlier file's
        // problem.
        problem->reset();
    } else {
        *problem = std::move(loaded.error);
    }
}
}

// The program calls these through the types it knows them by.
static_assert(std::is_same_v<decltype(zelvora_sound_check_server), zelvora::desktop::CheckServerEntry>);
static_assert(std::is_same_v<decltype(zelvora_sound_check_file), zelvora::desktop::CheckFileEntry>);

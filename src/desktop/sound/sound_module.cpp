#include "desktop/sound/sound_module.h"

#include <dlfcn.h>

#include <utility>

#include "desktop/sound/cue_path.h"
#include "desktop/sound/sound_module_entry.h"

namespace zelvora::desktop {
namespace {

// What the program hears when the module could not be loaded: every open
// fails with the reason, as it does without a sound server.
class UnavailableSound final : public DesktopSound {
public:
    UnavailableSound(std::vector<std::filesystem::path> searchFolders, std::string reason)
        : searchFolders_(std::move(searchFolders)), reason_(std::move(reason)) {}

    void chooseNow() override {}
    void openStream() override {}
    std::optional<std::string> open(Cue, const std::string& path) override {
        return cannotPlayMessage(locateCueFile(path, searchFolders_), "No sound device: " + reason_);
    }
    void play(Cue) override {}
    void stop(Cue) override {}
    void rewind(Cue) override {}

private:
    std::vector<std::filesystem::path> searchFolders_;
    std::string reason_;
};

template <typename Function>
Function* entry(void* handle, const char* name) {
    return reinterpret_cast<Function*>(dlsym(handle, name));
}

}  // namespace

std::shared_ptr<SoundModule> SoundModule::load(const std::filesystem::path& file) {
    std::shared_ptr<SoundModule> module(new SoundModule);
    // Kept for the life of the process: the sound output's code must outlive
    // every object the module made.
    module->handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle_ == nullptr) {
        // The loader's reason begins with the path, which the message names already.
        const char* loaderReason = dlerror();
        std::string reason = loaderReason != nullptr ? loaderReason : "";
        if (reason.rfind(file.string() + ": ", 0) == 0) reason.erase(0, file.string().size() + 2);
        module->error_ = "the sound module \"" + file.string() + "\" cannot be loaded (" +
                         (reason.empty() ? "no reason given" : reason) + ").";
        return module;
    }
    auto* choose = entry<ChooseOutputEntry>(module->handle_, kChooseOutputEntry);
    if (choose == nullptr || entry<MakeOutputEntry>(module->handle_, kMakeOutputEntry) == nullptr) {
        module->error_ = "the sound module \"" + file.string() + "\" is not this program's.";
        return module;
    }
    module->choice_ = choose();
    return module;
}

SoundModule::~SoundModule() {
    if (choice_ != nullptr) entry<FreeChoiceEntry>(handle_, kFreeChoiceEntry)(choice_);
}

std::unique_ptr<DesktopSound> SoundModule::makeOutput(std::vector<std::filesystem::path> searchFolders) {
    if (!error_.empty()) return std::make_unique<UnavailableSound>(std::move(searchFolders), error_);
    // The choice passes to the output; the module no longer holds it.
    void* choice = std::exchange(choice_, nullptr);
    return std::unique_ptr<DesktopSound>(entry<MakeOutputEntry>(handle_, kMakeOutputEntry)(choice, &searchFolders));
}

std::filesystem::path findSoundModule(const std::filesystem::path& programFolder) {
    const std::filesystem::path candidates[] = {
        programFolder / kSoundModuleFile,
        (programFolder / ZELVORA_MODULE_FROM_BINDIR / kSoundModuleFile).lexically_normal(),
        std::filesystem::path(ZELVORA_INSTALLED_MODULE_DIR) / kSoundModuleFile,
    };
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    // Named in the message about the failed load: where the install puts it.
    return candidates[1];
}

std::future<std::shared_ptr<SoundModule>> loadSoundModuleInBackground(const std::filesystem::path& file) {
    return std::async(std::launch::async, [file] { return SoundModule::load(file); });
}

}  // namespace zelvora::desktop

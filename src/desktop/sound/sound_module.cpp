/*
 * Opens the sound modules with dlopen and turns their entry points into the program's sound
 * objects. LoadedModule keeps the handle and one error text; requireEntries runs right after
 * construction so that error() also covers missing entry points, and each caller checks error()
 * before calling entry. SoundModule asks for the output choice once at load and either hands it to
 * makeOutput or frees it in its destructor. SoundCheck asks the server at load and keeps the
 * answer, which then decides every file check.
 */
#include "desktop/sound/sound_module.h"

#include <dlfcn.h>

#include <utility>

#include "desktop/sound/cue_path.h"
#include "desktop/sound/sound_module_entry.h"

namespace zelvora::desktop {
namespace {

// What the program hears when the output module could not be loaded: every
// open fails with the reason, as it does without a sound server.
class UnavailableSound final : public DesktopSound {
public:
    UnavailableSound(std::vector<std::filesystem::path> searchFolders, std::string reason)
        : searchFolders_(std::move(searchFolders)), reason_(std::move(reason)) {}

    void chooseNow() override {}
    void openStream() override {}
    // Names the file where the search finds it, with the load failure as the reason, as an open
    // without a sound server would.
    std::optional<std::string> open(Cue, const std::string& path) override {
        return cannotPlayMessage(locateCueFile(path, searchFolders_), "No sound device: " + reason_);
    }
    void play(Cue) override {}
    void stop(Cue) override {}
    void rewind(Cue) override {}
    void setMuted(bool) override {}

private:
    std::vector<std::filesystem::path> searchFolders_;
    std::string reason_;
};

}  // namespace

LoadedModule::LoadedModule(const std::filesystem::path& file) : file_(file) {
    // RTLD_NOW resolves every symbol at once, so a missing library dependency fails here rather
    // than at a later call; RTLD_LOCAL keeps the module's symbols out of other lookups.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) return;
    // The loader's reason begins with the path, which the message names already.
    const char* loaderReason = dlerror();
    std::string reason = loaderReason != nullptr ? loaderReason : "";
    // "/x/zelvora-sound.so: undefined symbol: f" becomes "undefined symbol: f"; the 2 skips the
    // colon and the space.
    if (reason.rfind(file.string() + ": ", 0) == 0) reason.erase(0, file.string().size() + 2);
    error_ = "the sound module \"" + file.string() + "\" cannot be loaded (" +
             (reason.empty() ? "no reason given" : reason) + ").";
}

void LoadedModule::requireEntries(std::initializer_list<const char*> names) {
    // A load failure keeps its own message; a missing entry is reported only for a module that
    // loaded.
    if (!error_.empty()) return;
    for (const char* name : names) {
        // lookUp gives null for an unloaded handle or an absent symbol; the first missing name
        // sets the error and ends the check.
        if (lookUp(name) == nullptr) {
            error_ = "the sound module \"" + file_.string() + "\" is not this program's.";
            return;
        }
    }
}

void* LoadedModule::lookUp(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

std::shared_ptr<SoundModule> SoundModule::load(const std::filesystem::path& file) {
    // Built with new, not make_shared, because the constructor is private.
    std::shared_ptr<SoundModule> module(new SoundModule(file));
    module->module_.requireEntries({kChooseOutputEntry, kFreeChoiceEntry, kMakeOutputEntry});
    if (module->module_.error().empty())
        module->choice_ = module->module_.entry<ChooseOutputEntry>(kChooseOutputEntry)();
    return module;
}

SoundModule::~SoundModule() {
    // Frees only a choice that no output took, since makeOutput nulls choice_ when it hands it on.
    if (choice_ != nullptr) module_.entry<FreeChoiceEntry>(kFreeChoiceEntry)(choice_);
}

std::unique_ptr<DesktopSound> SoundModule::makeOutput(std::vector<std::filesystem::path> searchFolders) {
    // A failed module still gives an output, one whose every open reports the reason, so the
    // caller gets an object either way.
    if (!module_.error().empty()) return std::make_unique<UnavailableSound>(std::move(searchFolders), module_.error());
    // The choice passes to the output; the module no longer holds it.
    void* choice = std::exchange(choice_, nullptr);
    return std::unique_ptr<DesktopSound>(module_.entry<MakeOutputEntry>(kMakeOutputEntry)(choice, &searchFolders));
}

std::shared_ptr<SoundCheck> SoundCheck::load(const std::filesystem::path& file) {
    std::shared_ptr<SoundCheck> check(new SoundCheck(file));
    check->module_.requireEntries({kCheckServerEntry, kCheckFileEntry});
    if (!check->module_.error().empty()) {
        // A check module that cannot be loaded counts as no sound device, so each file check below
        // reports it.
        check->problem_ = "No sound device: " + check->module_.error();
    } else {
        check->module_.entry<CheckServerEntry>(kCheckServerEntry)(&check->problem_);
    }
    return check;
}

std::optional<std::string> SoundCheck::checkFile(const std::filesystem::path& file) const {
    // With a problem for the whole server no file is read; every cue gets the same reason.
    if (problem_) return cannotPlayMessage(file, *problem_);
    std::optional<std::string> problem;
    module_.entry<CheckFileEntry>(kCheckFileEntry)(&file, &problem);
    return problem;
}

std::filesystem::path findSoundModule(const std::filesystem::path& programFolder, const char* fileName) {
    const std::filesystem::path candidates[] = {
        programFolder / fileName,
        (programFolder / ZELVORA_MODULE_FROM_BINDIR / fileName).lexically_normal(),
        std::filesystem::path(ZELVORA_INSTALLED_MODULE_DIR) / fileName,
    };
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // The error_code overload treats a candidate that cannot be examined as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    // Named in the message about the failed load: where the install puts it.
    return candidates[1];
}

std::future<std::shared_ptr<SoundModule>> loadSoundModuleInBackground(const std::filesystem::path& file) {
    // The path is captured by value, so the caller's may go before the load ends;
    // std::launch::async gives the load a thread of its own.
    return std::async(std::launch::async, [file] { return SoundModule::load(file); });
}

std::future<std::shared_ptr<SoundCheck>> loadSoundCheckInBackground(const std::filesystem::path& file) {
    return std::async(std::launch::async, [file] { return SoundCheck::load(file); });
}

}  // namespace zelvora::desktop

/*
 * Decodes each cue file as soon as it is opened, and keeps it until the SDL module's sound output
 * exists; then every waiting cue is handed to that output and the device begins to open. The
 * module is asked for once, by start or by the first play of an opened cue, and taken_ guards
 * that. A missing sound system, known at construction, or a module that cannot load makes each
 * later open return a message naming the file instead of decoding it. Mute and listener settings
 * are kept here and passed on when the output is made.
 */
#include "desktop/sdl/program_sound.h"

#include "desktop/sound/cue_path.h"
#include "desktop/sound/sound_presence.h"

namespace zelvora::desktop {
namespace {

std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }

}  // namespace

ProgramSound::ProgramSound(std::vector<std::filesystem::path> searchFolders, SdlModuleLoader& modules)
    : searchFolders_(std::move(searchFolders)), modules_(modules),
      absent_(missingSoundSystem(SoundPlaces::fromEnvironment())) {}

ProgramSound::~ProgramSound() = default;

std::optional<std::string> ProgramSound::open(Cue cue, const std::string& path) {
    const std::filesystem::path file = locateCueFile(path, searchFolders_);
    // absent_ is checked before problem_, so a machine with no sound system reports that rather
    // than a module failure.
    if (absent_) return cannotPlayMessage(file, *absent_);
    if (problem_) return cannotPlayMessage(file, *problem_);
    WavLoadResult loaded = loadWavFile(file);
    if (!loaded.sound) return loaded.error;
    // This first file is the one named to the unavailable listener if the module later fails to
    // load.
    if (firstFile_.empty()) firstFile_ = file;
    open_[index(cue)] = true;
    // Once the output exists, cues go straight to it; until then they wait in decoded_.
    if (output_)
        output_->load(cue, std::move(*loaded.sound), file);
    else
        decoded_[index(cue)] = Decoded{std::move(*loaded.sound), file};
    return std::nullopt;
}

void ProgramSound::start() {
    if (absent_) return;
    take(modules_.load());
}

void ProgramSound::take(SdlModule* module) {
    if (taken_) return;
    taken_ = true;
    if (module == nullptr) {
        problem_ = "No sound device: the program's sound module cannot be loaded (" + modules_.problem() + ").";
        // Told only if some cue was opened before; opens after this return the message themselves.
        if (unavailableListener_ && !firstFile_.empty()) unavailableListener_(cannotPlayMessage(firstFile_, *problem_));
        return;
    }
    output_ = module->makeSound();
    // Settings made before the module arrived are handed on to the new output.
    output_->setLossListener(lossListener_);
    output_->setUnavailableListener(unavailableListener_);
    output_->setMuted(muted_);
    for (std::size_t cue = 0; cue < decoded_.size(); ++cue) {
        if (!decoded_[cue]) continue;
        output_->load(static_cast<Cue>(cue), std::move(decoded_[cue]->sound), decoded_[cue]->file);
        decoded_[cue].reset();
    }
    // The device is opened only after every waiting cue has been loaded into the output.
    output_->openDevice();
}

void ProgramSound::play(Cue cue) {
    // Cues never opened, or whose open failed, are ignored, so they never cause the module to be
    // loaded.
    if (!open_[index(cue)]) return;
    // Played before the module was there: it is waited for.
    if (!taken_) take(modules_.load());
    if (output_) output_->play(cue);
}

void ProgramSound::stop(Cue cue) {
    if (output_) output_->stop(cue);
}

void ProgramSound::rewind(Cue cue) {
    if (output_) output_->rewind(cue);
}

void ProgramSound::setMuted(bool muted) {
    muted_ = muted;
    if (output_) output_->setMuted(muted);
}

void ProgramSound::setLossListener(Listener listener) {
    lossListener_ = std::move(listener);
    if (output_) output_->setLossListener(lossListener_);
}

void ProgramSound::setUnavailableListener(Listener listener) {
    unavailableListener_ = std::move(listener);
    if (output_) output_->setUnavailableListener(unavailableListener_);
}

}  // namespace zelvora::desktop

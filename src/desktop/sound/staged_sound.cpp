/*
 * Stages the program's sound. Each cue's file is checked against a check module when the cue is
 * opened, and the path of each cue that passes is kept. openStream loads the output module on a
 * thread of its own, then queues takeOutput back to arrival_'s thread. takeOutput builds the real
 * output, gives it the mute state and every kept cue, and opens its stream. Until the output
 * exists, stop and rewind do nothing, and play makes the load finish.
 */
#include "desktop/sound/staged_sound.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "desktop/sound/cue_path.h"

namespace zelvora::desktop {
namespace {
std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }
}  // namespace

StagedSound::StagedSound(std::future<std::shared_ptr<SoundCheck>> check, std::filesystem::path checkModule,
                         std::filesystem::path outputModule, std::vector<std::filesystem::path> searchFolders)
    : checking_(std::move(check)), checkModule_(std::move(checkModule)), outputModule_(std::move(outputModule)),
      searchFolders_(std::move(searchFolders)) {}

StagedSound::~StagedSound() = default;

void StagedSound::chooseNow() {
    // The check comes from the future passed in while that is valid; otherwise it is loaded from
    // checkModule_ now. Once set it is kept, so later calls return at once.
    if (!check_) check_ = checking_.valid() ? checking_.get() : SoundCheck::load(checkModule_);
}

std::optional<std::string> StagedSound::open(Cue cue, const std::string& path) {
    chooseNow();
    // The path is kept only when the check finds no problem; a refused cue keeps whatever path it
    // held before.
    if (std::optional<std::string> problem = check_->checkFile(locateCueFile(path, searchFolders_))) return problem;
    opened_[index(cue)] = path;
    return std::nullopt;
}

void StagedSound::openStream() {
    chooseNow();
    if (loading_.valid() || output_ || check_->problem()) return;
    // With no cue opened there is nothing to sound, so no output is loaded at all.
    if (std::none_of(opened_.begin(), opened_.end(), [](const auto& path) { return path.has_value(); })) return;
    loading_ = std::async(std::launch::async, [this] {
        std::shared_ptr<SoundModule> module = SoundModule::load(outputModule_);
        // takeOutput is queued rather than called here, so the output is built on arrival_'s
        // thread and not on the loading thread.
        QMetaObject::invokeMethod(
            &arrival_, [this] { takeOutput(); }, Qt::QueuedConnection);
        return module;
    });
}

void StagedSound::takeOutput() {
    // Either the queued call or play gets here first and takes the output; get() waits for the
    // load and invalidates loading_, so the later call returns here.
    if (output_ || !loading_.valid()) return;
    output_ = loading_.get()->makeOutput(searchFolders_);
    output_->setMuted(muted_);
    // The files were read once already; a failure now is the output's own
    // (or a file changed since), and there is no box left to show it in.
    for (std::size_t cue = 0; cue < opened_.size(); ++cue) {
        if (!opened_[cue]) continue;
        if (const std::optional<std::string> problem = output_->open(static_cast<Cue>(cue), *opened_[cue]))
            std::cerr << "zelvora: " << *problem << " The program goes on without this sound." << std::endl;
    }
    output_->openStream();
}

void StagedSound::play(Cue cue) {
    if (!opened_[index(cue)]) return;
    if (!output_) {
        openStream();
        // Waits for the load just started or already under way, so the first play sounds as soon
        // as the output exists.
        takeOutput();
    }
    if (output_) output_->play(cue);
}

// A cue never played has nothing to stop and is at its start.
void StagedSound::stop(Cue cue) {
    if (output_) output_->stop(cue);
}

void StagedSound::rewind(Cue cue) {
    if (output_) output_->rewind(cue);
}

void StagedSound::setMuted(bool muted) {
    muted_ = muted;
    if (output_) output_->setMuted(muted);
}

}  // namespace zelvora::desktop

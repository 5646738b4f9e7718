/*
 * Wraps the four SoundOutput players with names for cues and operations, and with a listener that
 * hears each requested operation. Every operation is first reported through note and then passed
 * to the output only when openAll has marked that cue open. A player that failed to open therefore
 * stays silent, while its requests are still seen by the listener.
 */
#include "core/sound/cues.h"

#include <array>
#include <stdexcept>

namespace zelvora {

namespace {
constexpr std::array<std::string_view, kCueCount> kCueNames{"Start", "Danger", "Miss", "Bar"};
constexpr std::array<std::string_view, 4> kOpNames{"Open", "Play", "Stop", "Rewind"};
// Relative to the working directory, in the form the device names them, handed unchanged to
// SoundOutput::open.
constexpr std::array<const char*, kCueCount> kFiles{".\\SOUND\\START.WAV", ".\\SOUND\\DANGER.WAV", ".\\SOUND\\MISS.WAV",
                                                    ".\\SOUND\\BAR.WAV"};
constexpr std::array<Cue, kCueCount> kAllCues{Cue::Start, Cue::Danger, Cue::Miss, Cue::Bar};
}  // namespace

std::string_view cueName(Cue cue) { return kCueNames[static_cast<size_t>(cue)]; }
std::string_view cueOpName(CueOp op) { return kOpNames[static_cast<size_t>(op)]; }
const char* cueFileName(Cue cue) { return kFiles[static_cast<size_t>(cue)]; }

std::optional<Cue> cueByName(std::string_view name) {
    for (Cue cue : kAllCues)
        if (cueName(cue) == name) return cue;
    return std::nullopt;
}

std::optional<CueOp> cueOpByName(std::string_view name) {
    for (size_t i = 0; i < kOpNames.size(); ++i)
        if (kOpNames[i] == name) return static_cast<CueOp>(i);
    return std::nullopt;
}

void CuePlayers::openAll() {
    for (Cue cue : kAllCues) {
        note(CueOp::Open, cue);
        // open returns text only on failure, and an empty text becomes "Unknown error code"; cues
        // opened before the failure stay open, while the failing cue and the ones after it stay
        // closed.
        if (auto error = output_.open(cue, cueFileName(cue)))
            throw std::runtime_error(error->empty() ? std::string("Unknown error code") : *error);
        open_[static_cast<size_t>(cue)] = true;
    }
}

void CuePlayers::Play(Cue cue) {
    note(CueOp::Play, cue);
    if (isOpen(cue)) output_.play(cue);
}

void CuePlayers::Stop(Cue cue) {
    note(CueOp::Stop, cue);
    if (isOpen(cue)) output_.stop(cue);
}

void CuePlayers::Rewind(Cue cue) {
    note(CueOp::Rewind, cue);
    if (isOpen(cue)) output_.rewind(cue);
}

void CuePlayers::BloccaMPlayers() {
    // Every cue is stopped before any is rewound, so the listener sees four Stop requests and then
    // four Rewind requests.
    for (Cue cue : kAllCues) Stop(cue);
    for (Cue cue : kAllCues) Rewind(cue);
}

}  // namespace zelvora

// The four sound players of the device and the operations on them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/ports.h"

namespace zelvora {

enum class CueOp { Open, Play, Stop, Rewind };

std::string_view cueName(Cue cue);     // "Start"
std::string_view cueOpName(CueOp op);  // "Play"
std::optional<Cue> cueByName(std::string_view name);
std::optional<CueOp> cueOpByName(std::string_view name);
const char* cueFileName(Cue cue);  // ".\SOUND\START.WAV"

class CuePlayers {
public:
    using Listener = std::function<void(CueOp, Cue)>;

    explicit CuePlayers(SoundOutput& output) : output_(output) {}

    // Every requested operation, also on a player that failed to open.
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Opens the players in the order Start, Danger, Miss, Bar; the first
    // failure ends the sequence and is thrown as std::runtime_error with its text.
    void openAll();

    // A player that is not open ignores every operation.
    void Play(Cue cue);
    void Stop(Cue cue);
    void Rewind(Cue cue);
    bool isOpen(Cue cue) const { return open_[static_cast<size_t>(cue)]; }

    // Every cue silent and back at its start.
    void BloccaMPlayers();

private:
    void note(CueOp op, Cue cue) {
        if (listener_) listener_(op, cue);
    }
    SoundOutput& output_;
    Listener listener_;
    std::array<bool, kCueCount> open_{};
};

}  // namespace zelvora

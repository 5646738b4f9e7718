// Four players on a virtual clock: positions in milliseconds, with the same
// Play, Stop and Rewind meaning as the real players. Used where no audio
// device is wanted (the scenario runner, the tests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/platform/ports.h"

namespace zelvora::scenario {

class SimulatedSound final : public SoundOutput {
public:
    using Clock = std::function<std::int64_t()>;

    explicit SimulatedSound(Clock now) : now_(std::move(now)) {}

    void setLength(Cue cue, std::int64_t milliseconds) { at(cue).length = milliseconds; }
    // Opening fails for every cue, as with the sound folder missing.
    void setMissingFolder(bool missing) { missingFolder_ = missing; }

    std::optional<std::string> open(Cue cue, const std::string& path) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;

    bool isSounding(Cue cue) const;
    std::int64_t position(Cue cue) const;

private:
    struct Player {
        std::int64_t length = 500;
        std::int64_t position = 0;  // while not playing
        bool playing = false;
        std::int64_t playedFrom = 0;  // position at the last start
        std::int64_t startedAt = 0;   // virtual time of the last start
    };
    Player& at(Cue cue) { return players_[static_cast<size_t>(cue)]; }
    const Player& at(Cue cue) const { return players_[static_cast<size_t>(cue)]; }

    Clock now_;
    bool missingFolder_ = false;
    std::array<Player, kCueCount> players_{};
};

// Opens every cue and plays nothing: for a game run where no one hears it.
class SilentOutput final : public SoundOutput {
public:
    std::optional<std::string> open(Cue, const std::string&) override { return std::nullopt; }
    void play(Cue) override {}
    void stop(Cue) override {}
    void rewind(Cue) override {}
};

}  // namespace zelvora::scenario

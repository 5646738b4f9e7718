// The folder of kept replays: one file a game, named by its date, game and
// score (2026-12-17_16-20-31_A_120.scenario), written whole or not at all.
// The folder is bounded: the best games of each kind and the latest games
// stay, the rest go. Only files named as replays are ever touched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/replay_recorder.h"
#include "replay/replay_script.h"

namespace zelvora::replay {

inline constexpr int kBestKeptPerGame = 10;
inline constexpr int kLatestKept = 20;
// A game shorter than this that scored nothing is not kept.
inline constexpr std::int64_t kShortestKeptMs = 10'000;
// The most of a file's start read for its header.
inline constexpr std::size_t kHeaderBytes = 4096;

struct ReplayEntry {
    std::filesystem::path path;
    std::string date;  // 2026-12-17 16:20:31 (UTC)
    char game = 'A';
    std::int32_t score = 0;
    std::int64_t lengthMs = -1;  // from the header; -1 when it does not say
};

// The file name a replay is kept under (without a suffix for a name taken).
std::string replayFileName(const Replay& replay);
// What a kept replay's name says; nothing for a file not named as a replay.
std::optional<ReplayEntry> entryFromName(const std::filesystem::path& path);
// The length its header gives, reading no more than kHeaderBytes of it.
std::int64_t headerLength(const std::filesystem::path& path);
// Whether a finished game is kept: one that scored, or lasted kShortestKeptMs.
bool worthKeeping(const Replay& replay);

// The user's home: $HOME when absolute, else the password database's.
std::optional<std::filesystem::path> homeFolder();
// The folder: $XDG_DATA_HOME/zelvora/replays, or ~/.local/share/zelvora/replays;
// empty when the user has no home.
std::filesystem::path replayFolder();

class ReplayCatalogue {
public:
    explicit ReplayCatalogue(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // Writes the replay whole or not at all: a temporary file of this writer's
    // own, flushed, then linked under the replay's name, or under name-2,
    // name-3 ... when another game of the same second holds it (also one of
    // another program). The error, naming the folder, when it fails.
    std::optional<std::string> write(const Replay& replay, std::filesystem::path* keptAs = nullptr) const;
    // Writes, then prunes the folder.
    std::optional<std::string> keep(const Replay& replay, std::filesystem::path* keptAs = nullptr);
    // The replays kept, newest first, with their lengths.
    std::vector<ReplayEntry> list() const;
    // Removes all but the best and the latest.
    void prune() const;

private:
    std::filesystem::path folder_;
};

// What verification confirms of a replay: the device ran it and every check
// held; the game is that of its last GAME press, the score the device's at
// its end, the length from that press to the end.
struct ConfirmedGame {
    bool confirmed = false;
    std::string problem;  // why not, when not confirmed
    char game = 'A';
    std::int32_t score = 0;
    std::int64_t lengthMs = 0;
};

// Whether a GAME button is pressed in it: a replay without one shows no game.
bool playsAGame(const ReplayScript& script);

// Reads the file (refused above kLargestReplayBytes, unread), verifies and runs it.
ConfirmedGame confirmReplayFile(const std::filesystem::path& path);
ConfirmedGame confirmReplayText(const std::string& name, const std::string& text);

// Which of `entries` the bounds keep: the kBestKeptPerGame best of each game
// and the kLatestKept newest.
std::vector<bool> keptByBounds(const std::vector<ReplayEntry>& entries);

}  // namespace zelvora::replay

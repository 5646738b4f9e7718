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

namespace zelvora::replay {

inline constexpr int kBestKeptPerGame = 10;
inline constexpr int kLatestKept = 20;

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
// The length its header gives, reading no more than the header.
std::int64_t headerLength(const std::filesystem::path& path);

// The folder: $XDG_DATA_HOME/zelvora/replays, or ~/.local/share/zelvora/replays.
std::filesystem::path replayFolder();

class ReplayCatalogue {
public:
    explicit ReplayCatalogue(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // Writes the replay atomically (a temporary file, flushed, then renamed),
    // then prunes the folder. The error, naming the file, when it fails.
    std::optional<std::string> keep(const Replay& replay, std::filesystem::path* keptAs = nullptr);
    // The replays kept, newest first, with their lengths.
    std::vector<ReplayEntry> list() const;
    // Removes all but the best and the latest.
    void prune() const;

private:
    std::filesystem::path folder_;
};

// Which of `entries` the bounds keep: the kBestKeptPerGame best of each game
// and the kLatestKept newest.
std::vector<bool> keptByBounds(const std::vector<ReplayEntry>& entries);

}  // namespace zelvora::replay

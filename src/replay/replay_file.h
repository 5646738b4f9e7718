// Reading a replay file as the runner reads scenario files: regular files
// only, opened without blocking (a pipe with no writer cannot hang the
// program), and no larger than the runner takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zelvora::replay {

// Far above a day's game (an hour of Game B is about 150 KB), and small
// enough that checking and playing one stays within a few hundred MB.
inline constexpr std::size_t kLargestReplayBytes = 4u << 20;

struct ReplayFileText {
    std::string text;
    std::optional<std::string> error;  // why the file cannot be read
};

ReplayFileText readReplayFile(const std::string& path);

}  // namespace zelvora::replay

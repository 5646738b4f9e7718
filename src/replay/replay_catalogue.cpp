#include "replay/replay_catalogue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>

#include "core/text/ascii_text.h"

namespace zelvora::replay {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".scenario";

bool digits(const std::string& text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string systemError(const std::string& what, const fs::path& path, int error) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(error);
}

// Writes `text` to `target` through a temporary file beside it, so that the
// target is either absent or whole.
std::optional<std::string> writeAtomically(const fs::path& target, const std::string& text) {
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".part");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return systemError("write", temporary, errno);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return systemError("write", temporary, error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemError("write", temporary, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemError("keep", target, error);
    }
    return std::nullopt;
}

}  // namespace

std::string replayFileName(const Replay& replay) {
    // 2026-12-17T16:20:31Z -> 2026-12-17_16-20-31
    std::string date = replay.dateUtc.substr(0, 19);
    for (char& c : date) {
        if (c == 'T') c = '_';
        if (c == ':') c = '-';
    }
    return date + "_" + replay.game + "_" + std::to_string(replay.score) + kSuffix;
}

std::optional<ReplayEntry> entryFromName(const fs::path& path) {
    const std::string name = path.filename().string();
    // YYYY-MM-DD_HH-MM-SS_G_SCORE[-N].scenario
    if (name.size() < 24 || !name.ends_with(kSuffix)) return std::nullopt;
    if (!digits(name, 0, 4) || name[4] != '-' || !digits(name, 5, 2) || name[7] != '-' || !digits(name, 8, 2) ||
        name[10] != '_' || !digits(name, 11, 2) || name[13] != '-' || !digits(name, 14, 2) || name[16] != '-' ||
        !digits(name, 17, 2) || name[19] != '_' || (name[20] != 'A' && name[20] != 'B') || name[21] != '_')
        return std::nullopt;
    std::string score = name.substr(22, name.size() - 22 - std::strlen(kSuffix));
    if (const auto dash = score.find('-'); dash != std::string::npos) {
        if (!text::readDecimal<int>(score.substr(dash + 1))) return std::nullopt;
        score.resize(dash);
    }
    const auto value = text::readDecimal<std::int32_t>(score);
    if (!value) return std::nullopt;
    ReplayEntry entry;
    entry.path = path;
    entry.date = name.substr(0, 10) + " " + name.substr(11, 2) + ":" + name.substr(14, 2) + ":" + name.substr(17, 2);
    entry.game = name[20];
    entry.score = *value;
    return entry;
}

std::int64_t headerLength(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    // The header is the comment block at the top; it is short.
    for (int i = 0; i < 16 && std::getline(in, line) && line.starts_with("#"); ++i) {
        if (!line.starts_with("# length ")) continue;
        const std::string value = line.substr(9);
        const auto dot = value.find('.');
        const auto space = value.find(' ');
        if (dot == std::string::npos || space == std::string::npos || space < dot) return -1;
        const auto whole = text::readDecimal<std::int64_t>(value.substr(0, dot));
        const auto part = text::readDecimal<std::int64_t>(value.substr(dot + 1, space - dot - 1));
        if (!whole || !part) return -1;
        return *whole * 1000 + *part;
    }
    return -1;
}

fs::path replayFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return fs::path(dataHome) / "zelvora" / "replays";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "zelvora" / "replays";
}

std::vector<bool> keptByBounds(const std::vector<ReplayEntry>& entries) {
    std::vector<bool> kept(entries.size(), false);
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Newest first: the names' dates sort as text; a later file of the same second comes later.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (entries[a].date != entries[b].date) return entries[a].date > entries[b].date;
        return entries[a].path.filename() > entries[b].path.filename();
    });
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(kLatestKept); ++i) kept[order[i]] = true;
    for (const char game : {'A', 'B'}) {
        std::vector<std::size_t> ofGame;
        for (std::size_t i : order)
            if (entries[i].game == game) ofGame.push_back(i);
        // The best first; between equal scores, the newer.
        std::stable_sort(ofGame.begin(), ofGame.end(),
                         [&](std::size_t a, std::size_t b) { return entries[a].score > entries[b].score; });
        for (std::size_t i = 0; i < ofGame.size() && i < static_cast<std::size_t>(kBestKeptPerGame); ++i)
            kept[ofGame[i]] = true;
    }
    return kept;
}

std::vector<ReplayEntry> ReplayCatalogue::list() const {
    std::vector<ReplayEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        if (auto entry = entryFromName(it->path())) entries.push_back(std::move(*entry));
    }
    std::sort(entries.begin(), entries.end(), [](const ReplayEntry& a, const ReplayEntry& b) {
        if (a.date != b.date) return a.date > b.date;
        return a.path.filename() > b.path.filename();
    });
    for (ReplayEntry& entry : entries) entry.lengthMs = headerLength(entry.path);
    return entries;
}

void ReplayCatalogue::prune() const {
    std::vector<ReplayEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (auto entry = entryFromName(it->path()); entry && it->is_regular_file(error))
            entries.push_back(std::move(*entry));
    const std::vector<bool> kept = keptByBounds(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!kept[i]) fs::remove(entries[i].path, error);
}

std::optional<std::string> ReplayCatalogue::keep(const Replay& replay, fs::path* keptAs) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) return "cannot make the folder " + folder_.string() + ": " + error.message();
    const std::string name = replayFileName(replay);
    fs::path target = folder_ / name;
    // Two games ended within one second are both kept.
    for (int n = 2; fs::exists(target, error) && n < 1000; ++n)
        target = folder_ / (name.substr(0, name.size() - std::strlen(kSuffix)) + "-" + std::to_string(n) + kSuffix);
    if (auto failure = writeAtomically(target, replay.text)) return failure;
    if (keptAs) *keptAs = target;
    prune();
    return std::nullopt;
}

}  // namespace zelvora::replay

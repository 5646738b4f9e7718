/*
 * Names, finds, writes, prunes and confirms game replays kept as ".scenario" files in a per-user
 * folder. Each file name encodes the date, the game and the score, and entryFromName reads those
 * back, so listing and pruning never have to open the files. A new replay is written to a private
 * temporary file, synced to disk and then hard-linked under the first free name, so a kept file is
 * either whole or absent. keep writes and then prunes to the newest and best bounds.
 * confirmReplayText reruns a replay's script to its end to learn the game, the score and the
 * played length.
 */
#include "replay/replay_catalogue.h"
#include "scenario/simulated_sound.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>

#include "core/text/ascii_text.h"
#include "replay/replay_check.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "scenario/script.h"

namespace zelvora::replay {

namespace fs = std::filesystem;

namespace {

// linkUnderFreeName removes this many characters from the end of the name, so every name it gets
// must end with this suffix.
constexpr const char* kSuffix = ".scenario";

bool digits(const std::string& text, std::size_t from, std::size_t count) {
    // The range is checked before indexing, so a name too short for the field simply fails the
    // check.
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string systemError(const std::string& what, const fs::path& path, int error) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(error);
}

// A name for a temporary file that no other writer in this or another
// program picks: the process and a random number (O_EXCL settles the rest).
std::string temporaryName(const std::string& target) {
    std::random_device random;
    // The leading dot keeps the file hidden. The ".part" ending does not match kSuffix, so
    // entryFromName never lists a half-written file.
    return "." + target + "." + std::to_string(::getpid()) + "-" + std::to_string(random()) + ".part";
}

// Writes `text` to a new temporary file of its own in `folder` and returns
// its path. Errors name the folder: the temporary file is no name the user
// knows.
std::optional<std::string> writeTemporary(const fs::path& folder, const std::string& name, const std::string& text,
                                          fs::path& temporary) {
    int fd = -1;
    // Only a name clash is retried, at most 100 times. Any other error from open ends the write at
    // once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / temporaryName(name);
        // O_EXCL together with O_NOFOLLOW means an existing file, or a symbolic link at the name,
        // is never opened.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) return systemError("write in the folder", folder, errno);
    }
    if (fd < 0) return systemError("write in the folder", folder, EEXIST);
    std::size_t written = 0;
    // write may store fewer bytes than asked, or be interrupted, so the loop continues from the
    // byte it reached.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return systemError("write in the folder", folder, error);
        }
        written += static_cast<std::size_t>(n);
    }
    // The content is synced before any lasting name points at it, so a crash cannot leave a kept
    // name with missing data.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return systemError("write in the folder", folder, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemError("write in the folder", folder, error);
    }
    return std::nullopt;
}

// The temporary file takes the first free name of `name`, `name-2`, ...:
// a hard link never replaces a file, so two writers cannot take one name.
std::optional<std::string> linkUnderFreeName(const fs::path& folder, const std::string& name, const fs::path& temporary,
                                             fs::path& kept) {
    // With the name "d_A_120.scenario", the stem is "d_A_120" and the second try is
    // "d_A_120-2.scenario".
    const std::string stem = name.substr(0, name.size() - std::strlen(kSuffix));
    for (int n = 1; n < 10000; ++n) {
        kept = folder / (n == 1 ? name : stem + "-" + std::to_string(n) + kSuffix);
        // link fails with EEXIST rather than replace a file, so the check and the taking of the
        // name happen as one step.
        if (::link(temporary.c_str(), kept.c_str()) == 0) return std::nullopt;
        if (errno != EEXIST) return systemError("keep a replay in the folder", folder, errno);
    }
    return systemError("keep a replay in the folder", folder, EEXIST);
}

// Writes `text` under `name` or, when taken, a free name beside it; the kept
// file is either absent or whole.
std::optional<std::string> writeUnique(const fs::path& folder, const std::string& name, const std::string& text,
                                       fs::path& kept) {
    fs::path temporary;
    if (auto failure = writeTemporary(folder, name, text, temporary)) return failure;
    auto failure = linkUnderFreeName(folder, name, temporary, kept);
    ::unlink(temporary.c_str());
    if (!failure) {
        // The new name is made lasting too.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Syncing the folder is best effort, and its failure does not fail the write.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return failure;
}

}  // namespace

std::string replayFileName(const Replay& replay) {
    // 2026-12-17T16:20:31Z -> 2026-12-17_16-20-31
    std::string date = replay.dateUtc.substr(0, 19);
    for (char& c : date) {
        if (c == 'T') c = '_';
        if (c == ':') c = '-';
    }
    // The result has the layout that entryFromName reads back, with the score in decimal.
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
    // The score field may carry "-N" from linkUnderFreeName. For example, "120-2" gives 120 once N
    // has been checked as a decimal.
    std::string score = name.substr(22, name.size() - 22 - std::strlen(kSuffix));
    if (const auto dash = score.find('-'); dash != std::string::npos) {
        if (!text::readDecimal<int>(score.substr(dash + 1))) return std::nullopt;
        score.resize(dash);
    }
    const auto value = text::readDecimal<std::int32_t>(score);
    if (!value) return std::nullopt;
    ReplayEntry entry;
    entry.path = path;
    // The date becomes "YYYY-MM-DD HH:MM:SS", which sorts as text in time order. list and
    // keptByBounds depend on that.
    entry.date = name.substr(0, 10) + " " + name.substr(11, 2) + ":" + name.substr(14, 2) + ":" + name.substr(17, 2);
    entry.game = name[20];
    entry.score = *value;
    return entry;
}

// Returns the replay length in milliseconds from the "# length" line of the header, or -1 when it
// cannot be found. Only the first kHeaderBytes are read, in one read, and a file that is not
// regular is never read.
std::int64_t headerLength(const fs::path& path) {
    // The header is the comment block at the top; it is short, and no more is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat status {};
    std::string head(kHeaderBytes, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        do got = ::read(fd, head.data(), head.size());
        while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    if (got <= 0) return -1;
    head.resize(static_cast<std::size_t>(got));
    std::size_t from = 0;
    // Only complete lines within the bytes read are looked at, and the first line that does not
    // start with '#' ends the header.
    for (std::size_t end; (end = head.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = head.substr(from, end - from);
        if (!line.starts_with("#")) break;
        if (!line.starts_with("# length ")) continue;
        const std::string value = line.substr(9);
        const auto dot = value.find('.');
        const auto space = value.find(' ');
        if (dot == std::string::npos || space == std::string::npos || space < dot) return -1;
        const auto whole = text::readDecimal<std::int64_t>(value.substr(0, dot));
        const auto part = text::readDecimal<std::int64_t>(value.substr(dot + 1, space - dot - 1));
        if (!whole || !part) return -1;
        // For "# length 12.345 s", whole is 12 and part is 345, which gives 12345.
        return *whole * 1000 + *part;
    }
    return -1;
}

std::optional<fs::path> homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home);
    // No usable HOME (a service, `env -i`): the password database knows the user's home.
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to report, and 16384 bytes is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return fs::path(found->pw_dir);
    return std::nullopt;
}

fs::path replayFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // As in the XDG base directory rules, a relative XDG_DATA_HOME is ignored.
    if (dataHome && *dataHome == '/') return fs::path(dataHome) / "zelvora" / "replays";
    const auto home = homeFolder();
    // Never a shared folder: without a home there is no folder, and keeping fails, told.
    if (!home) return {};
    return *home / ".local" / "share" / "zelvora" / "replays";
}

// A replay with no score is still kept when it lasted at least kShortestKeptMs.
bool worthKeeping(const Replay& replay) { return replay.score > 0 || replay.lengthMs >= kShortestKeptMs; }

// Marks for keeping the union of the kLatestKept newest entries and the kBestKeptPerGame best of
// each game. An old high score therefore survives even when it falls outside the newest ones. The
// result is parallel to entries.
std::vector<bool> keptByBounds(const std::vector<ReplayEntry>& entries) {
    std::vector<bool> kept(entries.size(), false);
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Newest first: the names' dates sort as text; a later file of the same second comes later.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (entries[a].date != entries[b].date) return entries[a].date > entries[b].date;
        // The filename breaks ties within one second, so the order does not depend on the order in
        // which the folder was read.
        return entries[a].path.filename() > entries[b].path.filename();
    });
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(kLatestKept); ++i) kept[order[i]] = true;
    for (const char game : {'A', 'B'}) {
        std::vector<std::size_t> ofGame;
        // ofGame is filled in newest-first order, which is why the stable sort below puts the
        // newer entry first among equal scores.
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
    // The error_code form never throws. An unreadable folder yields an empty list, and a failure
    // while reading stops the listing.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        if (auto entry = entryFromName(it->path())) entries.push_back(std::move(*entry));
    }
    std::sort(entries.begin(), entries.end(), [](const ReplayEntry& a, const ReplayEntry& b) {
        if (a.date != b.date) return a.date > b.date;
        return a.path.filename() > b.path.filename();
    });
    // lengthMs is -1 for a file whose header gives no length.
    for (ReplayEntry& entry : entries) entry.lengthMs = headerLength(entry.path);
    return entries;
}

// Only files whose names entryFromName accepts are ever considered, so other files in the folder
// are never removed. Removal errors are ignored.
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

std::optional<std::string> ReplayCatalogue::write(const Replay& replay, fs::path* keptAs) const {
    // replayFolder returns an empty path when no home folder was found.
    if (folder_.empty()) return "cannot keep replays: the user has no home folder (HOME is not set)";
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) return "cannot make the folder " + folder_.string() + ": " + error.message();
    fs::path kept;
    if (auto failure = writeUnique(folder_, replayFileName(replay), replay.text, kept)) return failure;
    if (keptAs) *keptAs = kept;
    return std::nullopt;
}

std::optional<std::string> ReplayCatalogue::keep(const Replay& replay, fs::path* keptAs) {
    if (auto failure = write(replay, keptAs)) return failure;
    // The new file is already in the folder when pruning runs, so it counts toward the bounds like
    // any other.
    prune();
    return std::nullopt;
}

namespace {

// The control a `down` step presses, with the button it presses it with.
bool isGamePress(const scenario::Script& script, const scenario::Step& step) {
    if (step.op != scenario::Op::Down) return false;
    // A nonzero extra means value is an index into script.args, and otherwise value is the control
    // itself.
    const bool placed = step.extra != 0;
    const auto control =
        static_cast<ControlId>(placed ? script.args[step.value] : static_cast<std::int32_t>(step.value));
    return control == ControlId::Puls_GameA || control == ControlId::Puls_GameB;
}

ControlId pressedControl(const scenario::Script& script, const scenario::Step& step) {
    const bool placed = step.extra != 0;
    return static_cast<ControlId>(placed ? script.args[step.value] : static_cast<std::int32_t>(step.value));
}

}  // namespace

bool playsAGame(const scenario::Script& script) {
    return std::any_of(script.steps.begin(), script.steps.end(),
                       [&](const scenario::Step& step) { return isGamePress(script, step); });
}

// The text must first pass verifyReplay. The waits before the last Game A or Game B press give the
// time the game started, a full rerun gives the final score, and the length counts only from that
// press. For example, a press after 1200 ms of waits in a run 61200 ms long gives lengthMs 60000.
ConfirmedGame confirmReplayText(const std::string& name, const std::string& text) {
    ConfirmedGame result;
    VerifiedReplay verified = verifyReplay(name, text);
    if (!verified.verdict.reproduces) {
        result.problem = verified.verdict.firstFailure;
        return result;
    }
    const scenario::Script& script = *verified.script;
    std::int64_t time = 0;
    std::optional<std::int64_t> pressedAt;
    for (const scenario::Step& step : script.steps) {
        if (step.op == scenario::Op::Wait) time += scenario::waitOf(step);
        if (isGamePress(script, step)) {
            pressedAt = time;
            // A later game press replaces an earlier one, so the last game started is the one
            // reported.
            result.game = pressedControl(script, step) == ControlId::Puls_GameA ? 'A' : 'B';
        }
    }
    if (!pressedAt) {
        result.problem = "no game is played in it";
        return result;
    }
    // The rerun plays no sound, and only its final state is wanted.
    scenario::SilentOutput silence;
    // The script is moved into the run, and the loop above is done with it by this point.
    ReplayRun run(std::move(verified.script), silence);
    run.runTo(run.length());
    result.score = run.device().state().Score;
    result.lengthMs = run.length() - *pressedAt;
    result.confirmed = true;
    return result;
}

ConfirmedGame confirmReplayFile(const fs::path& path) {
    const ReplayFileText file = readReplayFile(path.string());
    // A file that cannot be read is reported through problem, with confirmed left as it was
    // default-made.
    if (file.error) {
        ConfirmedGame result;
        result.problem = *file.error;
        return result;
    }
    return confirmReplayText(path.string(), file.text);
}

}  // namespace zelvora::replay

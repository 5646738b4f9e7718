// The replay folder: names that carry date, game and score, whole files only,
// and the bounds that keep the best and the latest games.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "recorded_device.h"
#include "replay/replay_catalogue.h"
#include "scenario/pilot.h"

namespace zelvora::replay {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder in the temporary directory, named by process id and test name, so runs
// and tests never share one. The folder is removed before and after the test.
class ReplayFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zelvora-replays-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only leftovers are removed here. The folder is not made again, so the catalogue must
        // create it when it keeps a replay.
        fs::remove_all(folder);
    }
    void TearDown() override {
        // The error-code overload keeps TearDown from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // This builds a replay with a fixed length, a UTC time of day set by minute and second, and a
    // minimal text.
    static Replay game(char kind, int score, int minute, int second = 0) {
        Replay r;
        r.game = kind;
        r.score = score;
        r.lengthMs = 61'234;
        char date[32];
        std::snprintf(date, sizeof date, "2026-12-17T16:%02d:%02dZ", minute, second);
        r.dateUtc = date;
        r.text = "# Zelvora Simulator replay\n# length 61.234 s\nstart\n";
        return r;
    }
    // All file names are gathered, including ones that are not replays, so a stray file shows up
    // in comparisons.
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& e : fs::directory_iterator(folder)) all.insert(e.path().filename().string());
        return all;
    }
    fs::path folder;
};

TEST_F(ReplayFolder, AReplayIsKeptUnderItsDateGameAndScoreAndListedWithItsLength) {
    ReplayCatalogue catalogue(folder);
    // keep returns an error only on failure, so an empty result means the replay was kept.
    ASSERT_FALSE(catalogue.keep(game('B', 120, 20, 31)));
    ASSERT_FALSE(catalogue.keep(game('B', 120, 20, 31)));  // the same second: both kept
    std::ofstream(folder / "notes.txt") << "mine";
    // The name turns the UTC time into underscores and dashes, drops the trailing Z, and adds the
    // game and score. A second file with the same name gets "-2". A file that is not a replay is
    // left alone.
    EXPECT_EQ(names(), (std::set<std::string>{"2026-12-17_16-20-31_B_120.scenario",
                                              "2026-12-17_16-20-31_B_120-2.scenario", "notes.txt"}));
    // The list holds only the two replays, not notes.txt. Each entry's time is written with a
    // space and colons.
    const auto listed = catalogue.list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].date, "2026-12-17 16:20:31");
    EXPECT_EQ(listed[1].game, 'B');
    EXPECT_EQ(listed[1].score, 120);
    EXPECT_EQ(listed[1].lengthMs, 61'234);
}

// The 40 games of A score 1000 down to 610, one per minute from minute 0 to 39, and the 5 of B
// fill minutes 40 to 44. The latest twenty are minutes 25 to 44, which is 15 of A and all 5 of B.
// The ten best of A are minutes 0 to 9. A's games from minutes 10 to 24 must be gone, leaving 25
// files.
TEST_F(ReplayFolder, KeepsTheTenBestOfEachGameAndTheLatestTwenty) {
    ReplayCatalogue catalogue(folder);
    // 40 games of A, one a minute, the score falling with time; then 5 of B.
    for (int m = 0; m < 40; ++m) ASSERT_FALSE(catalogue.keep(game('A', 1000 - m * 10, m)));
    for (int m = 40; m < 45; ++m) ASSERT_FALSE(catalogue.keep(game('B', 5, m)));
    const auto kept = catalogue.list();
    std::set<int> scoresOfA;
    int ofB = 0;
    // Both branches are cast to void so the conditional expression has one type.
    for (const auto& e : kept) e.game == 'A' ? (void)scoresOfA.insert(e.score) : (void)++ofB;
    EXPECT_EQ(ofB, 5);
    // The ten best of A (minutes 0-9), and the fifteen latest of A that the twenty latest hold.
    std::set<int> expected;
    for (int m = 0; m < 10; ++m) expected.insert(1000 - m * 10);
    for (int m = 25; m < 40; ++m) expected.insert(1000 - m * 10);
    EXPECT_EQ(scoresOfA, expected);
    // No temporary ".part" file may be left after any keep.
    for (const auto& name : names()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

// The error must name the folder, and the file standing in its way must remain a regular file.
TEST_F(ReplayFolder, AFolderThatCannotBeMadeIsToldNamingIt) {
    // A file stands where the folder should be.
    std::ofstream(folder) << "in the way";
    ReplayCatalogue catalogue(folder);
    const auto error = catalogue.keep(game('A', 10, 1));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(folder.string()), std::string::npos) << *error;
    EXPECT_TRUE(fs::is_regular_file(folder));
}

// Two programs on one folder, each ending a game in the same second with the
// same score as the other, in lockstep: every game is kept, whole, under a
// name of its own, and no temporary file stays.
TEST_F(ReplayFolder, TwoProgramsEndingGamesInTheSameSecondLoseNone) {
    // Game i is at minute i/60 and second i%60, so the 200 games take 200 different seconds. Both
    // writers produce the same name for the same i.
    constexpr int kPairs = 200;
    const auto writeAll = [&](const std::string& writer) {
        ReplayCatalogue catalogue(folder);
        int failures = 0;
        for (int i = 0; i < kPairs; ++i) {
            Replay r = game('A', 10, i / 60, i % 60);
            // A last line with the writer and i marks every file, so each game can be found
            // exactly once.
            r.text += "# " + writer + " " + std::to_string(i) + "\n";
            if (catalogue.write(r)) ++failures;
        }
        return failures;
    };
    // The pipes form a handshake: the child writes to ready, then waits on go. This makes both
    // processes start writing together.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 'r';
        // _exit leaves the forked child without running the test framework's exit handlers. Status
        // 2 means the handshake failed and 1 means some writes failed.
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
        ::_exit(writeAll("child") == 0 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    EXPECT_EQ(writeAll("parent"), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int end : {ready[0], ready[1], go[0], go[1]}) ::close(end);

    std::map<std::string, int> games;  // "writer i" -> files holding it
    int others = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        // Any file whose name is not a replay name fails the test, and that includes leftover
        // temporary files.
        if (!entryFromName(file.path())) {
            ++others;
            ADD_FAILURE() << "not a replay: " << file.path();
            continue;
        }
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string whole = text.str();
        const auto mark = whole.rfind("# ");
        // Each file must begin with the whole base text, so no file was torn or mixed with
        // another.
        ASSERT_TRUE(whole.starts_with(game('A', 10, 0).text)) << file.path();
        // The last "# " starts the marker line. Taking size minus mark minus 3 drops the two
        // marker characters and the final newline, so "# child 7\n" gives "child 7".
        games[whole.substr(mark + 2, whole.size() - mark - 3)]++;
    }
    EXPECT_EQ(others, 0);
    // There must be 400 distinct markers, and each must sit in exactly one file.
    EXPECT_EQ(games.size(), 2u * kPairs) << "games lost";
    for (const auto& [which, files] : games) EXPECT_EQ(files, 1) << which;
}

TEST(ReplayFolderFailure, AFailedWriteNamesTheFolderNeverATemporaryFile) {
    // A folder that exists and where no file can be made, even by root.
    ReplayCatalogue catalogue("/proc");
    Replay r;
    r.dateUtc = "2026-12-17T16:20:31Z";
    r.text = "start\n";
    const auto error = catalogue.keep(r);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("in the folder /proc:"), std::string::npos) << *error;
    EXPECT_EQ(error->find(".part"), std::string::npos) << *error;
}

TEST(ReplayWorth, ShortGamesThatScoredNothingAreNotKept) {
    const struct {
        std::int64_t lengthMs;
        int score;
        bool kept;
    } cases[] = {{0, 0, false}, {9'999, 0, false}, {10'000, 0, true}, {1'000, 10, true}, {600'000, 0, true}};
    for (const auto& c : cases) {
        Replay r;
        r.lengthMs = c.lengthMs;
        r.score = c.score;
        EXPECT_EQ(worthKeeping(r), c.kept) << c.lengthMs << " ms, " << c.score;
    }
}

// Restores an environment variable when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        // An absent variable is remembered as an empty optional, so the destructor unsets it
        // instead of setting it to empty text.
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() {
        if (value_)
            ::setenv(name_, value_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copying is forbidden so that each variable is restored only once.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

TEST(ReplayFolderPlace, WithoutHomeTheUsersOwnHomeIsUsedNeverASharedFolder) {
    const SavedVariable home("HOME"), dataHome("XDG_DATA_HOME");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // The home folder comes from the user's password entry, independent of HOME.
    const fs::path own = fs::path(user->pw_dir) / ".local/share/zelvora/replays";
    const struct {
        const char* home;  // nullptr: unset
        const char* dataHome;
        fs::path folder;
    } cases[] = {
        {nullptr, nullptr, own},
        {"", nullptr, own},
        {"relative", "also/relative", own},
        {"/home/player", nullptr, "/home/player/.local/share/zelvora/replays"},
        {nullptr, "/srv/data", "/srv/data/zelvora/replays"},
    };
    // An unset, empty or relative HOME falls back to the password entry's home, and a relative
    // XDG_DATA_HOME is ignored. An absolute XDG_DATA_HOME wins over the HOME rule and gets
    // "zelvora/replays" appended.
    for (const auto& c : cases) {
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        c.dataHome ? ::setenv("XDG_DATA_HOME", c.dataHome, 1) : ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(replayFolder(), c.folder) << (c.home ? c.home : "(unset)");
    }
}

// A game recorded as the program records it: GAME A, a pilot's flight that
// scores, then the program closing.
Replay recordedGame() {
    testing::RecordedDevice r;
    r.device->start();
    r.device->Puls_PlayClick();
    // The virtual clock is advanced to 7000 ms before the first press.
    r.advanceTo(7'000);
    // Game A is pressed and then released 90 ms later, at the same point on the control.
    r.deliver(7'001, [](Device& d) { d.pressControl(ControlId::Puls_GameA, MouseButton::Left, 3, 4); });
    r.deliver(7'091, [](Device& d) { d.releaseControl(ControlId::Puls_GameA, MouseButton::Left, 3, 4); });
    // The flight is capped at 40 seconds of device time in case the game never ends.
    const std::int64_t end = r.now() + 40'000;
    while (r.now() < end && r.device->state().InGame) {
        // Each pilot step settles the recorder, as the desktop's driver does after each batch of
        // work.
        scenario::pilotStep(*r.device, [&](const char*) { r.recorder->settled(); });
        r.advanceTo(r.now() + 2);
    }
    // Closing the recorder emits the replay. at(0) throws if none was emitted.
    r.recorder->close();
    return r.replays.at(0);
}

// What the list shows comes from the device, not from the name or header;
// a file that does not verify shows no score; no file is read whole before
// its size is known.
TEST_F(ReplayFolder, TheListsFactsAreThoseVerificationConfirms) {
    const Replay real = recordedGame();
    ASSERT_GT(real.score, 0);
    fs::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    std::string forged = real.text;
    const std::string scoreLine = "# score " + std::to_string(real.score) + "\n";
    // Only the header's score line is forged, into a comment that claims 990.
    forged.replace(forged.find(scoreLine), scoreLine.size(), "# score 990\n");
    std::string edited = real.text;
    const std::string finalCheck = "expect Score " + std::to_string(real.score) + "\n";
    // The last score check in the script is changed, so replaying it must fail at that check.
    edited.replace(edited.rfind(finalCheck), finalCheck.size(), "expect Score 990\n");

    // The name claims score 1, but the confirmed score must be the one the device reached.
    const ConfirmedGame genuine = confirmReplayFile(write("2026-12-17_16-20-31_A_1.scenario", real.text));
    EXPECT_TRUE(genuine.confirmed) << genuine.problem;
    EXPECT_EQ(genuine.game, 'A');
    EXPECT_EQ(genuine.score, real.score);
    EXPECT_NEAR(static_cast<double>(genuine.lengthMs), static_cast<double>(real.lengthMs), 100.0);

    const ConfirmedGame renamed = confirmReplayFile(write("2026-12-17_16-20-32_A_990.scenario", forged));
    EXPECT_TRUE(renamed.confirmed) << "a header is a comment";
    EXPECT_EQ(renamed.score, real.score) << "the device's score, not the name's or the header's";

    const auto sparse = write("2024-12-31_23-59-59_A_1.scenario", "");
    // 2ull << 30 is 2 GiB. Resizing an empty file reaches that size without writing its contents.
    fs::resize_file(sparse, 2ull << 30);
    const struct {
        fs::path file;
        const char* problem;
    } refused[] = {
        {write("2026-12-17_16-20-33_A_990.scenario", edited), "expected Score 990"},
        {write("2026-12-17_16-20-34_A_0.scenario", "# score 990\n"), "no game is played in it"},
        {write("2026-12-17_16-20-35_A_0.scenario", ""), "no game is played in it"},
        {sparse, "larger than 4 MiB"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file.string());
        const auto began = std::chrono::steady_clock::now();
        const ConfirmedGame verdict = confirmReplayFile(r.file);
        EXPECT_FALSE(verdict.confirmed);
        EXPECT_NE(verdict.problem.find(r.problem), std::string::npos) << verdict.problem;
        // (Generous: the point is that a 2 GB file is never read, which takes far longer.)
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    }
    // A file made only of zero bytes has no header, so its header length is -1.
    EXPECT_EQ(headerLength(sparse), -1) << "a header of zeros is no header";
}

TEST_F(ReplayFolder, OnlyNamesOfReplaysCount) {
    // These names are refused: a game letter other than A or B, a score that is not a number, the
    // wrong extension, and a name of the wrong shape. A numbered suffix such as "-3" is accepted.
    for (const char* name : {"2026-12-17_16-20-31_C_10.scenario", "2026-12-17_16-20-31_A_x.scenario",
                             "2026-12-17_16-20-31_A_10.txt", "mine.scenario"})
        EXPECT_FALSE(entryFromName(name)) << name;
    EXPECT_TRUE(entryFromName("2026-12-17_16-20-31_A_10-3.scenario"));
}

}  // namespace
}  // namespace zelvora::replay

// The replay folder: names that carry date, game and score, whole files only,
// and the bounds that keep the best and the latest games.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "replay/replay_catalogue.h"

namespace zelvora::replay {
namespace {

namespace fs = std::filesystem;

class ReplayFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zelvora-replays-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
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
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& e : fs::directory_iterator(folder)) all.insert(e.path().filename().string());
        return all;
    }
    fs::path folder;
};

TEST_F(ReplayFolder, AReplayIsKeptUnderItsDateGameAndScoreAndListedWithItsLength) {
    ReplayCatalogue catalogue(folder);
    ASSERT_FALSE(catalogue.keep(game('B', 120, 20, 31)));
    ASSERT_FALSE(catalogue.keep(game('B', 120, 20, 31)));  // the same second: both kept
    std::ofstream(folder / "notes.txt") << "mine";
    EXPECT_EQ(names(), (std::set<std::string>{"2026-12-17_16-20-31_B_120.scenario",
                                              "2026-12-17_16-20-31_B_120-2.scenario", "notes.txt"}));
    const auto listed = catalogue.list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].date, "2026-12-17 16:20:31");
    EXPECT_EQ(listed[1].game, 'B');
    EXPECT_EQ(listed[1].score, 120);
    EXPECT_EQ(listed[1].lengthMs, 61'234);
}

TEST_F(ReplayFolder, KeepsTheTenBestOfEachGameAndTheLatestTwenty) {
    ReplayCatalogue catalogue(folder);
    // 40 games of A, one a minute, the score falling with time; then 5 of B.
    for (int m = 0; m < 40; ++m) ASSERT_FALSE(catalogue.keep(game('A', 1000 - m * 10, m)));
    for (int m = 40; m < 45; ++m) ASSERT_FALSE(catalogue.keep(game('B', 5, m)));
    const auto kept = catalogue.list();
    std::set<int> scoresOfA;
    int ofB = 0;
    for (const auto& e : kept) e.game == 'A' ? (void)scoresOfA.insert(e.score) : (void)++ofB;
    EXPECT_EQ(ofB, 5);
    // The ten best of A (minutes 0-9), and the fifteen latest of A that the twenty latest hold.
    std::set<int> expected;
    for (int m = 0; m < 10; ++m) expected.insert(1000 - m * 10);
    for (int m = 25; m < 40; ++m) expected.insert(1000 - m * 10);
    EXPECT_EQ(scoresOfA, expected);
    for (const auto& name : names()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

TEST_F(ReplayFolder, AFolderThatCannotBeMadeIsToldNamingIt) {
    // A file stands where the folder should be.
    std::ofstream(folder) << "in the way";
    ReplayCatalogue catalogue(folder);
    const auto error = catalogue.keep(game('A', 10, 1));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(folder.string()), std::string::npos) << *error;
    EXPECT_TRUE(fs::is_regular_file(folder));
}

TEST_F(ReplayFolder, OnlyNamesOfReplaysCount) {
    for (const char* name : {"2026-12-17_16-20-31_C_10.scenario", "2026-12-17_16-20-31_A_x.scenario",
                             "2026-12-17_16-20-31_A_10.txt", "mine.scenario"})
        EXPECT_FALSE(entryFromName(name)) << name;
    EXPECT_TRUE(entryFromName("2026-12-17_16-20-31_A_10-3.scenario"));
}

}  // namespace
}  // namespace zelvora::replay

// Replays in the program: a game played on the face is kept and verifies;
// the Replays window lists it; a replay plays in its own window, answers
// Space, + and - and Esc, and one that was changed is refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/app/monotonic_clock.h"
#include "desktop/replay/replay_keeper.h"
#include "program_test_support.h"
#include "replay/replay_check.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;

class Replays : public testing::ProgramTest {
protected:
    // One game of A played on the face by mouse and keys, run by a clock set
    // by hand, until its buildings are lost; the path of its replay.
    fs::path playAGame() {
        ManualClock clock(program->device().now());
        program->driver().setClock(clock);
        clickPlay();
        const auto run = [&](std::int64_t ms) {
            for (std::int64_t t = 0; t < ms; t += 50) {
                clock.advanceMilliseconds(50);
                program->driver().poll();
            }
        };
        run(3'000);
        FaceWindow& face = program->faceWindow();
        const QPoint gameA = face.faceScale().toPixels(controlInfo(ControlId::Puls_GameA).rect()).center();
        QTest::mousePress(&face, Qt::LeftButton, {}, gameA);
        run(100);
        QTest::mouseRelease(&face, Qt::LeftButton, {}, gameA);
        for (int i = 0; i < 3; ++i) {
            run(700);
            QTest::keyClick(&face, Qt::Key_Left);
        }
        run(60'000);
        EXPECT_FALSE(program->device().state().InGame);
        program->replayKeeper().finish();
        const auto kept = program->replayKeeper().catalogue().list();
        EXPECT_EQ(kept.size(), 1u);
        return kept.empty() ? fs::path() : kept[0].path;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Replays, AGamePlayedOnTheFaceIsKeptListedAndVerifies) {
    const fs::path kept = playAGame();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.parent_path(), fs::path(data.path().toStdString()) / "zelvora" / "replays");
    EXPECT_TRUE(kept.filename().string().ends_with("_A_0.scenario")) << kept;
    const replay::Verdict verdict = replay::verifyReplayFile(kept.string());
    EXPECT_TRUE(verdict.reproduces) << verdict.firstFailure;
    EXPECT_NE(read(kept).find("key down left"), std::string::npos) << "the keys are in it";

    program->popupMenu().replaysAction()->trigger();
    ReplaysWindow& window = program->replaysWindow();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(window.table().rowCount(), 1);
    EXPECT_EQ(window.table().item(0, 1)->text(), QStringLiteral("Game A"));
    EXPECT_EQ(window.table().item(0, 2)->text(), QStringLiteral("0"));
}

TEST_F(Replays, AReplayPlaysInItsOwnWindowAtTheSpeedAsked) {
    const fs::path kept = playAGame();
    ASSERT_FALSE(program->playReplay(QString::fromStdString(kept.string())));
    ReplayPlayer* player = program->replayPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->windowModality(), Qt::ApplicationModal) << "the program's own game takes no input";

    const struct {
        Qt::Key key;
        int speed;
        bool paused;
    } steps[] = {{Qt::Key_Plus, 2, false}, {Qt::Key_Plus, 4, false},  {Qt::Key_Plus, 8, false},
                 {Qt::Key_Plus, 8, false}, {Qt::Key_Minus, 4, false}, {Qt::Key_Space, 4, true},
                 {Qt::Key_Space, 4, false}};
    for (const auto& step : steps) {
        QTest::keyClick(player, step.key);
        EXPECT_EQ(player->speed(), step.speed);
        EXPECT_EQ(player->paused(), step.paused);
    }
    // While paused, time does not move the replay; at 4x a second of real time is four of the game's.
    QTest::keyClick(player, Qt::Key_Space);
    const std::int64_t before = player->run().now();
    player->advance(1'000);
    EXPECT_EQ(player->run().now(), before);
    QTest::keyClick(player, Qt::Key_Space);
    player->advance(1'000);
    // (A frame of the player's own timer may have come meanwhile.)
    EXPECT_GE(player->run().now(), before + 4'000);
    EXPECT_LT(player->run().now(), before + 5'000);
    // To the end: the game ends where it ended.
    while (!player->run().finished()) player->advance(10'000);
    EXPECT_FALSE(player->run().device().state().InGame);

    bool stopped = false;
    QObject::connect(player, &ReplayPlayer::stopped, [&] { stopped = true; });
    QTest::keyClick(player, Qt::Key_Escape);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(player->isVisible());
}

TEST_F(Replays, AChangedReplayIsRefusedNamingTheFailingCheck) {
    const fs::path kept = playAGame();
    std::string text = read(kept);
    const auto finalChances = text.rfind("expect Chances 0");
    ASSERT_NE(finalChances, std::string::npos);
    text.replace(finalChances, 16, "expect Chances 1");
    const fs::path edited = kept.parent_path() / "edited.scenario";
    std::ofstream(edited) << text;
    const auto refusal = program->playReplay(QString::fromStdString(edited.string()));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains("expected Chances 1, got 0")) << refusal->toStdString();
    EXPECT_EQ(program->replayPlayer(), nullptr);
}

// Files no game gives: each refused at once with its reason, nothing shown.
TEST_F(Replays, HostileFilesAreRefusedWithTheirReason) {
    const fs::path dir = data.path().toStdString();
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const fs::path pipe = dir / "pipe.scenario";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = write("huge.scenario", "start\n");
    fs::resize_file(huge, (64u << 20) + 1);
    const struct {
        fs::path file;
        const char* reason;
    } cases[] = {
        {dir / "missing.scenario", "cannot open it: No such file or directory"},
        {dir, "it is a folder, not a file"},
        {pipe, "it is not a regular file"},
        {huge, "it is larger than 64 MiB"},
        {write("binary.scenario", std::string("\x7f"
                                              "ELF\x02\x01\x01\0\0",
                                              9)),
         "binary.scenario:1: error: unknown command: \\x7fELF\\x02\\x01\\x01\\x00\\x00"},
        {write("long.scenario", "start\nplay\nwait 3600000000\nexpect Score 0\n"),
         "long.scenario:3: error: the waits add up to more than 604800000 ms of virtual time"},
        {write("draw.scenario", "start\ndraws 5\nexpect Score 0\n"), "draw.scenario:2: error: window out of range: 5"},
        {write("empty.scenario", "# Zelvora Simulator replay\n# game A\n"),
         "not a replay: it holds nothing but comments"},
        {write("check.scenario", "start\nexpect Score 10\n"), "expected Score 10, got 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        QElapsedTimer took;
        took.start();
        const auto refusal = program->playReplay(QString::fromStdString(c.file.string()));
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.reason))) << refusal->toStdString();
        EXPECT_LT(took.elapsed(), 5'000);
        EXPECT_EQ(program->replayPlayer(), nullptr);
    }
}

TEST(ReplayKeeperNotice, AFailureToKeepIsToldOnceAndOnlyWhenNoGameRuns) {
    testing::ensureApplication();
    QTemporaryDir dir;
    const fs::path inTheWay = fs::path(dir.path().toStdString()) / "replays";
    std::ofstream(inTheWay) << "a file where the folder should be";
    bool gameRunning = true;
    QStringList told;
    ReplayKeeper keeper(
        inTheWay, [&] { return gameRunning; }, [&](const QString& text) { told << text; });
    replay::Replay game;
    game.dateUtc = "2026-12-17T16:20:31Z";
    game.text = "start\n";
    keeper.keep(game);
    keeper.keep(game);
    keeper.finish();
    QTest::qWait(50);
    EXPECT_TRUE(told.isEmpty()) << "not during a game";
    gameRunning = false;
    QTRY_COMPARE(told.size(), 1);
    keeper.keep(game);
    keeper.finish();
    QTest::qWait(300);
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QString::fromStdString(inTheWay.string()))) << told[0].toStdString();
}

}  // namespace
}  // namespace zelvora::desktop

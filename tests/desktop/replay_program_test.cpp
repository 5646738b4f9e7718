// Replays in the program: a game played on the face is kept and verifies;
// the Replays window lists what verification confirms, sorts and answers
// its keys; a replay is checked off the interface thread, plays in its own
// window, answers Space (showing PAUSED), + and - and Esc, and one that was
// changed is refused. Termination signals reach the event loop.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "desktop/runtime/monotonic_clock.h"
#include "desktop/app/signal_exit.h"
#include "desktop/replay/replay_keeper.h"
#include "program_test_support.h"
#include "replay/replay_check.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;

// The fixture for the whole program, started fresh with its own configuration and data folders, so
// every replay is kept in the test's temporary data folder.
class Replays : public testing::ProgramTest {
protected:
    // One game of A played on the face by mouse and keys, run by a clock set
    // by hand, until its buildings are lost; the path of its replay.
    fs::path playAGame() {
        // A clock set by hand, started at the device's own time so the driver sees no jump; from
        // here on time moves only when run advances it.
        ManualClock clock(program->device().now());
        program->driver().setClock(clock);
        clickPlay();
        // Advances the clock in 50 ms steps and polls the driver after each step. A span that is
        // not a multiple of 50 rounds up, so 120 ms would run three steps.
        const auto run = [&](std::int64_t ms) {
            for (std::int64_t t = 0; t < ms; t += 50) {
                clock.advanceMilliseconds(50);
                program->driver().poll();
            }
        };
        // Three seconds pass after PLAY before Game A is pressed.
        run(3'000);
        FaceWindow& face = program->faceWindow();
        // The centre of the Game A button in window pixels, taken from its control rect through
        // the face's scale, so the press lands on it at any zoom.
        const QPoint gameA = face.faceScale().toPixels(controlInfo(ControlId::Puls_GameA).rect()).center();
        QTest::mousePress(&face, Qt::LeftButton, {}, gameA);
        run(100);
        QTest::mouseRelease(&face, Qt::LeftButton, {}, gameA);
        // Three Left presses 700 ms apart, so the kept replay holds key events as well as the
        // mouse click.
        for (int i = 0; i < 3; ++i) {
            run(700);
            QTest::keyClick(&face, Qt::Key_Left);
        }
        // A minute passes with no input, after which the game must be over.
        run(60'000);
        EXPECT_FALSE(program->device().state().InGame);
        // finish() comes before listing the catalogue, so that the replay just played is in it.
        // Exactly one replay is expected.
        program->replayKeeper().finish();
        const auto kept = program->replayKeeper().catalogue().list();
        EXPECT_EQ(kept.size(), 1u);
        // An empty path on failure lets callers assert on it instead of indexing an empty list.
        return kept.empty() ? fs::path() : kept[0].path;
    }
    // Plays a replay as the program does, waiting for its check to end; the refusal, if any.
    std::optional<QString> play(const fs::path& file) {
        // The callback sets answered; an empty text means the replay was accepted.
        bool answered = false;
        QString refusal;
        program->playReplay(QString::fromStdString(file.string()), [&](const QString& text) {
            answered = true;
            refusal = text;
        });
        // The check runs off the interface thread; its window shows meanwhile.
        EXPECT_TRUE(program->replayChecking());
        EXPECT_TRUE(program->replayCheckingWindow() && program->replayCheckingWindow()->isVisible());
        // Waits up to 20 s of real time for the check to answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20'000));
        EXPECT_FALSE(program->replayChecking());
        // Returns nullopt when the replay was accepted, so ASSERT_FALSE(play(file)) means "it
        // plays".
        if (refusal.isEmpty()) return std::nullopt;
        return refusal;
    }
    // Reads the whole file as text.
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
    // The replay lands in zelvora/replays under XDG_DATA_HOME, which the fixture points at its
    // temporary folder.
    EXPECT_EQ(kept.parent_path(), fs::path(data.path().toStdString()) / "zelvora" / "replays");
    // The name ends with the game and the score, here game A with 0 points.
    EXPECT_TRUE(kept.filename().string().ends_with("_A_0.scenario")) << kept;
    // The file is verified again outside the program; on failure the first failing check is
    // printed.
    const replay::Verdict verdict = replay::verifyReplayFile(kept.string());
    EXPECT_TRUE(verdict.reproduces) << verdict.firstFailure;
    EXPECT_NE(read(kept).find("key down left"), std::string::npos) << "the keys are in it";

    // Opened through the popup menu's action, as a user would open it.
    program->popupMenu().replaysAction()->trigger();
    ReplaysWindow& window = program->replaysWindow();
    EXPECT_TRUE(window.isVisible());
    // The window checks its files asynchronously; the rows are read only once checking is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.checking(); }, 20'000));
    ASSERT_EQ(window.table().rowCount(), 1);
    // Column 1 holds the game and column 2 the score.
    EXPECT_EQ(window.table().item(0, 1)->text(), QStringLiteral("Game A"));
    EXPECT_EQ(window.table().item(0, 2)->text(), QStringLiteral("0"));
}

TEST_F(Replays, AReplayPlaysInItsOwnWindowAtTheSpeedAsked) {
    const fs::path kept = playAGame();
    ASSERT_FALSE(play(kept));
    ReplayPlayer* player = program->replayPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    // The player is application modal, so the face behind it takes no input while the replay runs.
    EXPECT_EQ(player->windowModality(), Qt::ApplicationModal) << "the program's own game takes no input";

    // Each step is a key and the speed and pause state expected after it. + doubles the speed 1,
    // 2, 4, 8 and stops at 8; - halves it; Space toggles the pause and leaves the speed as it is.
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
    // advance() is fed real milliseconds; while paused, the replay's time stays where it was.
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
    // The connection is made before Esc, so the stopped signal is seen.
    QObject::connect(player, &ReplayPlayer::stopped, [&] { stopped = true; });
    QTest::keyClick(player, Qt::Key_Escape);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(player->isVisible());
}

TEST_F(Replays, AChangedReplayIsRefusedNamingTheFailingCheck) {
    const fs::path kept = playAGame();
    std::string text = read(kept);
    // Finds the last "expect Chances 0", which is 16 characters long, and turns it into 1, so the
    // final check of the copy fails.
    const auto finalChances = text.rfind("expect Chances 0");
    ASSERT_NE(finalChances, std::string::npos);
    text.replace(finalChances, 16, "expect Chances 1");
    const fs::path edited = kept.parent_path() / "edited.scenario";
    std::ofstream(edited) << text;
    // The refusal names both the expected and the actual value.
    const auto refusal = play(edited);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains("expected Chances 1, got 0")) << refusal->toStdString();
    // A refused replay leaves no player behind.
    EXPECT_EQ(program->replayPlayer(), nullptr);
}

// Files no game gives: each refused at once with its reason, nothing shown.
TEST_F(Replays, HostileFilesAreRefusedWithTheirReason) {
    // The files are written straight into the data folder.
    const fs::path dir = data.path().toStdString();
    // Writes in binary mode, so the bytes go in unchanged, and returns the new file's path.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const fs::path pipe = dir / "pipe.scenario";
    // A named pipe with the scenario suffix, to be refused as not a regular file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = write("huge.scenario", "start\n");
    // One byte past 4 MiB, since 4 << 20 is 4194304, to be refused for its size.
    fs::resize_file(huge, (4u << 20) + 1);
    const struct {
        fs::path file;
        const char* reason;
    } cases[] = {
        {dir / "missing.scenario", "cannot open it: No such file or directory"},
        {dir, "it is a folder, not a file"},
        {pipe, "it is not a regular file"},
        {huge, "it is larger than 4 MiB"},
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
        {write("nogame.scenario", "start\nwait 100\nexpect Score 0\n"), "no game is played in it"},
    };
    // Every case must be refused with its own reason, and no player may be left over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto refusal = play(c.file);
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.reason))) << refusal->toStdString();
        EXPECT_EQ(program->replayPlayer(), nullptr);
    }
}

// A plain file named "replays" stands where the folder should be, so every keep fails. While
// gameRunning is true no notice may come. Once it is false, exactly one notice must count both
// lost games. A later failure is told again. Every notice names the folder and none names a
// ".part" file.
TEST(ReplayKeeperNotice, EveryFailureToKeepIsToldWhenNoGameRunsNamingTheFolder) {
    testing::ensureApplication();
    QTemporaryDir dir;
    const fs::path inTheWay = fs::path(dir.path().toStdString()) / "replays";
    std::ofstream(inTheWay) << "a file where the folder should be";
    // Read by the keeper through its callback to learn whether a game is running.
    bool gameRunning = true;
    QStringList told;
    ReplayKeeper keeper(
        inTheWay, [&] { return gameRunning; }, [&](const QString& text) { told << text; });
    replay::Replay game;
    game.dateUtc = "2026-12-17T16:20:31Z";
    game.lengthMs = 60'000;
    game.text = "start\n";
    keeper.keep(game);
    keeper.keep(game);
    keeper.finish();
    // A short real-time wait, so that a notice given too early would arrive and be caught.
    QTest::qWait(50);  // a span for a notice that must not come
    EXPECT_TRUE(told.isEmpty()) << "not during a game";
    gameRunning = false;
    // qWaitFor runs the event loop until the notice arrives or the wait times out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 1; })) << told.size();
    EXPECT_TRUE(told[0].contains(QStringLiteral("2 games were not kept"))) << told[0].toStdString();
    // Still failing: the next loss is told too.
    keeper.keep(game);
    keeper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; })) << told.size();
    for (const QString& text : told) {
        EXPECT_TRUE(text.contains(QString::fromStdString(inTheWay.string()))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(".part"))) << text.toStdString();
    }
}

// A 9 s game with no score is dropped, and the same short game is kept once it has scored. Any
// notice fails the test.
TEST(ReplayKeeperNotice, AShortGameThatScoredNothingIsNotKept) {
    testing::ensureApplication();
    QTemporaryDir dir;
    const fs::path folder = fs::path(dir.path().toStdString()) / "replays";
    ReplayKeeper keeper(
        folder, [] { return false; }, [](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    replay::Replay game;
    game.dateUtc = "2026-12-17T16:20:31Z";
    game.text = "start\n";
    game.lengthMs = 9'000;
    keeper.keep(game);  // short, no score: dropped
    game.score = 10;
    keeper.keep(game);  // short, but it scored
    keeper.finish();
    const auto kept = keeper.catalogue().list();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].score, 10);
}

// The list shows what the device confirms; a forged name or header, an
// edited check and a 2 GB sparse file are all marked, none with a score.
TEST_F(Replays, TheListShowsOnlyWhatVerificationConfirmsAndAnswersItsKeys) {
    // Plants three files beside the kept one. The first has a forged header and name, the second
    // an edited final check, and the third an empty file grown to 2 GiB.
    const fs::path kept = playAGame();
    ASSERT_FALSE(kept.empty());
    const fs::path folder = kept.parent_path();
    std::string forged = read(kept);
    // The header line "# score 0\n" is 10 characters. Raising it to 990, with 990 in the name too,
    // must not change the score the list shows.
    const auto header = forged.find("# score 0\n");
    ASSERT_NE(header, std::string::npos);
    forged.replace(header, 10, "# score 990\n");
    std::ofstream(folder / "2026-01-01_00-00-00_A_990.scenario") << forged;
    std::string edited = read(kept);
    // The final "expect Score 0\n" is 15 characters; making it 990 breaks the check, so this copy
    // does not verify.
    const auto finalScore = edited.rfind("expect Score 0\n");
    ASSERT_NE(finalScore, std::string::npos);
    edited.replace(finalScore, 15, "expect Score 990\n");
    std::ofstream(folder / "2026-01-02_00-00-00_A_990.scenario") << edited;
    std::ofstream(folder / "2024-12-31_23-59-59_A_1.scenario") << "";
    // 2 << 30 bytes, grown by resizing; it is marked for exceeding 4 MiB, and its tooltip says so.
    fs::resize_file(folder / "2024-12-31_23-59-59_A_1.scenario", 2ull << 30);

    program->openReplaysWindow();
    ReplaysWindow& window = program->replaysWindow();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.checking(); }, 20'000));
    QTableWidget& table = window.table();
    // Four rows: the kept replay and the three planted files.
    ASSERT_EQ(table.rowCount(), 4);
    // Scores are gathered by file name, since the row order depends on the sorting.
    std::map<std::string, QString> scores;  // file name -> score column
    for (int row = 0; row < table.rowCount(); ++row) {
        const replay::ReplayEntry* entry = window.entryAt(row);
        ASSERT_NE(entry, nullptr);
        scores[entry->path.filename().string()] = table.item(row, 2)->text();
    }
    EXPECT_EQ(scores[kept.filename().string()], QStringLiteral("0"));
    // The forged header and name are ignored; the list shows the score the device reaches.
    EXPECT_EQ(scores["2026-01-01_00-00-00_A_990.scenario"], QStringLiteral("0")) << "the device's score";
    EXPECT_EQ(scores["2026-01-02_00-00-00_A_990.scenario"], QStringLiteral("does not verify"));
    EXPECT_EQ(scores["2024-12-31_23-59-59_A_1.scenario"], QStringLiteral("does not verify"));
    for (int row = 0; row < table.rowCount(); ++row) {
        if (window.entryAt(row)->path.filename() == "2024-12-31_23-59-59_A_1.scenario") {
            EXPECT_TRUE(table.item(row, 2)->toolTip().contains(QStringLiteral("larger than 4 MiB")));
        }
    }

    // Columns sort: by date, oldest first; by score, the best first and the marked last.
    table.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(window.entryAt(0)->path.filename(), "2024-12-31_23-59-59_A_1.scenario");
    EXPECT_EQ(window.entryAt(3)->path.filename(), kept.filename());
    // Sorted by score in descending order, the verified score comes first and the rows marked as
    // not verifying come last.
    table.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(table.item(0, 2)->text(), QStringLiteral("0"));
    EXPECT_EQ(table.item(3, 2)->text(), QStringLiteral("does not verify"));

    // Opened again, the list comes from what was verified: no file is checked twice.
    program->openReplaysWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.checking(); }, 5'000));
    EXPECT_EQ(table.rowCount(), 4);

    // The table takes focus, so the keys go to it. End and Home move to the last and the first
    // row, and Esc hides the window.
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_End);
    EXPECT_EQ(table.currentRow(), 3);
    QTest::keyClick(&table, Qt::Key_Home);
    EXPECT_EQ(table.currentRow(), 0);
    QTest::keyClick(&table, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// Clicks "Show in folder" with a PATH where no opener can be found. The box then comes later,
// found by its object name, and names both the replays folder and xdg-open.
TEST_F(Replays, ShowInFolderTellsItsFailureInABox) {
    program->openReplaysWindow();
    ReplaysWindow& window = program->replaysWindow();
    const QByteArray path = qgetenv("PATH");
    // PATH is restored right after the click, so later tests see it unchanged.
    qputenv("PATH", "/nonexistent");  // no opener to be found
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Show in folder")) button->click();
    qputenv("PATH", path);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (box = window.findChild<QMessageBox*>(QStringLiteral("OpenFailureBox"))) != nullptr; }));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("replays"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("xdg-open"))) << box->text().toStdString();
    box->close();
}

// Grabs the area of the PAUSED mark while the replay plays and again while it is paused. The two
// grabs must differ, the paused one must hold white letters, and after unpausing the area must
// match the playing grab again.
TEST_F(Replays, APausedReplayShowsPausedInItsWindow) {
    const fs::path kept = playAGame();
    ASSERT_FALSE(play(kept));
    ReplayPlayer* player = program->replayPlayer();
    ASSERT_NE(player, nullptr);
    const QRect mark = ReplayPlayer::pausedMarkArea().toAlignedRect();
    const QImage playing = player->grab(mark).toImage();
    QTest::keyClick(player, Qt::Key_Space);
    ASSERT_TRUE(player->paused());
    const QImage paused = player->grab(mark).toImage();
    EXPECT_NE(paused, playing) << "PAUSED is drawn on the case";
    // The mark is dark with white letters, as on the program's face.
    int white = 0;
    // Counts the pixels lighter than 240 as the letters; more than 20 must be found.
    for (int y = 0; y < paused.height(); ++y)
        for (int x = 0; x < paused.width(); ++x) white += paused.pixelColor(x, y).lightness() > 240;
    EXPECT_GT(white, 20);
    QTest::keyClick(player, Qt::Key_Space);
    EXPECT_EQ(player->grab(mark).toImage(), playing) << "and goes with the pause";
}

// For each of SIGTERM, SIGINT and SIGHUP, a SignalExit is installed and the signal raised. Its
// callback must then run from the event loop, exactly once, with that signal's number.
TEST(SignalExitTest, TerminationSignalsReachTheInterfaceThread) {
    testing::ensureApplication();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::vector<int> arrived;
        const SignalExit exit([&](int number) { arrived.push_back(number); });
        ASSERT_TRUE(exit.installed());
        // raise returns 0 and the test goes on, because the handler is installed.
        ASSERT_EQ(::raise(signal), 0);  // handled: the test goes on
        ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() == std::size_t{1}; })) << arrived.size();
        EXPECT_EQ(arrived[0], signal);
    }
}

}  // namespace
}  // namespace zelvora::desktop

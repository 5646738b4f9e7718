// Games recorded as the desktop program records them, then checked by the
// scenario runner and played again step by step: each must come out as it
// was played, however it ended; a replay changed afterwards must not.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>

#include "core/platform/keys.h"
#include "scenario/simulated_sound.h"
#include "recorded_device.h"
#include "replay/replay_check.h"
#include "replay/replay_run.h"
#include "scenario/pilot.h"

namespace zelvora::replay {
namespace {

using testing::RecordedDevice;

// The device's clock shows for a while before the game, as a player would leave it.
void startAndWait(RecordedDevice& r, std::int64_t until = 7'321) {
    r.device->start();
    r.device->Puls_PlayClick();
    r.advanceTo(until);
}

void press(RecordedDevice& r, ControlId control, std::int64_t at) {
    r.deliver(at, [&](Device& d) { d.pressControl(control, MouseButton::Left, 3, 4); });
    r.deliver(at + 90, [&](Device& d) { d.releaseControl(control, MouseButton::Left, 3, 4); });
}

// Flies the pilot for `ms`, each handler heard as the desktop's settle hears it,
// with wake-ups a few milliseconds late as real timers give them.
void fly(RecordedDevice& r, std::int64_t ms, std::mt19937& jitter) {
    const std::int64_t end = r.now() + ms;
    while (r.now() < end && r.device->state().InGame) {
        scenario::pilotStep(*r.device, [&](const char*) { r.recorder->settled(); });
        r.advanceTo(r.now() + static_cast<std::int64_t>(jitter() % 4));
    }
}

void expectReproduced(const Replay& replay) {
    const Verdict verdict = verifyReplayText("replay", replay.text);
    EXPECT_TRUE(verdict.reproduces) << verdict.firstFailure << "\n" << replay.text.substr(0, 4000);
    EXPECT_GE(verdict.checks, 5);
}

struct Ending {
    const char* what;
    std::function<void(RecordedDevice&)> end;
};

TEST(ReplayRoundTrip, EveryWayAGameEndsGivesAReplayThatReproducesIt) {
    const Ending endings[] = {
        {"lost buildings", [](RecordedDevice& r) { r.advanceTo(r.now() + 60'000); }},
        {"off the left edge",
         [](RecordedDevice& r) {
             for (int i = 0; i < 6; ++i) {
                 r.deliver(r.now() + 120, [](Device& d) { d.keyDown(kKeyLeft); });
                 r.deliver(r.now() + 60, [](Device& d) { d.keyUp(kKeyLeft); });
             }
         }},
        {"TIME", [](RecordedDevice& r) { press(r, ControlId::Puls_Time, r.now() + 500); }},
        {"ACL", [](RecordedDevice& r) { press(r, ControlId::Puls_ACL, r.now() + 500); }},
        {"Exit from the menu",
         [](RecordedDevice& r) { r.deliver(r.now() + 500, [](Device& d) { d.chooseMenuItem(MenuItem::PM_8Exit); }); }},
        {"Esc", [](RecordedDevice& r) { r.deliver(r.now() + 500, [](Device& d) { d.keyDown(kKeyEscape); }); }},
        {"the program closing", [](RecordedDevice& r) { r.recorder->close(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        RecordedDevice r;
        std::mt19937 jitter(7);
        startAndWait(r);
        press(r, ControlId::Puls_GameB, r.now() + 1);
        fly(r, 40'000, jitter);
        ending.end(r);
        ASSERT_EQ(r.replays.size(), 1u);
        const Replay& replay = r.replays[0];
        EXPECT_EQ(replay.game, 'B');
        EXPECT_EQ(replay.score, r.device->state().Score);
        EXPECT_GT(replay.lengthMs, 0);
        expectReproduced(replay);
    }
}

TEST(ReplayRoundTrip, ANewGamePressEndsTheGameBeforeAndStartsItsOwnReplay) {
    RecordedDevice r;
    std::mt19937 jitter(3);
    startAndWait(r);
    press(r, ControlId::Puls_GameA, r.now() + 1);
    fly(r, 30'000, jitter);
    press(r, ControlId::Puls_GameB, r.now() + 10);
    fly(r, 30'000, jitter);
    r.recorder->close();
    ASSERT_EQ(r.replays.size(), 2u);
    EXPECT_EQ(r.replays[0].game, 'A');
    EXPECT_EQ(r.replays[1].game, 'B');
    for (const Replay& replay : r.replays) expectReproduced(replay);
}

// Many games with late wake-ups, stray keys and drags: every replay reproduces
// its game, and a record beaten in one is the stored record of the next.
TEST(ReplayRoundTrip, GamesWithStrayInputAllReproduce) {
    RecordedDevice r;
    std::mt19937 chance(11);
    startAndWait(r);
    for (int game = 0; game < 24; ++game) {
        press(r, game % 2 ? ControlId::Puls_GameA : ControlId::Puls_GameB, r.now() + 1 + chance() % 300);
        const std::int64_t end = r.now() + 200'000;
        while (r.device->state().InGame && r.now() < end) {
            switch (chance() % 30) {
            case 0:
                r.deliver(r.now() + chance() % 50, [&](Device& d) { d.keyDown(chance() % 2 ? kKeyLeft : kKeyRight); });
                break;
            case 1:
                r.deliver(r.now() + chance() % 50, [&](Device& d) { d.keyUp(chance() % 2 ? kKeyLeft : kKeyRight); });
                break;
            case 2:
                r.deliver(r.now() + 5,
                          [](Device& d) { d.pressControl(ControlId::Im_Base, MouseButton::Left, 100, 100); });
                r.deliver(r.now() + 5, [](Device& d) { d.moveOverControl(ControlId::Im_Base, 130, 90, true); });
                r.deliver(r.now() + 5,
                          [](Device& d) { d.releaseControl(ControlId::Im_Base, MouseButton::Left, 0, 0); });
                break;
            default: fly(r, 2'000 + chance() % 3'000, chance); break;
            }
        }
        r.advanceTo(r.now() + 3'000);
    }
    r.recorder->close();
    ASSERT_GE(r.replays.size(), 24u);
    int scored = 0;
    for (const Replay& replay : r.replays) {
        scored += replay.score > 0 ? 1 : 0;
        expectReproduced(replay);
    }
    EXPECT_GT(scored, 8) << "the games must score for their checks to mean something";
}

Replay scoringGame() {
    RecordedDevice r;
    std::mt19937 jitter(5);
    startAndWait(r);
    press(r, ControlId::Puls_GameA, r.now() + 1);
    fly(r, 120'000, jitter);
    r.recorder->close();
    return r.replays.at(0);
}

TEST(ReplayRoundTrip, AReplayChangedAfterwardsIsRefusedAtItsFirstFailingCheck) {
    const Replay replay = scoringGame();
    ASSERT_GT(replay.score, 30);
    expectReproduced(replay);

    // The first arrow key taken out: the helicopter is elsewhere, the first rescue never happens.
    std::string withoutKey = replay.text;
    const auto key = withoutKey.find("key down ");
    ASSERT_NE(key, std::string::npos);
    withoutKey.erase(key, withoutKey.find('\n', key) + 1 - key);
    const Verdict noKey = verifyReplayText("replay", withoutKey);
    EXPECT_FALSE(noKey.reproduces);
    EXPECT_TRUE(
        std::regex_search(noKey.firstFailure, std::regex(R"(^replay:\d+: expected (Score|Chances) \d+, got \d+$)")))
        << noKey.firstFailure;

    // The final score edited: that check, and no other, fails.
    std::string edited = replay.text;
    const std::string finalScore = "expect Score " + std::to_string(replay.score) + "\nexpect Chances";
    const auto at = edited.rfind(finalScore);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, finalScore.size(), "expect Score " + std::to_string(replay.score + 10) + "\nexpect Chances");
    const Verdict scoreEdited = verifyReplayText("replay", edited);
    EXPECT_FALSE(scoreEdited.reproduces);
    EXPECT_NE(scoreEdited.firstFailure.find("expected Score " + std::to_string(replay.score + 10) + ", got " +
                                            std::to_string(replay.score)),
              std::string::npos)
        << scoreEdited.firstFailure;
}

TEST(ReplayRoundTrip, PlayingAReplayStepByStepEndsWhereTheGameEnded) {
    const Replay replay = scoringGame();
    const VerifiedReplay verified = verifyReplay("replay", replay.text);
    ASSERT_TRUE(verified.script) << verified.verdict.firstFailure;
    scenario::SilentOutput sound;
    ReplayRun run(verified.script, sound);
    // In uneven steps, as frames come.
    for (std::int64_t t = 0; !run.finished(); t += 17) run.runTo(t);
    EXPECT_EQ(run.device().state().Score, replay.score);
    EXPECT_EQ(run.now(), kReplayPressAt + replay.lengthMs);
}

TEST(ReplayRoundTrip, TheStartTimeMakesTheClockReadTheTimeOfThePress) {
    EXPECT_EQ(replayStartTime({10, 0, 0, 0}), "09:59:57.900");
    // Across midnight backwards.
    EXPECT_EQ(replayStartTime({0, 0, 1, 50}), "23:59:58.950");
}

}  // namespace
}  // namespace zelvora::replay

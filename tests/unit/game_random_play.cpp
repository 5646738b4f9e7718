// A long stretch of random input: presses and releases of every face control
// with every mouse button, arrow and other keys, drags and waits, mixed with
// purposeful flying so that play reaches rescues, landings and misses. After
// every step the game's state must be one the rules allow.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/device.h"
#include "platform/keys.h"
#include "simulated_device.h"

namespace zelvora {
namespace {



// What the walk has reached, so that a walk that never plays fails loudly.
struct Reached {
    bool landingOfTwo = false;
    bool firstMiss = false;
    bool gameOverByMisses = false;
    bool crash = false;
    bool fastestPace = false;
    std::array<bool, 7> rescueAtColumn{};  // by HeliPos
};

class RandomPlay {
public:
    explicit RandomPlay(std::uint32_t seed) : rng_(seed) { rig_.startToClock(); }

    // One random input or wait; returns a description for failure messages.
    // Stretches of steady flying alternate with stretches of anything at all,
    // so that games also last long enough to reach the fastest pace.
    std::string step() {
        if (++steps_ % 4000 == 0) calm_ = !calm_;
        if (calm_) return calmStep();
        const int roll = pick(100);
        if (roll < 30) return flyTowardsWork();
        if (roll < 42) return randomKey();
        if (roll < 72) return randomWait();
        if (roll < 96) return mouse();
        return drag();
    }

    Device& device() { return *rig_.device; }
    const scenario::SimulatedDevice& rig() const { return rig_; }
    Reached& reached() { return reached_; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void advance(std::int64_t ms) { rig_.device->advanceTo(rig_.device->now() + ms); }

    std::string randomWait() {
        // Mostly short waits, now and then long enough for a man to be lost.
        static constexpr std::array<int, 8> kWaits{1, 50, 100, 150, 240, 900, 2500, 6000};
        const int ms = kWaits[static_cast<std::size_t>(pick(static_cast<int>(kWaits.size())))] + pick(30);
        advance(ms);
        return "wait " + std::to_string(ms);
    }

    std::string calmStep() {
        if (pressed_) return mouse();  // lets go of a held button first
        if (!device().state().InGame) {
            const ControlId game = pick(2) == 0 ? ControlId::Puls_GameA : ControlId::Puls_GameB;
            rig_.device->pressControl(game, MouseButton::Left, 0, 0);
            rig_.device->releaseControl(game, MouseButton::Left, 0, 0);
            return "click " + std::string(controlInfo(game).name);
        }
        return pick(2) == 0 ? flyTowardsWork() : shortWait();
    }

    std::string shortWait() {
        const int ms = 1 + pick(240);
        advance(ms);
        return "wait " + std::to_string(ms);
    }

    std::string randomKey() {
        // Arrows, a letter and the disabled menu shortcuts F3 and F4; never Esc.
        static constexpr std::array<int, 7> kKeys{kKeyLeft, kKeyRight, kKeyLeft, kKeyRight, 'A', functionKey(3), functionKey(4)};
        const int key = kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))];
        if (keyHeld_ == key || (keyHeld_ && pick(2) == 0)) {
            const int released = *keyHeld_;
            rig_.device->keyUp(released);
            keyHeld_.reset();
            return "key up " + std::to_string(released);
        }
        rig_.device->keyDown(key);
        if (!keyHeld_ && pick(3) == 0) {
            keyHeld_ = key;  // held on: the next key events come while it is down
        } else {
            rig_.device->keyUp(key);
        }
        return "key press " + std::to_string(key);
    }

    // Flies one step towards the most urgent waiting man, or to the landing
    // spot with a full ladder, as a player would.
    std::string flyTowardsWork() {
        const GameState& s = device().state();
        const Timers& t = device().timers();
        if (!s.InGame || !s.HeliEnabled || t.enabled(TimerId::TimerPreSalvataggio) ||
            t.enabled(TimerId::TimerPrePunteggio))
            return calm_ ? shortWait() : randomWait();
        int target = 0;
        int worst = -1;
        for (int b = 1; b <= 4; ++b) {
            if (device().face().IsShown(device().segments().ManAt[b]) && s.DangerCount[b] > worst) {
                worst = s.DangerCount[b];
                target = b;
            }
        }
        if (s.MenCarried >= s.Mode || (s.MenCarried > 0 && target == 0)) target = 5;
        if (target == 0 || target == s.HeliPos) return calm_ ? shortWait() : randomWait();
        const int key = target < s.HeliPos ? kKeyLeft : kKeyRight;
        if (keyHeld_) {
            rig_.device->keyUp(*keyHeld_);
            keyHeld_.reset();
        }
        rig_.device->keyDown(key);
        rig_.device->keyUp(key);
        return "fly " + std::to_string(key);
    }

    std::string mouse() {
        static constexpr std::array<ControlId, 12> kControls{
            ControlId::Puls_GameA,   ControlId::Puls_GameB,    ControlId::Puls_GameA, ControlId::Puls_GameB,
            ControlId::Puls_Time,    ControlId::Puls_ACL,      ControlId::Puls_TimeSet, ControlId::Puls_AlarmSet,
            ControlId::Puls_Left,    ControlId::Puls_Right,    ControlId::Im_ScreenTop, ControlId::Im_Base};
        static constexpr std::array<MouseButton, 4> kButtons{MouseButton::Left, MouseButton::Left,
                                                             MouseButton::Right, MouseButton::Middle};
        if (pressed_) {
            const auto [control, button] = *pressed_;
            rig_.device->releaseControl(control, button, pick(40), pick(20));
            pressed_.reset();
            return "release " + std::string(controlInfo(control).name);
        }
        const ControlId control = kControls[static_cast<std::size_t>(pick(static_cast<int>(kControls.size())))];
        // The TIME and ACL buttons end the game: press them seldom.
        if ((control == ControlId::Puls_Time || control == ControlId::Puls_ACL) && pick(4) != 0) return randomWait();
        const MouseButton button = kButtons[static_cast<std::size_t>(pick(static_cast<int>(kButtons.size())))];
        rig_.device->pressControl(control, button, pick(40), pick(20));
        pressed_ = std::pair{control, button};
        return "press " + std::string(controlInfo(control).name);
    }

    std::string drag() {
        device().moveOverControl(ControlId::Im_Base, pick(559), pick(440), pick(2) == 0);
        return "move over the face";
    }

    scenario::SimulatedDevice rig_;
    std::mt19937 rng_;
    std::optional<int> keyHeld_;
    std::optional<std::pair<ControlId, MouseButton>> pressed_;
    Reached reached_;
    long steps_ = 0;
    bool calm_ = false;
};

bool isGameTimer(TimerId t) { return t != TimerId::TimerACL && t != TimerId::TimerClock && t != TimerId::TimerClock2; }

// Every rule the state must keep, whatever the input; empty when all hold.
std::string brokenRules(const Device& d, const scenario::SimulatedDesktop& desktop) {
    std::ostringstream out;
    const GameState& s = d.state();
    const Timers& t = d.timers();
    const Face& f = d.face();
    const Segments& seg = d.segments();
    auto on = [&](TimerId id) { return t.enabled(id); };
    auto fail = [&](const std::string& rule) { out << rule << "; "; };

    if (!desktop.errors.empty()) fail("an error box was shown: " + desktop.errors.front());
    if (s.HeliPos < 0 || s.HeliPos > 6) fail("HeliPos out of 0..6");
    if (s.Mode < 0 || s.Mode > 3) fail("Mode out of 0..3");
    if (s.Chances < 0 || s.Chances > 2) fail("Chances out of 0..2");
    if (s.Score < 0 || s.Score > 9990 || s.Score % 10 != 0) fail("Score not a multiple of 10 in 0..9990");
    if (s.ScoreAtMiss > s.Score) fail("ScoreAtMiss above Score");
    if (s.MenCarried < 0 || s.MenCarried > 2) fail("MenCarried out of 0..2");
    if (s.MenWaiting < 0 || s.MenWaiting > 4) fail("MenWaiting out of 0..4");
    for (int b = 1; b <= 4; ++b)
        if (s.DangerCount[b] < 0 || s.DangerCount[b] > 50) fail("a DangerCount out of 0..50");

    // Timers that never run together.
    if (on(TimerId::TimerPreSalvataggio) && on(TimerId::TimerSalvataggio)) fail("a lead-in armed during a rescue");
    bool gameTimer = false, otherThanMiss = false;
    for (int i = 0; i < kTimerCount; ++i) {
        const auto id = static_cast<TimerId>(i);
        if (!on(id)) continue;
        if (isGameTimer(id)) gameTimer = true;
        if (id != TimerId::TimerMiss) otherThanMiss = true;
    }
    if (gameTimer && !s.InGame) fail("a game timer runs with no game");
    if (gameTimer && (on(TimerId::TimerClock) || on(TimerId::TimerClock2) || on(TimerId::TimerACL)))
        fail("a game timer runs beside the clock or the all-segments test");
    if (on(TimerId::TimerMiss) && otherThanMiss) fail("another timer runs in the miss pause");
    if (on(TimerId::TimerAvvio))
        for (int i = 0; i < kTimerCount; ++i)
            if (static_cast<TimerId>(i) != TimerId::TimerAvvio && on(static_cast<TimerId>(i)))
                fail("a timer runs beside the start delay");
    if (on(TimerId::TimerSalvataggio) && (s.HeliEnabled || s.HeliPos < 1 || s.HeliPos > 4))
        fail("a rescue step pending with the keys free or away from a window");
    if (on(TimerId::TimerSalvataggio) && (s.RescueStep < 1 || s.RescueStep > 5)) fail("RescueStep out of 1..5");
    if (on(TimerId::TimerPreSalvataggio) &&
        (s.HeliPos < 1 || s.HeliPos > 4 || !f.IsShown(seg.ManAt[s.HeliPos]) || s.MenCarried >= s.Mode))
        fail("a lead-in armed with nobody to take or no room");
    if (on(TimerId::TimerPrePunteggio) && (s.HeliPos != 5 || s.MenCarried == 0))
        fail("a landing pending away from the landing spot or with nobody aboard");
    for (int b = 1; b <= 4; ++b)
        if (on(seg.DangerTimers[b]) && !f.IsShown(seg.ManAt[b])) fail("a danger count runs at an empty window");
    if ((s.HeliPos == 0 || s.HeliPos == 6) && (s.InGame || s.HeliEnabled)) fail("play goes on after a crash");

    if (!s.InGame) return out.str();

    // During a game.
    if (s.Mode != 1 && s.Mode != 2) fail("a game runs with Mode " + std::to_string(s.Mode));
    if (s.MenCarried > s.Mode) fail("more men aboard than the game allows");
    int shownMen = 0;
    for (int b = 1; b <= 4; ++b) shownMen += f.IsShown(seg.ManAt[b]) ? 1 : 0;
    if (s.MenWaiting < shownMen) fail("MenWaiting below the men shown");
    if (s.SpawnPeriod != 10 && s.SpawnPeriod != 20 && s.SpawnPeriod != 30 && s.SpawnPeriod != 40)
        fail("SpawnPeriod not one of 10, 20, 30, 40");
    if (s.TickCount < -4 || s.TickCount > 40) fail("TickCount out of -4..40");
    for (int p = 0; p <= 6; ++p)
        if (f.IsShown(seg.HeliAt[p]) != (p == s.HeliPos)) fail("the helicopter shown elsewhere than at HeliPos");
    // The ladder: only under the helicopter, and, when no rescue runs or was
    // frozen by a loss, its first row shows exactly the men aboard.
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 3; ++r)
            for (ControlId id : {seg.Ladder[c][r].Bar, seg.Ladder[c][r].ML, seg.Ladder[c][r].MR}) {
                if (id == ControlId::None || !f.IsShown(id)) continue;
                if (c != s.HeliPos) fail("a ladder segment shown away from the helicopter");
                if (r > 1 && !on(TimerId::TimerSalvataggio) && !on(TimerId::TimerMiss))
                    fail("a lower ladder row shown with no rescue under way");
            }
    // A running game always has a clock of its own: the start delay, the game
    // tick, a rescue under way or the miss pause.
    const bool rescue = on(TimerId::TimerPreSalvataggio) || on(TimerId::TimerSalvataggio);
    if (!on(TimerId::TimerAvvio) && !on(TimerId::TimerGioco) && !rescue && !on(TimerId::TimerMiss))
        fail("a running game is frozen");
    // In play every waiting man's danger counts, but for a man being taken up.
    if (on(TimerId::TimerGioco) && !rescue)
        for (int b = 1; b <= 4; ++b)
            if (f.IsShown(seg.ManAt[b]) != on(seg.DangerTimers[b])) fail("a waiting man's danger does not count");
    // The set-down men always leave after their 250 ms, unless a loss froze them.
    if (f.IsShown(seg.SafeMen[2]) && !f.IsShown(seg.SafeMen[1])) fail("the second safe man without the first");
    if (f.IsShown(seg.SafeMen[1]) && !on(TimerId::TimerPostPunteggio) && !on(TimerId::TimerMiss))
        fail("the set-down men are left standing");
    if (s.HeliPos >= 1 && s.HeliPos <= 5 && !on(TimerId::TimerSalvataggio) && !on(TimerId::TimerMiss)) {
        const LadderSlots& row = seg.Ladder[s.HeliPos][1];
        if (f.IsShown(row.ML) != (s.MenCarried >= 1) || f.IsShown(row.MR) != (s.MenCarried == 2) ||
            f.IsShown(row.Bar) != (s.MenCarried >= 1))
            fail("the first ladder row does not show the men aboard");
    }
    return out.str();
}

// Rules on what one step may change; empty when all hold.
std::string brokenChanges(const GameState& before, const Device& d, const scenario::MemoryStore& store) {
    const GameState& s = d.state();
    std::string broken;
    // A record changes only to the score of a running game of its own kind,
    // and the store holds what memory holds.
    if (s.HiscoreA != before.HiscoreA && !(s.Mode == 1 && s.HiscoreA == s.Score && s.HiscoreA > before.HiscoreA))
        broken += "HiscoreA changed other than by a landing of Game A; ";
    if (s.HiscoreB != before.HiscoreB && !(s.Mode == 2 && s.HiscoreB == s.Score && s.HiscoreB > before.HiscoreB))
        broken += "HiscoreB changed other than by a landing of Game B; ";
    auto stored = [&store](const char* lowerCaseName) {
        const auto it = store.values().find(lowerCaseName);
        return it == store.values().end() ? std::string("none") : it->second;
    };
    if (s.HiscoreA != 0 && stored("hiscorea") != std::to_string(s.HiscoreA)) broken += "HiScoreA not stored; ";
    if (s.HiscoreB != 0 && stored("hiscoreb") != std::to_string(s.HiscoreB)) broken += "HiScoreB not stored; ";
    if (s.Score < before.Score && s.Score != 0) broken += "the score went down; ";
    return broken;
}

// What a step did, from the state before and after it.
void noteReached(Reached& reached, const GameState& before, const Device& d) {
    const GameState& s = d.state();
    if (s.InGame && s.Score == before.Score + 20) reached.landingOfTwo = true;
    if (before.Chances == 2 && s.Chances == 1) reached.firstMiss = true;
    if (before.Chances == 1 && s.Chances == 0) reached.gameOverByMisses = true;
    if (before.HeliPos != s.HeliPos && (s.HeliPos == 0 || s.HeliPos == 6)) reached.crash = true;
    if (s.InGame && s.SpawnPeriod == 10) reached.fastestPace = true;
    if (s.InGame && s.MenCarried == before.MenCarried + 1)
        reached.rescueAtColumn[static_cast<std::size_t>(s.HeliPos)] = true;
}

class GameRandomPlay : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(GameRandomPlay, KeepsEveryRuleThroughALongStretchOfRandomInput) {
    RandomPlay play(GetParam());
    for (int i = 0; i < 120000; ++i) {
        const GameState before = play.device().state();
        const std::string what = play.step();
        const std::string broken = brokenRules(play.device(), play.rig().desktop);
        ASSERT_EQ(broken, "") << "step " << i << " (" << what << ") at " << play.device().now() << " ms";
        ASSERT_EQ(brokenChanges(before, play.device(), play.rig().store), "")
            << "step " << i << " (" << what << ") at " << play.device().now() << " ms";
        noteReached(play.reached(), before, play.device());
    }
    const Reached& r = play.reached();
    EXPECT_TRUE(r.landingOfTwo);
    EXPECT_TRUE(r.firstMiss);
    EXPECT_TRUE(r.gameOverByMisses);
    EXPECT_TRUE(r.crash);
    EXPECT_TRUE(r.fastestPace);
    for (std::size_t c = 1; c <= 4; ++c) EXPECT_TRUE(r.rescueAtColumn[c]) << "no rescue at column " << c;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameRandomPlay, ::testing::Values(1u, 20240611u, 987654321u));

}  // namespace
}  // namespace zelvora

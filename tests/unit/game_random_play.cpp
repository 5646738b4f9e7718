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

#include "core/app/device.h"
#include "device_rules.h"
#include "core/platform/keys.h"
#include "scenario/simulated_device.h"

namespace zelvora {
namespace {

using testing::brokenChanges;
using testing::brokenRules;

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
        static constexpr std::array<int, 7> kKeys{kKeyLeft, kKeyRight,      kKeyLeft,      kKeyRight,
                                                  'A',      functionKey(3), functionKey(4)};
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
            ControlId::Puls_GameA, ControlId::Puls_GameB, ControlId::Puls_GameA,   ControlId::Puls_GameB,
            ControlId::Puls_Time,  ControlId::Puls_ACL,   ControlId::Puls_TimeSet, ControlId::Puls_AlarmSet,
            ControlId::Puls_Left,  ControlId::Puls_Right, ControlId::Im_ScreenTop, ControlId::Im_Base};
        static constexpr std::array<MouseButton, 4> kButtons{MouseButton::Left, MouseButton::Left, MouseButton::Right,
                                                             MouseButton::Middle};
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

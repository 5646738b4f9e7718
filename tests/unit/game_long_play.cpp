// A Game B played by a steady pilot up to the top of the readout: every
// landing draws the score, sets the pace by the score and writes the record,
// and at the top the score stays at 9990 while the readout keeps 9 9 8 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/device.h"
#include "scenario/pilot.h"
#include "scenario/simulated_device.h"

namespace zelvora {
namespace {

// The spawn period that play meets, by ranges of the score: the first chance
// up to 590, then a cycle of 400 points counted from 600 (or, in the second
// chance, from the score at the first miss).
int expectedPace(int score, int chances, int scoreAtMiss) {
    auto cycle = [](int n) {
        if (n > 400) n = (n - 1) % 400 + 1;
        if (n <= 140) return 30;
        if (n <= 290) return 20;
        return 10;
    };
    if (chances == 1) return cycle(score - scoreAtMiss);
    if (score <= 140) return 40;
    if (score <= 340) return 30;
    if (score <= 490) return 20;
    if (score <= 590) return 10;
    return cycle(score - 600);
}

std::string readoutOf(const Device& d) {
    std::string text;
    for (int p = 1; p <= 4; ++p) {
        const ControlId picture = d.face().pictureOf(d.segments().DigitPos[p]);
        char digit = '_';
        for (int n = 0; n <= 9; ++n)
            if (picture == d.segments().Digits[n]) digit = static_cast<char>('0' + n);
        text += digit;
    }
    return text;
}

std::string fourDigits(int n) {
    std::string text = std::to_string(n);
    return std::string(4 - text.size(), '0') + text;
}

TEST(GameLongPlay, ScoresUpToTheTopOfTheReadoutWithPaceAndRecordAtEveryLanding) {
    scenario::SimulatedDevice rig;
    rig.startToClock();
    Device& d = *rig.device;
    d.pressControl(ControlId::Puls_GameB, MouseButton::Left, 0, 0);
    d.releaseControl(ControlId::Puls_GameB, MouseButton::Left, 0, 0);

    int landings = 0;
    int landingsAtTop = 0;
    for (long steps = 0; landingsAtTop < 3; ++steps) {
        ASSERT_LT(steps, 2000000) << "the pilot is stuck at Score " << d.state().Score << ", HeliPos "
                                  << d.state().HeliPos << ", MenCarried " << d.state().MenCarried << ", at " << d.now()
                                  << " ms";
        const int before = d.state().Score;
        const int carriedBefore = d.state().MenCarried;
        scenario::pilotStep(d);
        const GameState& s = d.state();
        ASSERT_TRUE(s.InGame) << "the pilot lost the game at " << before;
        ASSERT_EQ(rig.desktop.errors.size(), 0u);
        const bool landed = carriedBefore > 0 && s.MenCarried == 0 && d.face().IsShown(ControlId::Im_ManSafe2);
        if (!landed) {
            ASSERT_EQ(s.Score, before);
            continue;
        }
        ++landings;
        const int expectedScore = before + 20 > 9990 ? 9990 : before + 20;
        ASSERT_EQ(s.Score, expectedScore) << "landing " << landings;
        ASSERT_EQ(s.SpawnPeriod, expectedPace(s.Score, s.Chances, s.ScoreAtMiss)) << "at Score " << s.Score;
        ASSERT_EQ(s.HiscoreB, s.Score);
        ASSERT_EQ(rig.store.readText("HiScoreB"), std::to_string(s.Score));
        ASSERT_FALSE(rig.store.readText("HiScoreA").has_value());
        // The readout follows the score until the clamp; from then on it keeps 9 9 8 0.
        ASSERT_EQ(readoutOf(d), before >= 9980 ? std::string("9980") : fourDigits(s.Score)) << "at Score " << s.Score;
        if (before >= 9980) ++landingsAtTop;
    }
    // 499 landings of two men up to 9980, then three at the top.
    EXPECT_EQ(landings, 502);
    EXPECT_EQ(d.state().Score, 9990);
    EXPECT_EQ(d.state().HiscoreB, 9990);
    EXPECT_EQ(readoutOf(d), "9980");
}

}  // namespace
}  // namespace zelvora

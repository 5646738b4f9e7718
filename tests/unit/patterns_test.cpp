// The building patterns and what the whole-screen patterns leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/face/patterns.h"
#include "scenario/simulated_sound.h"

namespace zelvora {
namespace {

using scenario::SimulatedSound;

using enum ControlId;

// The segments that make up the four buildings; shownBuildingSegments looks only at these, so what
// a pattern does to any other control never affects these tests.
const std::vector<ControlId> kBuildingSegments{
    Im_Smoke1,  Im_Smoke2,     Im_Smoke3,     Im_Fire1,   Im_Fire2,   Im_Fire3,      Im_Fire4,
    Im_Fire5,   Im_Building2A, Im_Building2B, Im_Quake2A, Im_Quake2B, Im_Building3A, Im_Building3B,
    Im_Quake3A, Im_Quake3B,    Im_Building4,  Im_Quake4A, Im_Quake4B, Im_Quake4C,    Im_Quake4D};

// Each test gets its own fresh sound, cues, face, segments, state and timers, so no test sees what
// another one left behind.
class PatternsTest : public ::testing::Test {
protected:
    // The segment tables are set up in the constructor, so they are ready before any test body
    // runs a pattern.
    PatternsTest() {
        seg.bindTables();
        seg.setLadderRows();
    }

    // A set makes the comparison with a case's expected segments ignore the order in which the
    // patterns showed them.
    std::set<ControlId> shownBuildingSegments() const {
        std::set<ControlId> shown;
        for (ControlId id : kBuildingSegments)
            if (face.IsShown(id)) shown.insert(id);
        return shown;
    }

    // The simulated sound is built with a callable that returns 0 every time it is called.
    SimulatedSound sound{[] { return 0; }};
    CuePlayers cues{sound};
    Face face;
    Segments seg;
    PlayState state;
    Timers timers;
    // ScreenPatterns is declared last because members are constructed in declaration order, so the
    // face, segments, state, timers and cues it is built from already exist when it is
    // constructed.
    ScreenPatterns patterns{face, seg, state, timers, cues};
};

// Every case starts with all building segments hidden, runs its patterns in order and then
// compares the segments left shown.
TEST_F(PatternsTest, EachBuildingLookFromEachStartingLook) {
    using Pattern = void (ScreenPatterns::*)(int);
    // what names the case in a failure, steps are the patterns to run with their building numbers,
    // and shown is the expected result.
    struct Case {
        const char* what;
        std::vector<std::pair<Pattern, int>> steps;
        std::set<ControlId> shown;
    };
    // Pointers to member functions let each case list its patterns as data; (patterns.*pattern)(b)
    // calls the chosen pattern for building b.
    const Pattern intact = &ScreenPatterns::MostraPalazzo;
    const Pattern danger = &ScreenPatterns::DangerPalazzo;
    const Pattern lost = &ScreenPatterns::NascondiPalazzo;
    // Building 1 has no outline: danger shows smoke, lost adds fire, and going back to danger
    // leaves only the smoke. Buildings 2 to 4 show an outline when intact and add cracks in
    // danger. For example, DangerPalazzo(2) followed by MostraPalazzo(2) leaves only Im_Building2A
    // and Im_Building2B. The last case mixes buildings to show that no pattern touches another
    // building's segments.
    const std::vector<Case> cases{
        {"1 in danger: smoke", {{danger, 1}}, {Im_Smoke1, Im_Smoke2, Im_Smoke3}},
        {"1 lost: smoke and fire",
         {{lost, 1}},
         {Im_Smoke1, Im_Smoke2, Im_Smoke3, Im_Fire1, Im_Fire2, Im_Fire3, Im_Fire4, Im_Fire5}},
        {"1 in danger after lost: the fire goes, the smoke stays",
         {{lost, 1}, {danger, 1}},
         {Im_Smoke1, Im_Smoke2, Im_Smoke3}},
        {"1 intact after lost", {{lost, 1}, {intact, 1}}, {}},
        {"2 intact: outline", {{intact, 2}}, {Im_Building2A, Im_Building2B}},
        {"2 in danger: outline and cracks", {{danger, 2}}, {Im_Building2A, Im_Building2B, Im_Quake2A, Im_Quake2B}},
        {"2 intact after danger: the cracks go, the outline stays",
         {{danger, 2}, {intact, 2}},
         {Im_Building2A, Im_Building2B}},
        {"2 lost after danger", {{danger, 2}, {lost, 2}}, {}},
        {"3 intact", {{intact, 3}}, {Im_Building3A, Im_Building3B}},
        {"3 in danger", {{danger, 3}}, {Im_Building3A, Im_Building3B, Im_Quake3A, Im_Quake3B}},
        {"3 lost after danger", {{danger, 3}, {lost, 3}}, {}},
        {"4 intact", {{intact, 4}}, {Im_Building4}},
        {"4 in danger", {{danger, 4}}, {Im_Building4, Im_Quake4A, Im_Quake4B, Im_Quake4C, Im_Quake4D}},
        {"4 intact after danger", {{danger, 4}, {intact, 4}}, {Im_Building4}},
        {"4 lost after danger", {{danger, 4}, {lost, 4}}, {}},
        {"each building's pattern touches only that building",
         {{danger, 2}, {lost, 1}, {intact, 4}, {danger, 3}},
         {Im_Building2A, Im_Building2B, Im_Quake2A, Im_Quake2B, Im_Smoke1, Im_Smoke2, Im_Smoke3, Im_Fire1, Im_Fire2,
          Im_Fire3, Im_Fire4, Im_Fire5, Im_Building4, Im_Building3A, Im_Building3B, Im_Quake3A, Im_Quake3B}},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so hiding every building segment first keeps one case's
        // leftovers out of the next.
        for (ControlId id : kBuildingSegments) face.Hide(id);
        for (const auto& [pattern, b] : c.steps) (patterns.*pattern)(b);
        EXPECT_EQ(shownBuildingSegments(), c.shown) << c.what;
    }
}

// Building numbers outside 1 to 4 must change neither the shown segments nor any drawn rectangle.
TEST_F(PatternsTest, OtherBuildingNumbersChangeNothing) {
    patterns.DangerPalazzo(2);
    patterns.NascondiPalazzo(1);
    const auto before = shownBuildingSegments();
    // This call empties the rectangles gathered from the set-up calls above, so the final check
    // sees only what the out-of-range calls changed.
    face.takeChangedRects();
    // 0 and 5 lie just outside the range 1 to 4, -1 is negative and 9 lies further out.
    for (int b : {0, 5, -1, 9}) {
        patterns.MostraPalazzo(b);
        patterns.DangerPalazzo(b);
        patterns.NascondiPalazzo(b);
        EXPECT_EQ(shownBuildingSegments(), before) << b;
    }
    EXPECT_TRUE(face.takeChangedRects().empty());
}

// The whole-screen patterns leave the readout to their callers, and only
// RiempiSchermo touches a variable or a timer.
TEST_F(PatternsTest, WholeScreenPatternsKeepTheReadoutAndTheirHandsOffState) {
    // Every flag starts out true and TimerGioco starts out running, so a pattern that cleared or
    // stopped one would show up below. Mode 2 checks that RiempiSchermo keeps the mode.
    state.Mode = 2;
    state.InGame = true;
    state.HeliEnabled = true;
    state.MoveLatch = true;
    timers.setEnabled(TimerId::TimerGioco, true);
    // Positions and digits are numbered from 1, so indices 1 to 4 are used and index 0 is left
    // alone.
    for (int p = 1; p <= 4; ++p)
        face.GivePicture(seg.DigitPos[static_cast<size_t>(p)], seg.Digits[static_cast<size_t>(p)]);
    auto readout = [&] {
        std::vector<ControlId> pictures;
        for (int p = 1; p <= 4; ++p) pictures.push_back(face.pictureOf(seg.DigitPos[static_cast<size_t>(p)]));
        return pictures;
    };
    const std::vector<ControlId> digits{Im_Num1, Im_Num2, Im_Num3, Im_Num4};

    patterns.PreparaSchermo();
    EXPECT_EQ(readout(), digits);
    patterns.SvuotaSchermo();
    EXPECT_EQ(readout(), digits);
    EXPECT_TRUE(state.InGame && state.HeliEnabled && state.MoveLatch);
    EXPECT_TRUE(timers.enabled(TimerId::TimerGioco));
    EXPECT_FALSE(timers.enabled(TimerId::TimerACL));

    // Of the whole-screen patterns, only this one changes state: it shows 8 on each digit, clears
    // the three flags and starts TimerACL, but it keeps Mode and leaves TimerGioco running.
    patterns.RiempiSchermo();
    EXPECT_EQ(readout(), (std::vector<ControlId>{Im_Num8, Im_Num8, Im_Num8, Im_Num8}));
    EXPECT_FALSE(state.InGame || state.HeliEnabled || state.MoveLatch);
    EXPECT_EQ(state.Mode, 2);
    EXPECT_TRUE(timers.enabled(TimerId::TimerACL));
    EXPECT_TRUE(timers.enabled(TimerId::TimerGioco));
}

// RiempiSchermo first shows every segment, so PreparaSchermo must hide everything outside the
// expected set.
TEST_F(PatternsTest, PreparaSchermoFromEverySegmentShown) {
    patterns.RiempiSchermo();
    patterns.PreparaSchermo();
    std::set<ControlId> shown;
    // Going through the whole of kControls, and not just the buildings, catches any stray control
    // that is left shown.
    for (const auto& control : kControls)
        if (face.IsShown(control.id)) shown.insert(control.id);
    const std::set<ControlId> expected{Im_Base,       Puls_Time,     Puls_GameA,    Puls_GameB,   Puls_Left,
                                       Puls_Right,    Puls_TimeSet,  Puls_AlarmSet, Puls_ACL,     Im_NumPos1,
                                       Im_NumPos2,    Im_NumPos3,    Im_NumPos4,    Im_Heli5,     Im_Building2A,
                                       Im_Building2B, Im_Building3A, Im_Building3B, Im_Building4, Im_ScreenTop};
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace zelvora

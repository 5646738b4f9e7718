// Reading a replay for playing it: the lines a recorded game holds, and a
// clear refusal for anything else or for a replay too long to play.
#include <gtest/gtest.h>

#include "replay/replay_script.h"

namespace zelvora::replay {
namespace {

TEST(ReplayScript, ReadsTheSetUpAndTheStepsInOrder) {
    const auto reading = readReplayScript(
        "# header\ntime 23:59:57.900\nscreen 800 600\nstored HiscoreA 120\nstart\nplay\nwait 2100\n"
        "down Puls_GameB left 3 4\ndraws 2 4\nwait 90\nup Puls_GameB left\nkey down right\nmove Im_Base 5 6 left\n"
        "expect Score 0\nmenu PM_8Exit\n");
    ASSERT_TRUE(reading.script) << reading.error;
    const ReplayScript& s = *reading.script;
    EXPECT_EQ(s.setUp.timeOfDayMs, ((23 * 60 + 59) * 60 + 57) * 1000LL + 900);
    EXPECT_EQ(s.setUp.screenWidth, 800);
    ASSERT_EQ(s.setUp.stored.size(), 1u);
    EXPECT_EQ(s.setUp.stored[0], (std::pair<std::string, std::string>{"HiscoreA", "120"}));
    EXPECT_EQ(s.lengthMs, 2190);
    ASSERT_EQ(s.steps.size(), 9u);
    EXPECT_TRUE(std::holds_alternative<PlayStep>(s.steps[0]));
    const auto& down = std::get<MouseStep>(s.steps[2]);
    EXPECT_EQ(down.control, ControlId::Puls_GameB);
    EXPECT_EQ(down.x, 3);
    EXPECT_EQ(std::get<DrawsStep>(s.steps[3]).windows, (std::vector<int>{2, 4}));
    EXPECT_TRUE(std::get<MouseStep>(s.steps[7]).leftHeld);
    EXPECT_EQ(std::get<MenuStep>(s.steps[8]).item, MenuItem::PM_8Exit);
}

TEST(ReplayScript, RefusesWhatNoRecordedGameHolds) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"start\nrepeat 3\nend\n", "line 2: a replay holds no such line: repeat"},
        {"wait 1000\ntime 10:00:00\n", "line 2: set-up after start-up: time"},
        {"draws 5\n", "line 1: bad number: 5"},
        {"down Im_Man1\n", "line 1: not a control the mouse reaches: Im_Man1"},
        {"wait 3600000000\n", "line 1: bad number: 3600000000"},
        {"wait 86400000\nwait 1\n", "line 2: the replay lasts longer than a day"},
        {"\x01\x02\xff binary\n", "line 1: a replay holds no such line: \\x01\\x02\\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = readReplayScript(c.text);
        EXPECT_FALSE(reading.script);
        EXPECT_EQ(reading.error, c.error);
    }
}

}  // namespace
}  // namespace zelvora::replay

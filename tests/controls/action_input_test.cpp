// Actions reaching a headless device through the front-end-neutral input:
// face buttons pressed as the mouse presses them, chords, the pause and the
// controller in the open menu.
#include <gtest/gtest.h>

#include <vector>

#include "controls/action_input.h"
#include "core/platform/keys.h"
#include "scenario/simulated_device.h"

namespace zelvora::controls {
namespace {

class ActionInputTest : public ::testing::Test {
protected:
    ActionInputTest() {
        rig.startAndPlay();
        rig.advance(2001);
    }
    ActionInput::Port port() {
        return {[](const std::function<void()>& call) { call(); }, [this] { return paused; },
                [this](bool p) { paused = p; }};
    }
    const GameState& state() { return rig.device->state(); }

    scenario::SimulatedDevice rig;
    bool paused = false;
    bool menuOpen = false;
    std::vector<MenuMove> moves;
    ActionInput input{*rig.device, port(),
                      ActionInput::Hooks{{},
                                         [this] { menuOpen = true; },
                                         [this] { return menuOpen; },
                                         [this](MenuMove move) { moves.push_back(move); },
                                         {},
                                         {}}};
};

TEST_F(ActionInputTest, FaceButtonsArePressedAndReleasedAndTheArrowsAreTheDevicesKeys) {
    input.actionDown(Action::GameA);
    EXPECT_TRUE(state().InGame);
    EXPECT_TRUE(state().ButtonHeld);
    EXPECT_FALSE(rig.device->face().IsShown(ControlId::Puls_GameA));
    input.actionDown(Action::GameA, true);  // a held key's repeat presses nothing again
    input.actionUp(Action::GameA);
    EXPECT_FALSE(state().ButtonHeld);
    EXPECT_TRUE(rig.device->face().IsShown(ControlId::Puls_GameA));
    input.actionDown(Action::MoveLeft);
    input.actionUp(Action::MoveLeft);
    EXPECT_EQ(state().HeliPos, 4);
}

TEST_F(ActionInputTest, AChordWorksOnceBothButtonsAreDownAndOneButtonAloneItsOwnAction) {
    input.padDown(PadButton::South);
    input.padUp(PadButton::South);
    ASSERT_TRUE(state().InGame);
    input.padDown(PadButton::LeftShoulder);
    EXPECT_TRUE(state().InGame);
    input.padDown(PadButton::RightShoulder);
    EXPECT_FALSE(state().InGame) << "both shoulders are ACL";
    input.padUp(PadButton::RightShoulder);
    input.padUp(PadButton::LeftShoulder);
}

TEST_F(ActionInputTest, ThePauseLetsHeldButtonsGoAndOnlyTheMenusKeysThrough) {
    input.actionDown(Action::GameA);
    input.actionDown(Action::Pause);
    input.actionUp(Action::Pause);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(state().ButtonHeld) << "the pause lets the held button go";
    input.actionUp(Action::GameA);
    input.actionDown(Action::MoveLeft);
    input.deviceKeyDown(kKeyRight);
    EXPECT_EQ(state().HeliPos, 5) << "nothing moves while paused";
    input.deviceKeyDown(functionKey(1));
    EXPECT_TRUE(rig.device->windowShown(Window::AboutForm)) << "the menu's keys still reach the device";
}

TEST_F(ActionInputTest, TheOpenMenuTakesTheControllerByTheTable) {
    input.padDown(PadButton::Back);
    input.padUp(PadButton::Back);
    ASSERT_TRUE(menuOpen);
    for (const PadButton button : {PadButton::DpadDown, PadButton::DpadUp, PadButton::South, PadButton::Start,
                                   PadButton::East, PadButton::Back}) {
        input.padDown(button);
        input.padUp(button);
    }
    EXPECT_EQ(moves, (std::vector{MenuMove::Down, MenuMove::Up, MenuMove::Choose, MenuMove::Close, MenuMove::Close}));
    EXPECT_FALSE(paused) << "Start in the menu is not the pause";
    EXPECT_FALSE(state().InGame) << "South in the menu is not GAME A";
}

}  // namespace
}  // namespace zelvora::controls

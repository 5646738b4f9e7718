// Actions reaching a headless device through the front-end-neutral input:
// face buttons pressed as the mouse presses them, chords, the pause and the
// controller in the open menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/action_input.h"
#include "core/app/input_observer.h"
#include "core/platform/keys.h"
#include "scenario/simulated_device.h"

namespace zelvora::controls {
namespace {

// Every test starts from a simulated device that startAndPlay has started and that has run on by
// 2001 ms before any input arrives.
class ActionInputTest : public ::testing::Test {
protected:
    ActionInputTest() {
        rig.startAndPlay();
        rig.advance(2001);
    }
    // The port runs each delivered call at once, on the caller's stack, so an input's effect is
    // visible on the very next line. The pause is read from and written to paused.
    ActionInput::Port port() {
        return {[](const std::function<void()>& call) { call(); }, [this] { return paused; },
                [this](bool p) { paused = p; }};
    }
    const GameState& state() { return rig.device->state(); }

    scenario::SimulatedDevice rig;
    bool paused = false;
    bool menuOpen = false;
    std::vector<MenuMove> moves;
    // This member is declared after rig, paused, menuOpen and moves because its port and hooks
    // capture them. Of the six hook slots, only the menu opener, the open-menu test and the move
    // sink are filled.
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
    // MoveLeft acts as the device's left key and moves HeliPos from 5, where it stands at this
    // point, to 4.
    EXPECT_EQ(state().HeliPos, 4);
}

// South alone plays GAME A. A shoulder held alone leaves the game running; the chord acts only
// once the second shoulder is also down.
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
    // Pausing while GAME A is held must release it, so the device never keeps a button down
    // through the pause.
    input.actionDown(Action::Pause);
    input.actionUp(Action::Pause);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(state().ButtonHeld) << "the pause lets the held button go";
    input.actionUp(Action::GameA);
    input.actionDown(Action::MoveLeft);
    // Both the action and a raw device key are dropped while paused, so HeliPos stays at 5.
    input.deviceKeyDown(kKeyRight);
    EXPECT_EQ(state().HeliPos, 5) << "nothing moves while paused";
    // Function key 1 passes through the pause and opens the About window.
    input.deviceKeyDown(functionKey(1));
    EXPECT_TRUE(rig.device->windowShown(Window::AboutForm)) << "the menu's keys still reach the device";
}

// The face button's events as the device takes them, one line each.
class EventLog final : public InputObserver {
public:
    // Each press line holds the control's number and the point the press reports, so a case can
    // tell a pointer's point from a key's default.
    void pressed(ControlId control, MouseButton, int x, int y) override {
        lines.push_back("press " + std::to_string(static_cast<int>(control)) + " " + std::to_string(x) + " " +
                        std::to_string(y));
    }
    void released(ControlId control, MouseButton) override {
        lines.push_back("release " + std::to_string(static_cast<int>(control)));
    }
    // Moves and menu choices are not compared by any case, so they are not logged.
    void moved(ControlId, int, int) override {}
    void keyDown(int key) override { lines.push_back("keydown " + std::to_string(key)); }
    void keyUp(int key) override { lines.push_back("keyup " + std::to_string(key)); }
    void menuChosen(MenuItem) override {}
    std::vector<std::string> lines;
};

TEST_F(ActionInputTest, APointerAndAKeyOnTheSameFaceButtonPressItOnceAndReleaseItOnce) {
    EventLog log;
    rig.device->setInputObserver(&log);
    const std::string gameA = std::to_string(static_cast<int>(ControlId::Puls_GameA));
    const std::string left = std::to_string(kKeyLeft);
    // A key press carries no pointer point, so the face button is reported pressed at its centre:
    // half the control's width and half its height.
    const std::string centre = std::to_string(controlInfo(ControlId::Puls_GameA).width / 2) + " " +
                               std::to_string(controlInfo(ControlId::Puls_GameA).height / 2);
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> events;
    };
    // In each pair, whichever of pointer and key comes first sends the single press, and whichever
    // lets go last sends the single release; the other half of the pair sends nothing.
    const std::vector<Case> cases{
        {"the pointer first, at its point; the key lets go first",
         [&] {
             input.faceButtonDown(ControlId::Puls_GameA, 3, 4);
             input.actionDown(Action::GameA);
             input.actionUp(Action::GameA);
             input.faceButtonUp(ControlId::Puls_GameA);
         },
         {"press " + gameA + " 3 4", "release " + gameA}},
        {"the key first; the pointer lets go first",
         [&] {
             input.actionDown(Action::GameA);
             input.faceButtonDown(ControlId::Puls_GameA, 3, 4);
             input.faceButtonUp(ControlId::Puls_GameA);
             input.actionUp(Action::GameA);
         },
         {"press " + gameA + " " + centre, "release " + gameA}},
        {"an arrow pressed by the pointer is its key, and the held key's repeats still reach the device",
         [&] {
             input.faceButtonDown(ControlId::Puls_Left, 1, 1);
             input.actionDown(Action::MoveLeft);
             input.actionDown(Action::MoveLeft, true);
             input.actionUp(Action::MoveLeft);
             input.faceButtonUp(ControlId::Puls_Left);
         },
         {"keydown " + left, "keydown " + left, "keyup " + left}},
        {"a pause in between releases the button once; no release follows",
         [&] {
             input.faceButtonDown(ControlId::Puls_GameA, 3, 4);
             input.actionDown(Action::GameA);
             input.setPaused(true);
             input.faceButtonUp(ControlId::Puls_GameA);
             input.setPaused(false);
             input.actionUp(Action::GameA);
         },
         {"press " + gameA + " 3 4", "release " + gameA}},
        {"a pointer on a control that is no action's button does nothing",
         [&] {
             input.faceButtonDown(ControlId::Im_Base, 3, 4);
             input.faceButtonUp(ControlId::Im_Base);
         },
         {}},
    };
    // All cases run one after another on one device, so each case must leave every button up. The
    // log is cleared first so each case is compared only with its own events.
    for (const Case& c : cases) {
        log.lines.clear();
        c.run();
        EXPECT_EQ(log.lines, c.events) << c.what;
    }
    // The observer is removed here because log is a local, while the fixture's device outlives the
    // test body.
    rig.device->setInputObserver(nullptr);
}

// Back opens the menu through the hook. No hook ever resets menuOpen, so every later press is
// taken as a menu press, and the six presses yield the five moves listed.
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

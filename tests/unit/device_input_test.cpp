// Mouse routing of the face as the desktop delivers it, in window
// coordinates: hit testing, press capture, the drag and the pop-up menu.
#include <gtest/gtest.h>

#include "core/platform/keys.h"
#include "scenario/simulated_device.h"

namespace zelvora {
namespace {

using enum ControlId;

class DeviceInputTest : public ::testing::Test {
protected:
    DeviceInputTest() {
        rig.startAndPlay();
        rig.advance(2001);
    }
    Device& device() { return *rig.device; }
    const GameState& state() { return rig.device->state(); }

    scenario::SimulatedDevice rig;
};

TEST_F(DeviceInputTest, APressOnTheScreenReachesTheCoverInItsOwnCoordinates) {
    // Over the helicopter, shown by the all-segments test after an ACL click.
    device().mouseDown(465, 230, MouseButton::Left);
    device().mouseUp(465, 230, MouseButton::Left);
    ASSERT_TRUE(device().face().IsShown(Im_Heli1));
    device().mouseDown(190, 110, MouseButton::Left);
    EXPECT_EQ(state().DragX, 190 - 145);
    EXPECT_EQ(state().DragY, 110 - 64);
    device().mouseUp(190, 110, MouseButton::Left);
}

TEST_F(DeviceInputTest, ALeftDragMovesTheWindowByThePointersOffset) {
    const int left = device().windowLeft(), top = device().windowTop();
    device().mouseDown(30, 400, MouseButton::Left);  // the frame
    EXPECT_EQ(state().DragX, 30);
    EXPECT_EQ(state().DragY, 400);
    device().mouseMove(50, 390, true);
    EXPECT_EQ(device().windowLeft(), left + 20);
    EXPECT_EQ(device().windowTop(), top - 10);
    // Captured: a move reported outside the window still drags.
    device().mouseMove(-70, 460, true);
    EXPECT_EQ(device().windowLeft(), left + 20 - 100);
    EXPECT_EQ(device().windowTop(), top - 10 + 60);
    device().mouseUp(-70, 460, MouseButton::Left);
    device().mouseMove(100, 100, false);
    EXPECT_EQ(device().windowLeft(), left - 80);
    EXPECT_EQ(device().windowTop(), top + 50);
}

TEST_F(DeviceInputTest, APressedButtonKeepsTheMouseUntilItsRelease) {
    device().mouseDown(30, 400, MouseButton::Left);
    device().mouseUp(30, 400, MouseButton::Left);
    const int left = device().windowLeft(), top = device().windowTop();
    device().mouseDown(450, 90, MouseButton::Left);  // GAME A
    EXPECT_TRUE(state().ButtonHeld);
    EXPECT_FALSE(device().face().IsShown(Puls_GameA));
    // Dragged across the face and the screen: the window stays, no drag point is taken.
    device().mouseMove(300, 150, true);
    device().mouseMove(10, 10, true);
    EXPECT_EQ(device().windowLeft(), left);
    EXPECT_EQ(device().windowTop(), top);
    // A press of the other button goes to the pressed control too.
    device().mouseDown(300, 150, MouseButton::Middle);
    EXPECT_EQ(state().DragX, 30);
    EXPECT_EQ(state().DragY, 400);
    device().mouseUp(300, 150, MouseButton::Middle);
    EXPECT_FALSE(state().ButtonHeld);
    // Released far away, even outside the window: still GAME A's release.
    device().mouseUp(-20, 900, MouseButton::Left);
    EXPECT_FALSE(state().ButtonHeld);
    EXPECT_TRUE(device().face().IsShown(Puls_GameA));
    // The capture is over: the face drags again.
    device().mouseDown(30, 400, MouseButton::Left);
    device().mouseMove(31, 400, true);
    EXPECT_EQ(device().windowLeft(), left + 1);
}

TEST_F(DeviceInputTest, TheRightButtonReleaseRunsTheReleaseThenOpensTheMenu) {
    struct Case {
        int x, y;
        int releaseX, releaseY;
        MouseButton button;
        int popups;
    };
    const std::vector<Case> cases{
        {450, 90, 450, 90, MouseButton::Right, 1},   // on GAME A
        {450, 90, 200, 300, MouseButton::Right, 1},  // GAME A, released elsewhere
        {30, 400, 30, 400, MouseButton::Right, 1},   // the frame
        {200, 150, 200, 150, MouseButton::Left, 0},  // the screen, left button
        {90, 165, 90, 165, MouseButton::Middle, 0},  // TIME(S)
    };
    for (const auto& c : cases) {
        const int before = rig.desktop.popups;
        const int left = device().windowLeft(), top = device().windowTop();
        device().mouseDown(c.x, c.y, c.button);
        device().mouseMove(c.releaseX, c.releaseY, false);
        device().mouseUp(c.releaseX, c.releaseY, c.button);
        EXPECT_EQ(rig.desktop.popups - before, c.popups) << c.x << "," << c.y;
        EXPECT_FALSE(state().ButtonHeld) << c.x << "," << c.y;
        EXPECT_TRUE(device().face().IsShown(Puls_GameA));
        EXPECT_EQ(device().windowLeft(), left);
        EXPECT_EQ(device().windowTop(), top);
    }
}

TEST_F(DeviceInputTest, HiddenButtonsAndTheirHolesReachTheFaceBelow) {
    // The left arrow picture is hidden while its key is down: a press there
    // reaches the face and starts a drag.
    device().keyDown(kKeyLeft);
    ASSERT_FALSE(device().face().IsShown(Puls_Left));
    device().mouseDown(70, 300, MouseButton::Left);
    EXPECT_EQ(state().DragX, 70);
    EXPECT_EQ(state().DragY, 300);
    device().mouseUp(70, 300, MouseButton::Left);
    device().keyUp(kKeyLeft);
    // Shown again, it takes the press and nothing is dragged.
    device().mouseDown(71, 301, MouseButton::Left);
    EXPECT_EQ(state().DragX, 70);
    device().mouseUp(71, 301, MouseButton::Left);
}

TEST(DeviceStartTest, AFailingOpenShowsOneErrorBoxAndTheDeviceGoesOn) {
    scenario::SimulatedDevice silent;
    silent.sound.setMissingFolder(true);
    silent.device->start();
    ASSERT_EQ(silent.desktop.errors.size(), 1u);
    EXPECT_NE(silent.desktop.errors[0].find("START.WAV"), std::string::npos) << silent.desktop.errors[0];
    EXPECT_TRUE(silent.device->windowShown(Window::Form1));
    EXPECT_TRUE(silent.device->windowShown(Window::SplashForm));
    EXPECT_FALSE(silent.device->windowShown(Window::AboutForm));
    silent.device->Puls_PlayClick();
    silent.advance(2001);
    EXPECT_TRUE(silent.device->face().IsShown(Im_TimePP));
    EXPECT_EQ(silent.desktop.errors.size(), 1u);
}

}  // namespace
}  // namespace zelvora

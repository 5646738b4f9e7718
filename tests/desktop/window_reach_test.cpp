// Where the frameless face may lie: a grip of it on some screen, or all of
// it on the nearest one.
#include <gtest/gtest.h>

#include "desktop/face/window_reach.h"
#include "desktop/runtime/window_place.h"

namespace zelvora::desktop {
namespace {

// Two screens side by side, the right one smaller and with a panel on top.
const QList<QRect> kScreens = {QRect(0, 0, 1920, 1080), QRect(1920, 40, 1280, 984)};
const QSize kFace(559, 440);

TEST(WindowReach, AGripOfTheFaceStaysOnTheNearestScreen) {
    struct Case {
        QPoint wanted, kept;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},                // wholly on a screen
        {{-400, 300}, {-400, 300}},              // 159 columns left on the screen: enough
        {{-600, 300}, {64 - 559, 300}},          // past the left edge
        {{1800, 300}, {1800, 300}},              // across the two screens
        {{3190, 300}, {3200 - 64, 300}},         // past the right screen's edge
        {{2500, 1060}, {2500, 1024 - 64}},       // below the smaller screen: back onto it
        {{1000, 1060}, {1000, 1080 - 64}},       // 20 rows on the screen are no grip
        {{1000, 5000}, {1000, 1080 - 64}},       // far below
        {{2500, -400}, {2500, 40 + 64 - 440}},   // above the panel of the right screen
        {{-5000, -5000}, {64 - 559, 64 - 440}},  // far off the top-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted.x()) + "," + std::to_string(c.wanted.y()));
        EXPECT_EQ(placeInReach(c.wanted, kFace, kScreens), c.kept);
    }
    EXPECT_EQ(placeInReach({-5000, 7}, kFace, {}), QPoint(-5000, 7)) << "no screen, nothing to keep it on";
    // A window smaller than the grip keeps all of itself on the screen.
    EXPECT_EQ(placeInReach({-100, -100}, QSize(40, 30), kScreens), QPoint(0, 0));
}

TEST(WindowReach, AllOfTheFaceOnTheNearestScreen) {
    EXPECT_EQ(placeOnNearest({3000, 900}, kFace, kScreens), QPoint(3200 - 559, 1024 - 440));
    EXPECT_EQ(placeOnNearest({-300, 900}, kFace, kScreens), QPoint(0, 1080 - 440));
    // Larger than the screen: its top-left corner at the screen's.
    EXPECT_EQ(placeInside({50, 50}, QSize(2000, 1200), QRect(0, 0, 1920, 1080)), QPoint(0, 0));
}

TEST(WindowPlace, AWindowOpensCentredOnTheFaceAndWholeOnItsScreen) {
    const QRect screen(1920, 40, 1280, 984);
    const QSize box(300, 120);
    struct Case {
        const char* what;
        QRect face;
        QPoint topLeft;
    };
    // clang-format off
    const Case cases[] = {
        {"in the middle of the screen", {QPoint(2200, 300), kFace}, {2200 + 279 - 150, 300 + 220 - 60}},
        {"face half off the left edge",  {QPoint(1700, 300), kFace}, {1920, 300 + 220 - 60}},
        {"face off the bottom-right",    {QPoint(3000, 900), kFace}, {3200 - 300, 1024 - 120}},
        {"face under the panel",         {QPoint(2500, -200), kFace}, {2500 + 279 - 150, 40}},
        {"full screen face",             screen,                      {1920 + 640 - 150, 40 + 492 - 60}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(centredOn(c.face, box, screen), c.topLeft);
    }
    // Larger than the screen: its top-left corner at the screen's.
    EXPECT_EQ(centredOn({QPoint(2200, 300), kFace}, QSize(1400, 1000), screen), screen.topLeft());
}

}  // namespace
}  // namespace zelvora::desktop

// The face's controls at run time: what a handler's changes report for
// redrawing, and which control a mouse event reaches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenario/simulated_device.h"
#include "core/face/face.h"

namespace zelvora {
namespace {

using enum ControlId;

// Expected rects come back in the order of the ids given, so each list below spells out the order
// a report must have; the vector comparison is element by element.
std::vector<Rect> rectsOf(std::initializer_list<ControlId> ids) {
    std::vector<Rect> rects;
    for (ControlId id : ids) rects.push_back(controlInfo(id).rect());
    return rects;
}

// A report is checked against the look at the last report, not against each call: a show followed
// by a hide of the same control nets to nothing.
TEST(FaceChangesTest, ReportsOnlyWhatLooksDifferentFromTheLastReport) {
    struct Case {
        const char* what;
        std::function<void(Face&)> handler;
        std::vector<Rect> expected;
    };
    // Each expected list is in stacking order. The last case calls GameA's hide third, yet
    // Puls_GameA comes first in its report.
    const std::vector<Case> cases{
        {"a segment shown", [](Face& f) { f.Show(Im_Heli3); }, rectsOf({Im_Heli3})},
        {"a segment shown and hidden again",
         [](Face& f) {
             f.Show(Im_Heli3);
             f.Hide(Im_Heli3);
         },
         {}},
        {"a shown button hidden and shown again",
         [](Face& f) {
             f.Hide(Puls_Time);
             f.Show(Puls_Time);
         },
         {}},
        {"showing a shown control", [](Face& f) { f.Show(Im_Base); }, {}},
        {"hiding a hidden control", [](Face& f) { f.Hide(Im_Man1); }, {}},
        {"a readout position given a digit", [](Face& f) { f.GivePicture(Im_NumPos2, Im_Num8); },
         rectsOf({Im_NumPos2})},
        {"a readout digit given and taken back",
         [](Face& f) {
             f.GivePicture(Im_NumPos2, Im_Num8);
             f.GivePicture(Im_NumPos2, None);
         },
         {}},
        {"a hidden control given a picture", [](Face& f) { f.GivePicture(Im_Heli2, Im_Heli1); }, {}},
        {"several changes, in stacking order whatever the order of the calls",
         [](Face& f) {
             f.Show(Im_Quake4D);
             f.GivePicture(Im_NumPos4, Im_Num1);
             f.Hide(Puls_GameA);
             f.Show(Im_TimePM);
         },
         rectsOf({Puls_GameA, Im_TimePM, Im_NumPos4, Im_Quake4D})},
    };
    // A fresh Face per case makes the as-loaded face the baseline. The second take must be empty
    // because taking a report consumes it.
    for (const auto& c : cases) {
        Face face;
        c.handler(face);
        EXPECT_EQ(face.takeChangedRects(), c.expected) << c.what;
        EXPECT_TRUE(face.takeChangedRects().empty()) << c.what << ": reported twice";
    }
}

// The baseline moves with every report. After Num8 is reported for NumPos1, giving Num8 again
// reports nothing. Num1 and the hidden colon differ from that report, so both come back.
TEST(FaceChangesTest, AChangeUndoneInALaterHandlerIsReportedAgain) {
    Face face;
    face.GivePicture(Im_NumPos1, Im_Num8);
    face.Show(Im_TimePP);
    EXPECT_EQ(face.takeChangedRects(), rectsOf({Im_NumPos1, Im_TimePP}));
    face.GivePicture(Im_NumPos1, Im_Num8);
    EXPECT_TRUE(face.takeChangedRects().empty());
    face.GivePicture(Im_NumPos1, Im_Num1);
    face.Hide(Im_TimePP);
    EXPECT_EQ(face.takeChangedRects(), rectsOf({Im_NumPos1, Im_TimePP}));
}

// Through the device: one clock tick reports the readout positions whose
// digit changed and the colon, and nothing else.
TEST(FaceChangesTest, AClockTickReportsTheChangedDigitsAndTheColon) {
    scenario::SimulatedDevice rig;
    // Start time in milliseconds since midnight: (9*60+59)*60*1000 + 57*1000 is 09:59:57.
    rig.clock.setStart((9 * 60 + 59) * 60 * 1000LL + 57 * 1000);  // 09:59:57
    rig.startAndPlay();
    rig.advance(2000);  // the test ends; the readout still shows 8 8 8 8
    // Drops the changes piled up by start and the all-segments test, so the next report holds only
    // the tick's.
    rig.device->takeChangedRects();
    // 57 s + 2000 ms + 1 ms is 09:59:59.001. The readout goes from 8 8 8 8 to 0 9 5 9, so each of
    // the four positions differs.
    rig.advance(1);  // 09:59:59.001
    EXPECT_EQ(rig.device->takeChangedRects(), rectsOf({Im_NumPos1, Im_NumPos2, Im_TimePP, Im_NumPos3, Im_NumPos4}));
    rig.advance(500);  // colon off, same time
    EXPECT_EQ(rig.device->takeChangedRects(), rectsOf({Im_TimePP}));
    rig.advance(500);  // 10:00:00.001: every digit changes, the colon comes back
    EXPECT_EQ(rig.device->takeChangedRects(), rectsOf({Im_NumPos1, Im_NumPos2, Im_TimePP, Im_NumPos3, Im_NumPos4}));
}

// The cases sit on the edges of the controls. Puls_Time takes x 113 but not 114 at y 104, and
// Puls_ACL takes 474 but not 475. Im_ScreenTop takes (411, 243) but not (412, 200) or (300, 244).
// The face takes (558, 439), while 559, 440 and -1 give None.
TEST(FaceHitTest, TheTopMostShownControlUnderThePointer) {
    struct Case {
        int x, y;
        ControlId expected;
    };
    const std::vector<Case> cases{
        {0, 0, Im_Base},         {558, 439, Im_Base},      {68, 83, Puls_Time},      {113, 104, Puls_Time},
        {114, 104, Im_Base},     {450, 90, Puls_GameA},    {460, 226, Puls_ACL},     {474, 240, Puls_ACL},
        {475, 240, Im_Base},     {90, 165, Puls_TimeSet},  {90, 230, Puls_AlarmSet}, {70, 300, Puls_Left},
        {145, 64, Im_ScreenTop}, {411, 243, Im_ScreenTop}, {412, 200, Im_Base},      {300, 244, Im_Base},
        {5, 405, Im_Base},  // a digit glyph lies there, never shown
        {-1, 0, None},           {559, 10, None},          {10, 440, None},
    };
    const Face face;
    for (const auto& c : cases) EXPECT_EQ(face.controlAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Even with every control shown, both corners of each segment hit Im_ScreenTop, so it stacks above
// all of them.
TEST(FaceHitTest, ScreenTopCoversEverySegmentEvenWhenShown) {
    Face face;
    for (const auto& control : kControls) face.Show(control.id);
    for (const auto& control : kControls) {
        const int index = static_cast<int>(control.id);
        // Segments are taken as the ids from Im_TimePM to Im_Quake4D by enum value.
        if (index < static_cast<int>(Im_TimePM) || index > static_cast<int>(Im_Quake4D)) continue;
        const Rect r = control.rect();
        EXPECT_EQ(face.controlAt(r.left, r.top), Im_ScreenTop) << control.name;
        // The far corner is one in from right() and bottom().
        EXPECT_EQ(face.controlAt(r.right() - 1, r.bottom() - 1), Im_ScreenTop) << control.name;
    }
}

// Each hide peels one layer. Hiding Im_ScreenTop exposes a shown segment, and a shown digit glyph
// takes (5, 405). With Im_Base hidden, nothing is left at (1, 1).
TEST(FaceHitTest, HiddenControlsAreSkipped) {
    Face face;
    face.Hide(Puls_GameA);
    EXPECT_EQ(face.controlAt(450, 90), Im_Base);
    face.Hide(Im_ScreenTop);
    face.Show(Im_Heli1);
    EXPECT_EQ(face.controlAt(190, 110), Im_Heli1);
    face.Hide(Im_Heli1);
    EXPECT_EQ(face.controlAt(190, 110), Im_Base);
    face.Show(Im_Num0);
    EXPECT_EQ(face.controlAt(5, 405), Im_Num0);
    face.Hide(Im_Base);
    EXPECT_EQ(face.controlAt(1, 1), None);
}

// None as a control id throws std::invalid_argument from every accessor, the read-only IsShown
// included.
TEST(FaceTest, EmptyTableSlotIsAnErrorNotASilentNoOp) {
    Face face;
    EXPECT_THROW(face.Show(None), std::invalid_argument);
    EXPECT_THROW(face.Hide(None), std::invalid_argument);
    EXPECT_THROW((void)face.IsShown(None), std::invalid_argument);
    EXPECT_THROW(face.GivePicture(None, Im_Num1), std::invalid_argument);
}

// As loaded, a readout position is shown with no picture and a glyph is its own picture.
TEST(FaceTest, AsLoadedAndPictureSharing) {
    const Face face;
    EXPECT_TRUE(face.IsShown(Im_NumPos1));
    EXPECT_EQ(face.pictureOf(Im_NumPos1), None);
    EXPECT_EQ(face.pictureOf(Im_Num5), Im_Num5);
    EXPECT_EQ(face.pictureOf(Im_Heli2), None);  // a copy, not received yet

    // Only a started device has given the copy controls their pictures.
    scenario::SimulatedDevice rig;
    rig.device->start();
    const Face& started = rig.device->face();
    struct Share {
        ControlId target, source;
    };
    // A copy may share a picture across kinds, as with Im_Man3 and Im_ManSafe2 taking Im_Miss1's.
    const std::vector<Share> shares{
        {Im_Miss2, Im_Miss1},         {Im_Heli5, Im_Heli1},       {Im_Heli5ML1, Im_Heli1ML1},
        {Im_Heli4Bar1, Im_Heli1Bar1}, {Im_Heli2MR1, Im_Heli1MR1}, {Im_Heli4MR2, Im_Heli1MR1},
        {Im_Heli1Bar2, Im_Heli1Bar1}, {Im_Heli3ML3, Im_Heli1ML1}, {Im_Heli3Bar3, Im_Heli1Bar1},
        {Im_Man3, Im_Miss1},          {Im_ManSafe2, Im_Miss1}};
    for (const auto& share : shares)
        EXPECT_EQ(started.pictureOf(share.target), share.source) << controlInfo(share.target).name;
    // Every control marked PictureKind::Copy must show the picture named by its copyOf.
    for (const auto& control : kControls) {
        if (control.picture != PictureKind::Copy) continue;
        EXPECT_EQ(started.pictureOf(control.id), control.copyOf) << control.name;
    }
}

}  // namespace
}  // namespace zelvora

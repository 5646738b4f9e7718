// The program on a screen of some density (the test command runs this with
// QT_SCALE_FACTOR 1, 1.5, 2 and 3 on a 3840 x 2160 offscreen screen) and at
// each zoom: the face drawn from a set at least as dense as the screen,
// partial repaints that leave exactly what a full repaint draws, pointers
// landing on the same controls, and the zoom kept between runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <memory>

#include "desktop/app/application.h"
#include "desktop/runtime/monotonic_clock.h"
#include "desktop/face/face_window.h"
#include "desktop/face/zoom.h"
#include "program_test_support.h"

namespace zelvora::desktop {
namespace {

class DenseScreen : public testing::ProgramTest {
protected:
    void play() {
        clickPlay();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    FaceWindow& face() { return program->faceWindow(); }
    double ratio() { return face().devicePixelRatioF(); }

    // What the window shows now, in device pixels: its backing store as the
    // repaints so far left it. The window must stand at the screen's origin.
    QImage shown() {
        const QRect g = face().geometry();
        EXPECT_EQ(g.topLeft(), QPoint(0, 0));
        QImage image = face().screen()->grabWindow(0, 0, 0, g.width(), g.height()).toImage();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // The whole face drawn afresh.
    QImage drawnAfresh() { return face().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QPoint logicalCentreOf(ControlId id) {
        const QRect place = face().faceScale().toPixels(controlInfo(id).rect());
        return QPointF(QPointF(place.center()) / ratio()).toPoint();
    }
};

void expectSamePixels(const QImage& shown, const QImage& afresh, const char* when) {
    ASSERT_EQ(shown.size(), afresh.size()) << when;
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != afresh.pixel(x, y)) {
                if (differing++ == 0) first = {x, y};
            }
    EXPECT_EQ(differing, 0) << when << ": first at " << first.x() << "," << first.y();
}

TEST_F(DenseScreen, StartUpReadsOnlyTheSetItShows) {
    const int scale = pictureScaleFor(ratio());
    // Read while the splash is up, once it is on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->facePictures().isLoaded(scale); }));
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(program->facePictures().isLoaded(s), s == scale) << s << "x";
    EXPECT_GE(scale * 1.0 + 1e-9, std::min(ratio(), 3.0)) << "the set is at least as dense as the screen";
}

// At a whole density the segments are the set's own pixels, one to one: at
// 2x and above that is detail a pixel-doubled 1x picture cannot have. (A
// fractional screen ratio is zoomed to a whole density: 1.5 x 200 %.)
TEST_F(DenseScreen, SegmentsAreDrawnPixelForPixelFromTheSetForTheScreen) {
    play();  // every segment lit
    for (int percent : kZoomSteps)
        if (std::abs(percent / 100.0 * ratio() - std::round(percent / 100.0 * ratio())) < 1e-9) {
            face().setZoom(percent);
            break;
        }
    face().show();
    settle();
    const FaceScale scale = face().faceScale();
    ASSERT_TRUE(scale.drawsPicturesAsTheyAre()) << "density " << scale.density();
    const int s = scale.pictureScale();
    const QImage afresh = drawnAfresh();
    const QImage picture =
        QImage(QStringLiteral(ZELVORA_SOURCE_ASSETS "/face/") + facePictureFile(ControlId::Im_Heli1, s))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(37, 20) * s);
    for (ControlId id : {ControlId::Im_Heli1, ControlId::Im_Heli3}) {
        const QRect place = face().faceScale().toPixels(controlInfo(id).rect());
        ASSERT_EQ(place.size(), picture.size());
        int mixedBlocks = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == qRgb(0, 0, 0)) {
                    ASSERT_EQ(afresh.pixel(place.topLeft() + QPoint(x, y)), qRgb(0, 0, 0)) << x << "," << y;
                }
                if (s > 1 && x % s == 0 && y % s == 0) {
                    bool mixed = false;
                    for (int dy = 0; dy < s; ++dy)
                        for (int dx = 0; dx < s; ++dx)
                            mixed = mixed || afresh.pixel(place.topLeft() + QPoint(x + dx, y + dy)) !=
                                                 afresh.pixel(place.topLeft() + QPoint(x, y));
                    mixedBlocks += mixed ? 1 : 0;
                }
            }
        if (s > 1) {
            EXPECT_GT(mixedBlocks, 0) << "the helicopter shows " << s << " x " << s << " blocks only";
        }
    }
}

// A game runs in real time, so segments come and go; after each change the
// window shows exactly what drawing the whole face afresh gives, at every
// zoom (150 % and 250 % are fractional densities even on a 1x screen).
TEST_F(DenseScreen, PartialRepaintsLeaveExactlyWhatAFullRepaintDraws) {
    // The game's time is set by hand: each step is a quarter of a second of
    // play without a quarter of a second of waiting.
    ManualClock clock(program->device().now());
    program->driver().setClock(clock);
    play();
    face().show();
    settle();
    for (int percent : {100, 150, 250}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        face().setZoom(percent);
        face().move(0, 0);
        settle();
        face().repaint();
        program->driver().deliver(
            [this] { program->device().pressControl(ControlId::Puls_GameA, MouseButton::Left, 5, 5); });
        program->driver().deliver(
            [this] { program->device().releaseControl(ControlId::Puls_GameA, MouseButton::Left, 5, 5); });
        for (int step = 0; step < 6; ++step) {
            clock.advanceMilliseconds(250);
            program->driver().poll();
            settle();
            expectSamePixels(shown(), drawnAfresh(), "during play");
        }
        // Hiding every segment at once repaints the whole screen area.
        program->driver().deliver(
            [this] { program->device().pressControl(ControlId::Puls_Time, MouseButton::Left, 5, 5); });
        program->driver().deliver(
            [this] { program->device().releaseControl(ControlId::Puls_Time, MouseButton::Left, 5, 5); });
        settle();
        expectSamePixels(shown(), drawnAfresh(), "after the game stops");
    }
}

TEST_F(DenseScreen, ClicksAndDragsLandOnTheSameControlsAtEveryZoom) {
    play();
    face().show();
    settle();
    const QSize area = face().screen()->availableGeometry().size();
    for (int percent : kZoomSteps) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        // Only the zooms at which the face fits the screen are shown.
        if (largestFittingZoom(percent, area) != percent) continue;
        face().setZoom(percent);
        face().move(100, 100);
        program->driver().deliver([&] {
            program->device().mainWindowMoved(static_cast<int>(std::lround(100 / (percent / 100.0))),
                                              static_cast<int>(std::lround(100 / (percent / 100.0))));
        });
        settle();
        // The TIME button looks pressed while held, wherever in its place it is pressed.
        const QRect place = face().faceScale().toPixels(controlInfo(ControlId::Puls_Time).rect());
        // The first and last whole logical positions over the place, and its middle.
        const double r = ratio();
        const QPoint first(static_cast<int>(std::ceil(place.left() / r)), static_cast<int>(std::ceil(place.top() / r)));
        const QPoint last(static_cast<int>(std::floor(place.right() / r)),
                          static_cast<int>(std::floor(place.bottom() / r)));
        for (const QPoint logical : {first, last, (first + last) / 2}) {
            QTest::mousePress(&face(), Qt::LeftButton, Qt::NoModifier, logical);
            EXPECT_FALSE(program->device().face().IsShown(ControlId::Puls_Time)) << logical.x() << "," << logical.y();
            QTest::mouseRelease(&face(), Qt::LeftButton, Qt::NoModifier, logical);
            EXPECT_TRUE(program->device().face().IsShown(ControlId::Puls_Time));
        }
        // A drag on the face moves the window with the pointer, and the
        // device records the move in its own pixels.
        const QPoint grip = logicalCentreOf(ControlId::Im_ScreenTop);
        const QPoint before = face().pos();
        const int leftBefore = program->device().windowLeft();
        QMouseEvent press(QEvent::MouseButtonPress, grip, face().mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&face(), &press);
        const QPoint moved = grip + QPoint(60, 45);
        QMouseEvent move(QEvent::MouseMove, moved, face().mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&face(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, moved, face().mapToGlobal(moved), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&face(), &release);
        const QPoint shift = face().pos() - before;
        const double z = percent / 100.0;
        EXPECT_LE(std::abs(shift.x() - 60), std::ceil(z)) << shift.x();
        EXPECT_LE(std::abs(shift.y() - 45), std::ceil(z)) << shift.y();
        EXPECT_NEAR(program->device().windowLeft() - leftBefore, 60 / z, 1.0);
    }
}

TEST_F(DenseScreen, ZoomKeysStopAtTheLargestThatFitsKeepTheCentreExactlyAndOutliveTheProgram) {
    play();
    face().show();
    settle();
    const QRect area = face().screen()->availableGeometry();
    const int largest = largestFittingZoom(kZoomSteps.back(), area.size());
    const QPoint startPlace = face().pos();
    const QPointF centre = QRectF(face().geometry()).center();
    // Up by Ctrl+Plus (and Ctrl+=) past the largest that fits: it stops there,
    // the window on the screen, its centre within half a pixel of where it was.
    int expected = kDefaultZoom;
    for (int press = 0; press < 5; ++press) {
        QTest::keyClick(&face(), press % 2 == 0 ? Qt::Key_Plus : Qt::Key_Equal, Qt::ControlModifier);
        expected = std::min(zoomedIn(expected), largest);
        EXPECT_EQ(face().zoomPercent(), expected);
        EXPECT_EQ(face().size(), FaceScale(expected / 100.0).windowSize());
        EXPECT_TRUE(area.contains(face().geometry()));
        EXPECT_LE((QRectF(face().geometry()).center() - centre).manhattanLength(), 1.0);
    }
    // Down again: back on the very pixel it started from.
    for (int press = 0; press < 5; ++press) QTest::keyClick(&face(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(face().zoomPercent(), kDefaultZoom);
    EXPECT_EQ(face().pos(), startPlace);
    EXPECT_EQ(QPoint(program->device().windowLeft(), program->device().windowTop()), startPlace);

    // Ctrl+wheel, away from the player; near the screen's corner the zoomed
    // window stays on the screen.
    face().move(area.right() - 600, area.bottom() - 450);
    QWheelEvent wheel(QPointF(10, 10), face().mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&face(), &wheel);
    EXPECT_EQ(face().zoomPercent(), std::min(zoomedIn(kDefaultZoom), largest));
    EXPECT_TRUE(area.contains(face().geometry()));
    for (int press = 0; press < 5; ++press) QTest::keyClick(&face(), Qt::Key_Plus, Qt::ControlModifier);

    program.reset();
    start();
    EXPECT_EQ(program->faceWindow().zoomPercent(), largest) << "remembered after a restart";
    EXPECT_EQ(program->faceWindow().size(), FaceScale(largest / 100.0).windowSize());
    program.reset();
    ::testing::internal::CaptureStderr();
    start(kZoomSteps.back());
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(program->faceWindow().zoomPercent(), largest) << "a zoom too large for the screen is lowered";
    EXPECT_EQ(told.find("--zoom 300") != std::string::npos, largest < kZoomSteps.back()) << told;
    program.reset();
    start(100);
    EXPECT_EQ(program->faceWindow().zoomPercent(), 100) << "the command line wins";
    QTest::keyClick(&face(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(face().zoomPercent(), 100);
}

}  // namespace
}  // namespace zelvora::desktop

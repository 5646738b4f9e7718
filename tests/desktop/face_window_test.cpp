// The face as the program draws it, and the program's windows and keys on
// Qt's offscreen platform.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "desktop/app/application.h"
#include "desktop/face/face_renderer.h"
#include "desktop/runtime/monotonic_clock.h"
#include "desktop/face/face_window.h"
#include "desktop/runtime/message_boxes.h"
#include "desktop/shell/controls_window.h"
#include "desktop/shell/popup_menu.h"
#include "program_test_support.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

QImage renderFace(const Face& face, const FacePictures& pictures) {
    // Draws the face onto a white image of the face's own size at a default FaceScale, so tests
    // compare the renderer's real output pixel by pixel; any place no picture covers stays white.
    QImage image(kFaceWidth, kFaceHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    FaceRenderer renderer;
    renderer.setScale(FaceScale(), pictures);
    renderer.paint(painter, image.rect(), face);
    return image;
}

QImage regionOf(const QImage& image, ControlId id) {
    // controlInfo gives the control's rectangle in face pixels; copying that area lets two renders
    // be compared only where this one control is drawn.
    const Rect r = controlInfo(id).rect();
    return image.copy(r.left, r.top, r.width, r.height);
}

TEST(DrawingRule, TransparentPicturesLeaveOutTheirBackgroundColour) {
    // A 2 x 1 one-bit image whose colour table has index 0 black and index 1 white: pixel (0, 0)
    // is black and (1, 0) is white, so the two-colour rule must keep the first and clear the
    // second.
    QImage twoColour(2, 1, QImage::Format_Mono);
    twoColour.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    twoColour.setPixel(0, 0, 0);
    twoColour.setPixel(1, 0, 1);
    const QImage drawnTwo = leaveOutColour(twoColour, PictureKind::TwoColour);
    EXPECT_EQ(qAlpha(drawnTwo.pixel(0, 0)), 255) << "black strokes stay";
    EXPECT_EQ(qAlpha(drawnTwo.pixel(1, 0)), 0) << "white is left out";

    // A full-colour picture leaves out its bottom-left pixel's colour, whatever it is.
    QImage fullColour(2, 2, QImage::Format_RGB32);
    fullColour.setPixel(0, 1, qRgb(48, 16, 16));
    fullColour.setPixel(1, 1, qRgb(200, 200, 255));
    // The top-left pixel repeats the key colour of the bottom-left (0, 1), so it must lose its
    // alpha too, while white at (1, 0) stays: the colour left out is read from the picture, not
    // fixed to white.
    fullColour.setPixel(0, 0, qRgb(48, 16, 16));
    fullColour.setPixel(1, 0, qRgb(255, 255, 255));
    const QImage drawnFull = leaveOutColour(fullColour, PictureKind::FullColour);
    EXPECT_EQ(qAlpha(drawnFull.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(drawnFull.pixel(0, 1)), 0);
    EXPECT_EQ(qAlpha(drawnFull.pixel(1, 0)), 255) << "white stays in a full-colour picture";
    EXPECT_EQ(qAlpha(drawnFull.pixel(1, 1)), 255);
}

// Fixture: ensureApplication runs before the first test of the suite, so the member initialiser
// can already load the shipped pictures; each test gets its own freshly loaded pictures and a new
// Face to show, hide or give pictures on.
class ShippedFace : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::ensureApplication(); }
    FacePictures pictures = FacePictures::load(ZELVORA_SOURCE_ASSETS "/face");
    Face face;
};

TEST_F(ShippedFace, LadderPieceShowsAsASolidBlackBar) {
    // Every pixel of the bar's rectangle must be pure black; ASSERT stops at the first pixel that
    // is not and prints its x and y.
    face.Show(ControlId::Im_Heli1Bar1);
    const QImage bar = regionOf(renderFace(face, pictures), ControlId::Im_Heli1Bar1);
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) ASSERT_EQ(bar.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

TEST_F(ShippedFace, BlackCornerPicturesStillShowTheirStrokes) {
    // The base render without any of the four pictures; each one is shown, its region must differ
    // from this base, and it is hidden again so the next comparison starts from the same face.
    const QImage empty = renderFace(face, pictures);
    for (ControlId id : {ControlId::Im_Heli1MR1, ControlId::Im_Quake2A, ControlId::Im_TimePM, ControlId::Im_TimePP}) {
        face.Show(id);
        EXPECT_NE(regionOf(renderFace(face, pictures), id), regionOf(empty, id)) << controlInfo(id).name;
        face.Hide(id);
    }
}

TEST_F(ShippedFace, DarkStrokeOfBuilding2CoversItsOutline) {
    face.Show(ControlId::Im_Building2A);
    // The render with only the outline shown; Building2B is drawn over it, must turn its whole
    // rectangle the dark colour (48, 16, 16), and when hidden must give back exactly this image.
    const QImage outlineOnly = renderFace(face, pictures);
    face.Show(ControlId::Im_Building2B);
    const QImage both = renderFace(face, pictures);
    const QImage stroke = regionOf(both, ControlId::Im_Building2B);
    for (int y = 0; y < stroke.height(); ++y)
        for (int x = 0; x < stroke.width(); ++x) ASSERT_EQ(stroke.pixel(x, y), qRgb(48, 16, 16));
    face.Hide(ControlId::Im_Building2B);
    EXPECT_EQ(renderFace(face, pictures), outlineOnly);
}

TEST_F(ShippedFace, ReadoutPositionsDrawTheDigitTheyWereGiven) {
    // The render before any digit is given, used both to see that the digit changes the position
    // and as the sky the digit is drawn over.
    const QImage blank = renderFace(face, pictures);
    face.GivePicture(ControlId::Im_NumPos1, ControlId::Im_Num8);
    const QImage eight = renderFace(face, pictures);
    EXPECT_NE(regionOf(eight, ControlId::Im_NumPos1), regionOf(blank, ControlId::Im_NumPos1));
    // Drawn transparent: the sky beneath shows between the strokes.
    const QImage digit = regionOf(eight, ControlId::Im_NumPos1);
    const QImage sky = regionOf(blank, ControlId::Im_NumPos1);
    // Counts pixels the digit leaves equal to the blank render; one or more proves the digit
    // picture has transparent places rather than an opaque box.
    int unchanged = 0;
    for (int y = 0; y < digit.height(); ++y)
        for (int x = 0; x < digit.width(); ++x) unchanged += digit.pixel(x, y) == sky.pixel(x, y);
    EXPECT_GT(unchanged, 0);
}

// A progressive JPEG whose second scan brings a Huffman table that cannot
// be: its header is sound, and only decoding finds the fault.
void breakALaterScan(const QString& path) {
    // Reads the shipped picture and writes it back over the same path as a progressive JPEG, so
    // the file holds several scans.
    const QImage picture(path);
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Searching for a Huffman table marker (FF C4) only from the first start-of-scan marker (FF
    // DA) on skips the tables of the header, so the change is found only while decoding; indexOf
    // returns -1 when no such table exists.
    const qsizetype laterTable = bytes.indexOf("\xFF\xC4", bytes.indexOf("\xFF\xDA"));
    ASSERT_GT(laterTable, 0) << "no table after the first scan";
    // The counts of codes per length, 16 bytes after the segment's length and class.
    for (qsizetype i = laterTable + 5; i < laterTable + 21; ++i) bytes[i] = '\xFF';
    // The byte count is unchanged, so writing over the start replaces the file's content without
    // needing to truncate it.
    file.seek(0);
    file.write(bytes);
}

// One way of damaging a face picture: name becomes the test's suffix, file is the picture under
// face/ that is damaged, and damage edits it in place.
struct BrokenPictureCase {
    const char* name;
    const char* file;
    void (*damage)(const QString& path);
    const char* told;    // what the message says after the file's quoted path
    bool headerShowsIt;  // whether the check of the headers finds it
};

class BrokenFacePicture : public ::testing::TestWithParam<BrokenPictureCase> {};

TEST_P(BrokenFacePicture, IsReportedWithItsFileNameByTheCheckOrTheDecoding) {
    // Every shipped picture is copied into a temporary face folder, so damage touches only copies;
    // the damaged copy is made owner read and write before damage runs on it.
    const BrokenPictureCase& c = GetParam();
    testing::ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("face")));
    for (const QString& name : QDir(ZELVORA_SOURCE_ASSETS "/face").entryList(QDir::Files))
        QFile::copy(ZELVORA_SOURCE_ASSETS "/face/" + name, dir.filePath("face/" + name));
    const QString path = dir.filePath(QString("face/") + c.file);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // ASSERT_NO_FATAL_FAILURE stops the test when the damage itself failed, for example a remove
    // or mkfifo that did not succeed.
    ASSERT_NO_FATAL_FAILURE(c.damage(path));
    // Named where it lies, in double quotes, as every message of the program names a file.
    const std::string told = '"' + path.toStdString() + "\": " + c.told;

    // The header check must throw exactly when headerShowsIt is set, and then name the quoted path
    // followed by the case's text; for cases whose text is empty, only the quoted path and ": "
    // are checked.
    try {
        FacePictures::check(dir.filePath("face"));
        EXPECT_FALSE(c.headerShowsIt) << "the check passed the damage";
    } catch (const PictureError& error) {
        EXPECT_TRUE(c.headerShowsIt) << error.what();
        EXPECT_NE(std::string(error.what()).find(told), std::string::npos) << error.what();
    }
    // The full load must throw in every case, so damage the header check misses, as in the
    // later-scan case, is still reported with the file's name.
    try {
        FacePictures::load(dir.filePath("face"));
        FAIL() << "the damage was accepted";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find(told), std::string::npos) << error.what();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BrokenFacePicture, ::testing::Values(
    BrokenPictureCase{"NotAPicture", "Im_Heli1.bmp",
        [](const QString& path) { QFile file(path); ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)); file.write("not a picture"); },
        "", true},
    BrokenPictureCase{"Missing", "Puls_Time.jpg",
        [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "the file is missing", true},
    // A face cut short, as by an interrupted copy: the decoder alone would make a grey face of it.
    BrokenPictureCase{"CutShort", "Im_Base.jpg",
        [](const QString& path) { ASSERT_TRUE(QFile(path).resize(2000)); }, "the file is damaged or incomplete", true},
    BrokenPictureCase{"TwoColourWithColours", "Im_Heli1.bmp",
        [](const QString& path) { ASSERT_TRUE(QImage(path).convertToFormat(QImage::Format_RGB888).save(path, "bmp")); },
        "it must be a two-colour (1 bit per pixel) bitmap", true},
    BrokenPictureCase{"WrongSize", "Im_Fire1.bmp",
        [](const QString& path) { ASSERT_TRUE(QImage(path).copy(0, 0, 10, 10).save(path, "bmp")); },
        "it is 10 x 10 pixels, it must be 20 x 46", true},
    BrokenPictureCase{"BadTableInALaterScan", "Puls_Time.jpg", breakALaterScan, "", false},
    BrokenPictureCase{"CutInsideItsHeader", "Im_Heli1.bmp",
        [](const QString& path) { ASSERT_TRUE(QFile(path).resize(20)); }, "the file is damaged or is no picture", true},
    BrokenPictureCase{"AFolderInItsPlace", "Im_Fire1.bmp",
        [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); ASSERT_TRUE(QDir().mkdir(path)); },
        "it is a folder, not a file", true},
    // A named pipe nobody writes to would hold an ordinary open for ever.
    BrokenPictureCase{"ANamedPipeInItsPlace", "Im_Base.jpg",
        [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
        "it is a named pipe, not a file", true},
    BrokenPictureCase{"ALinkToADevice", "Im_Base.jpg",
        [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); ASSERT_TRUE(QFile::link("/dev/zero", path)); },
        "it is a device, not a file", true}),
    [](const ::testing::TestParamInfo<BrokenPictureCase>& param) { return std::string(param.param.name); });
// clang-format on

class Program : public testing::ProgramTest {
protected:
    // Runs the events play queued, so the face is shown and placed before the test looks at it.
    void play() {
        clickPlay();
        QCoreApplication::processEvents();
    }
};

// Before play the face is parked at (-600, -500); with its 559 x 440 size its right and bottom
// edges end at -41 and -60, wholly off any screen placed at the origin.
TEST_F(Program, StartsWithTheSplashWindowAndTheFaceOffTheScreen) {
    EXPECT_TRUE(program->splashWindow().isVisible());
    EXPECT_FALSE(program->aboutWindow().isVisible());
    EXPECT_EQ(program->faceWindow().pos(), QPoint(-600, -500));
    EXPECT_EQ(program->faceWindow().size(), QSize(559, 440));
    EXPECT_FALSE(program->faceWindow().isVisible()) << "wholly off the screen, the face is not mapped";
    ASSERT_EQ(errors.size(), 1) << "no sound server: one error box";
    EXPECT_TRUE(QFile::exists(config.filePath("Quenmoth/Zelvora.conf"))) << "the store is created at start";
}

TEST_F(Program, PlayMapsTheFaceAndDragsNeverTakeItOffTheScreen) {
    play();
    FaceWindow& face = program->faceWindow();
    EXPECT_TRUE(face.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // After play the face is centred on the available area and never put at a negative place: on a
    // 1024 x 768 area it goes to (232, 164), and on an area narrower than 559 its x is 0.
    EXPECT_EQ(face.pos(), QPoint(std::max(0, (screen.width() - 559) / 2), std::max(0, (screen.height() - 440) / 2)));

    // The device's own drag, asked past every edge and corner: a 64 x 64 grip
    // of the face stays on the screen, and the device's record follows.
    const int right = screen.right() + 1 - 64, bottom = screen.bottom() + 1 - 64;
    const int left = screen.left() + 64 - 559, top = screen.top() + 64 - 440;
    struct Case {
        QPoint asked, kept;
    };
    // Each case asks for a place far past an edge or corner and expects it clamped; the last,
    // (120, 90), lies inside the range and must be kept as asked.
    const Case cases[] = {
        {{-5000, 100}, {left, 100}},     {{5000, 100}, {right, 100}},     {{100, -5000}, {100, top}},
        {{100, 5000}, {100, bottom}},    {{-5000, -5000}, {left, top}},   {{5000, -5000}, {right, top}},
        {{-5000, 5000}, {left, bottom}}, {{5000, 5000}, {right, bottom}}, {{120, 90}, {120, 90}}};
    for (const Case& c : cases) {
        Device& device = program->device();
        program->driver().deliver([&] {
            device.mouseDown(200, 150, MouseButton::Left);
            // mouseMove takes window coordinates: adding the asked place minus the window's
            // current place moves the grabbed point (200, 150) so that, unclamped, the window's
            // corner would land on the asked place.
            device.mouseMove(200 + c.asked.x() - device.windowLeft(), 150 + c.asked.y() - device.windowTop(), true);
            device.mouseUp(200, 150, MouseButton::Left);
        });
        EXPECT_EQ(face.pos(), c.kept) << "asked " << c.asked.x() << "," << c.asked.y();
        EXPECT_TRUE(face.isVisible());
        // The device's record of its window place must follow the clamped place, not the asked
        // one.
        EXPECT_EQ(QPoint(device.windowLeft(), device.windowTop()), c.kept);
    }
}

// Sends a mouse event as the window system reports it: at a global place, the
// window's own coordinates taken from where the window is now.
void sendMouse(QWidget& window, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    // The local position is worked out from where the window is at the moment of sending, so after
    // the window has been moved the same global point gives a different local point, as a real
    // window system reports it.
    QMouseEvent event(type, QPointF(global - window.pos()), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

TEST_F(Program, ADragMovesTheFaceByThePointersRealMovementFromItsRealPlace) {
    play();
    FaceWindow& face = program->faceWindow();
    const QPoint start = face.pos();
    const QPoint grabbed(200, 150);
    sendMouse(face, QEvent::MouseButtonPress, start + grabbed, Qt::LeftButton, Qt::LeftButton);
    sendMouse(face, QEvent::MouseMove, start + grabbed + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    // Grabbed at local (200, 150), a global pointer move of (30, 20) moves the window by the same
    // (30, 20).
    EXPECT_EQ(face.pos(), start + QPoint(30, 20));
    // The window system puts the window elsewhere than asked (as a window
    // manager keeping it on the screen does): the next step starts from there,
    // and the grabbed point comes back under the pointer.
    face.move(start + QPoint(5, 5));
    sendMouse(face, QEvent::MouseMove, start + grabbed + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
    // From start + (5, 5) the expected place is where the grabbed point is again under the pointer
    // at grabbed + (40, 25), that is start + (40, 25), whatever the window system did between the
    // two moves.
    EXPECT_EQ(face.pos(), start + QPoint(40, 25));
    EXPECT_EQ(QPoint(program->device().windowLeft(), program->device().windowTop()), face.pos());
    sendMouse(face, QEvent::MouseButtonRelease, start + grabbed + QPoint(40, 25), Qt::LeftButton, Qt::NoButton);
    // Without the button held, moves do not drag.
    sendMouse(face, QEvent::MouseMove, start + grabbed + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(face.pos(), start + QPoint(40, 25));
}

TEST_F(Program, AScreenThatShrinksUnderTheFaceBringsItBack) {
    play();
    FaceWindow& face = program->faceWindow();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Where a screen that grew smaller, or another one that went, leaves it.
    face.move(area.right() + 300, area.bottom() + 300);
    // Emitting the screen's signal by hand stands for a change of the offscreen screen; the area
    // itself is the same, so only the face's place off the screen calls for correction.
    emit screen->availableGeometryChanged(area);
    QCoreApplication::processEvents();
    // Here the face is brought wholly onto the area, its right edge on area.right(), stricter than
    // the 64-pixel grip that drags keep.
    EXPECT_EQ(face.pos(), QPoint(area.right() + 1 - 559, area.bottom() + 1 - 440)) << "wholly on the nearest screen";
    EXPECT_TRUE(face.isVisible());
    EXPECT_EQ(QPoint(program->device().windowLeft(), program->device().windowTop()), face.pos());
}

TEST_F(Program, BeforePlayTheFaceStaysParkedOffTheScreen) {
    FaceWindow& face = program->faceWindow();
    // Before play the same signal must leave the parked face, and the device's record of it, where
    // they were.
    emit QGuiApplication::primaryScreen()->availableGeometryChanged(
        QGuiApplication::primaryScreen()->availableGeometry());
    QCoreApplication::processEvents();
    EXPECT_EQ(face.pos(), QPoint(-600, -500));
    EXPECT_FALSE(face.isVisible());
    EXPECT_EQ(program->device().windowLeft(), -600);
}

TEST_F(Program, F11ShowsTheFaceOnTheWholeScreenCentredOnBlackAndBack) {
    play();
    FaceWindow& face = program->faceWindow();
    const QPoint place = face.pos();
    // Held GAME A latches the helicopter on any key the device sees; F11 is not one.
    program->driver().deliver(
        [this] { program->device().pressControl(ControlId::Puls_GameA, MouseButton::Left, 5, 5); });
    QTest::keyClick(&face, Qt::Key_F11);
    // MoveLatch stays off only if F11 was kept from the device's key handler while GAME A was
    // held.
    EXPECT_FALSE(program->device().state().MoveLatch) << "F11 is the desktop's, not the device's";
    program->driver().deliver(
        [this] { program->device().releaseControl(ControlId::Puls_GameA, MouseButton::Left, 5, 5); });
    ASSERT_TRUE(face.isFullScreenView());
    EXPECT_TRUE(program->popupMenu().fullScreenAction()->isChecked());
    const QRect screen = face.screen()->geometry();
    EXPECT_EQ(face.geometry(), screen);
    // As large as fits, centred: black bars at the sides of a wider screen.
    const FaceScale scale = face.faceScale();
    // Scaled to fit, at least one side of the scaled window equals the screen's; the other side
    // leaves bars.
    EXPECT_TRUE(scale.windowSize().width() == screen.width() || scale.windowSize().height() == screen.height());
    const QImage shown = face.grab().toImage();
    // Half the spare room on each side centres the face: a scaled size of 1372 x 1080 on a 1920 x
    // 1080 screen gives an offset of (274, 0).
    const QPoint offset((screen.width() - scale.windowSize().width()) / 2,
                        (screen.height() - scale.windowSize().height()) / 2);
    for (const QPoint corner : {QPoint(0, 0), QPoint(screen.width() - 1, screen.height() - 1)})
        EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
    // A point 20 pixels below the top middle of the centred face lies inside it and must not be
    // black.
    EXPECT_NE(shown.pixelColor(offset + QPoint(scale.windowSize().width() / 2, 20)), QColor(Qt::black));
    // A click lands on the control drawn under it.
    const QRect time = scale.toPixels(controlInfo(ControlId::Puls_Time).rect()).translated(offset);
    QTest::mousePress(&face, Qt::LeftButton, Qt::NoModifier, time.center());
    EXPECT_FALSE(program->device().face().IsShown(ControlId::Puls_Time));
    QTest::mouseRelease(&face, Qt::LeftButton, Qt::NoModifier, time.center());
    // A drag does not move a face that fills the screen.
    program->driver().deliver([this] {
        program->device().mouseDown(200, 150, MouseButton::Left);
        program->device().mouseMove(260, 190, true);
        program->device().mouseUp(260, 190, MouseButton::Left);
    });
    EXPECT_EQ(face.geometry(), screen);

    // The menu item returns, as F11 again does.
    program->popupMenu().fullScreenAction()->trigger();
    // Leaving full screen restores the 559 x 440 window at the place it had before, and the
    // device's record of it.
    EXPECT_FALSE(face.isFullScreenView());
    EXPECT_EQ(face.geometry(), QRect(place, QSize(559, 440)));
    EXPECT_EQ(QPoint(program->device().windowLeft(), program->device().windowTop()), place);
    QTest::keyClick(&face, Qt::Key_F11);
    EXPECT_TRUE(face.isFullScreenView());
    QTest::keyClick(&face, Qt::Key_F11);
    EXPECT_FALSE(face.isFullScreenView());
    QTest::keyClick(&face, Qt::Key_Escape);
    EXPECT_TRUE(program->device().quitRequested()) << "Esc stays Exit";
}

TEST_F(Program, AlwaysOnTopIsKeptBetweenRuns) {
    // The on-top choice is stored: reset destroys the program and start builds a new one, which
    // must read back both the window flag and the checked menu item.
    play();
    EXPECT_FALSE(program->faceWindow().isOnTop());
    program->popupMenu().onTopAction()->trigger();
    EXPECT_TRUE(program->faceWindow().isOnTop());
    EXPECT_TRUE(program->faceWindow().isVisible()) << "still on the screen";
    program.reset();
    start();
    EXPECT_TRUE(program->faceWindow().isOnTop());
    EXPECT_TRUE(program->popupMenu().onTopAction()->isChecked());
    program->popupMenu().onTopAction()->trigger();
    program.reset();
    start();
    EXPECT_FALSE(program->faceWindow().isOnTop());
    // The view settings file must not be readable by group or others.
    QFile settings(config.filePath("Quenmoth/zelvora-view.conf"));
    EXPECT_EQ(settings.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(Program, AlwaysOnTopAndFullScreenInAnyOrderKeepTheOneWindowAndItsPlace) {
    play();
    FaceWindow& face = program->faceWindow();
    const WId native = face.winId();
    const QRect normal = face.geometry();
    QAction* onTop = program->popupMenu().onTopAction();
    // clang-format off
    const char* const orders[] = {"TFF", "FTF", "FFT", "TT", "FTTF"};
    // clang-format on
    for (const char* order : orders) {
        SCOPED_TRACE(order);
        for (const char* c = order; *c != '\0'; ++c) {
            if (*c == 'T')
                onTop->trigger();
            else
                QTest::keyClick(&face, Qt::Key_F11);
            QCoreApplication::processEvents();
            // After every single step the window handle's flags and states must agree with the
            // menu and the view, and the face must stay visible.
            EXPECT_EQ(face.isOnTop(), onTop->isChecked());
            ASSERT_NE(face.windowHandle(), nullptr);
            EXPECT_EQ(face.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop->isChecked())
                << "asked of the window system";
            EXPECT_EQ(face.windowHandle()->windowStates().testFlag(Qt::WindowFullScreen), face.isFullScreenView());
            EXPECT_TRUE(face.isVisible());
        }
        EXPECT_FALSE(face.isFullScreenView());
        EXPECT_EQ(face.geometry(), normal) << "the same place and size";
        // An unchanged winId shows that switching either setting reused the same native window.
        EXPECT_EQ(face.winId(), native) << "the same native window";
    }
}

TEST_F(Program, MutedShowsAMarkOnTheCaseAndNowhereElse) {
    play();
    FaceWindow& face = program->faceWindow();
    // The device's time stands, so that nothing else changes on the face meanwhile.
    ManualClock clock(program->device().now());
    // With the manual clock in place, poll runs the driver once, so the grabs before and after
    // muting differ only by what muting changes.
    program->driver().setClock(clock);
    program->driver().poll();
    ASSERT_FALSE(program->controls().muted());
    const QImage sounding = face.grab().toImage();
    QTest::keyClick(&face, Qt::Key_M);
    ASSERT_TRUE(program->controls().muted());
    EXPECT_TRUE(face.mutedLook());
    const QImage muted = face.grab().toImage();
    // The mark's rectangle at scale 1.0 matches the unscaled grab, and it must lie outside the LCD
    // area.
    const QRect mark = FaceWindow::mutedMarkRect(1.0).toAlignedRect();
    const Rect lcd = controlInfo(ControlId::Im_ScreenTop).rect();
    EXPECT_FALSE(mark.intersects(QRect(lcd.left, lcd.top, lcd.width, lcd.height))) << "off the LCD";
    int changedInMark = 0, changedElsewhere = 0;
    for (int y = 0; y < muted.height(); ++y)
        for (int x = 0; x < muted.width(); ++x)
            if (muted.pixel(x, y) != sounding.pixel(x, y)) ++(mark.contains(x, y) ? changedInMark : changedElsewhere);
    // More than half of the mark's pixels must change, and no pixel outside it may change.
    EXPECT_GT(changedInMark, mark.width() * mark.height() / 2) << "the mark shows";
    EXPECT_EQ(changedElsewhere, 0) << "and nothing else changes";
    QTest::keyClick(&face, Qt::Key_M);
    EXPECT_FALSE(face.mutedLook());
    // Unmuting must give back exactly the image from before muting.
    EXPECT_EQ(face.grab().toImage(), sounding) << "sound on: the mark goes";
    // The mark shows from the start when the sound was left off.
    QTest::keyClick(&face, Qt::Key_M);
    program.reset();
    start();
    EXPECT_TRUE(program->faceWindow().mutedLook());
}

TEST_F(Program, ControlsAndBoxesOpenCentredOnTheFaceOnItsScreen) {
    play();
    FaceWindow& face = program->faceWindow();
    // Off the screen's middle, so that the screen's centre is not the face's.
    face.move(40, 30);
    QCoreApplication::processEvents();
    // The face's centre including its frame is the point each window below is expected to be
    // centred on.
    const QPoint centre = face.frameGeometry().center();
    QMessageBox* box = showNonModalWarning(QStringLiteral("Cannot open \"/tmp/readme.txt\"."));
    QCoreApplication::processEvents();
    const QPoint boxCentre = box->frameGeometry().center();
    // Within one pixel, taken as the Manhattan length of the difference, which allows for rounding
    // of the two centres.
    EXPECT_LE((boxCentre - centre).manhattanLength(), 1) << boxCentre.x() << "," << boxCentre.y();
    box->close();

    // Emitting the menu's signal by hand opens the controls window as choosing the item does.
    emit program->popupMenu().controlsChosen();
    QCoreApplication::processEvents();
    const ControlsWindow& controls = program->controlsWindow();
    ASSERT_TRUE(controls.isVisible());
    const QRect screen = face.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(controls.frameGeometry())) << "whole on the face's screen";
    // Placed before it was shown, when its frame was not known yet: its own
    // area is centred, to within the halves of the frame.
    EXPECT_LE((controls.geometry().center() - centre).manhattanLength(), 4)
        << controls.geometry().center().x() << "," << controls.geometry().center().y();
}

TEST_F(Program, ShortcutKeysOnTheFaceGoToTheMenuFirst) {
    play();
    FaceWindow& face = program->faceWindow();
    EXPECT_FALSE(program->splashWindow().isVisible());

    // F3 belongs to a disabled item: swallowed, so the held GAME button does not latch the helicopter.
    program->driver().deliver(
        [this] { program->device().pressControl(ControlId::Puls_GameA, MouseButton::Left, 5, 5); });
    QTest::keyPress(&face, Qt::Key_F3);
    EXPECT_FALSE(program->device().state().MoveLatch);
    // F5 is not a shortcut, so it reaches the device's key handler, which latches the helicopter
    // because GAME A is still held.
    QTest::keyPress(&face, Qt::Key_F5);
    EXPECT_TRUE(program->device().state().MoveLatch) << "an ordinary key reaches the key handler";

    QTest::keyClick(&face, Qt::Key_F1);
    EXPECT_TRUE(program->aboutWindow().isVisible());
    EXPECT_EQ(program->aboutWindow().pos(), QPoint(0, 0));

    QTest::keyClick(&face, Qt::Key_Escape);
    // Esc on the face must ask the device to quit.
    EXPECT_TRUE(program->device().quitRequested());
}

TEST_F(Program, ArrowKeysMoveTheHelicopterOncePerPress) {
    play();
    FaceWindow& face = program->faceWindow();
    // Pressing and releasing GAME B readies the game, so that the arrow keys move the helicopter.
    program->driver().deliver(
        [this] { program->device().pressControl(ControlId::Puls_GameB, MouseButton::Left, 5, 5); });
    program->driver().deliver(
        [this] { program->device().releaseControl(ControlId::Puls_GameB, MouseButton::Left, 5, 5); });
    QTest::keyPress(&face, Qt::Key_Left);
    QTest::keyPress(&face, Qt::Key_Left, Qt::NoModifier, -1);  // the keyboard's repeat
    // A second press with no release between must not move the helicopter again: one step for the
    // held key.
    EXPECT_EQ(program->device().state().HeliPos, 4);
    EXPECT_FALSE(program->device().face().IsShown(ControlId::Puls_Left)) << "the arrow button looks pressed";
    QTest::keyRelease(&face, Qt::Key_Left);
    EXPECT_TRUE(program->device().face().IsShown(ControlId::Puls_Left));
    QTest::keyClick(&face, Qt::Key_Left);
    // After the release, a full click moves one more step, from 4 to 3.
    EXPECT_EQ(program->device().state().HeliPos, 3);
}

}  // namespace
}  // namespace zelvora::desktop

/*
 * Tests of the About window, each built fresh by the ShellWindowTest fixture. They check that it
 * is a fixed 275 by 224 dialog with only a close box, created hidden and shown at the top-left
 * corner, with black wherever nothing is drawn. Further tests check the layout, fonts and colours
 * of its caption and value labels, and probe pixels to show the banner lying under a raised frame.
 * Closing by the close box or by Esc hides it, emits closed once and keeps its position for the
 * next show. The window does not hold up the end of the program, and a missing banner picture
 * fails with a message naming the file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include "desktop/shell/about_window.h"
#include "desktop/shell/raised_frame.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

using testing::ensureApplication;
using testing::nearColour;
using testing::ShellPictures;

class AboutWindowTest : public testing::ShellWindowTest<AboutWindow> {
protected:
    // Counts each closed signal, so the tests can tell one close from none or two.
    AboutWindowTest() {
        QObject::connect(window.get(), &AboutWindow::closed, [this] { ++closes; });
    }

    // Waits until the window is exposed, so that renders and key clicks reach a window that is
    // really shown.
    void showIt() {
        window->showAndRaise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Finds a child label by its object name; the callers assert against a null result.
    QLabel* label(const char* name) { return control<QLabel>(name); }

    int closes = 0;
};

TEST_F(AboutWindowTest, IsAFixedBlackDialogWithOnlyACloseBoxAtTheTopLeftCorner) {
    EXPECT_EQ(window->windowTitle().toStdString(), "About the author...");
    EXPECT_EQ(window->minimumSize(), QSize(275, 224));
    EXPECT_EQ(window->maximumSize(), QSize(275, 224));
    const Qt::WindowFlags flags = window->windowFlags();
    // Masking the flags keeps only the window type, which must be Dialog.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window->isVisible()) << "created hidden";

    showIt();
    // The first show places it at the top-left corner.
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    const QImage shown = testing::renderWindow(*window);
    // Points where nothing is drawn must be exactly black, with a tolerance of 0.
    for (QPoint empty : {QPoint(0, 0), QPoint(274, 223), QPoint(4, 150), QPoint(140, 98)})
        EXPECT_TRUE(nearColour(shown.pixelColor(empty), Qt::black, 0)) << empty.x() << "," << empty.y();
}

TEST_F(AboutWindowTest, CaptionsFormALeftColumnAndValuesARightAlignedOne) {
    const struct {
        const char* caption;
        const char* captionText;
        QRect captionBox;  // the least box; an empty width: sized to its text
        const char* value;
        QRect valueBox;
    } rows[] = {
        {"La_Name1", "My real name:", {13, 104, 67, 14}, "La_Name2", {152, 104, 109, 14}},
        {"La_Place1", "My birthplace:", {13, 128, 81, 14}, "La_Place2", {160, 128, 101, 14}},
        {"La_Date1", "My birth date:", {13, 152, 89, 14}, "La_Date2", {160, 152, 101, 14}},
        {"La_Occupation1", "My current occupation:", {13, 176, 120, 14}, "La_Occupation2", {136, 176, 125, 14}},
        {"La_Hobby1", "My hobby:", {13, 200, 0, 14}, "La_Hobby2", {168, 200, 93, 14}},
    };
    // Each caption is plain and grey on the left, and each value is bold white, right-aligned and
    // fits its box.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        QLabel* caption = label(row.caption);
        QLabel* value = label(row.value);
        ASSERT_TRUE(caption && value);

        EXPECT_EQ(caption->text().toStdString(), row.captionText);
        EXPECT_EQ(caption->font().pixelSize(), 11);
        EXPECT_FALSE(caption->font().bold());
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        // The box as laid out, widened to the text where the text runs wider.
        const int captionAdvance = caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_EQ(caption->geometry(),
                  QRect(13, row.captionBox.y(), std::max(row.captionBox.width(), captionAdvance), 14));
        // Even when widened, a caption must end left of its value.
        EXPECT_LT(caption->geometry().right(), value->geometry().left()) << "caption runs into its value";

        EXPECT_EQ(value->geometry(), row.valueBox);
        EXPECT_EQ(value->font().pixelSize(), 11);
        EXPECT_TRUE(value->font().bold());
        EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(value->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_FALSE(value->text().trimmed().isEmpty());
        // The value's text must fit inside its fixed box.
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), row.valueBox.width()) << "value overflows";
        // The family Qt resolves for the font, not the one asked for, must be Liberation Sans.
        EXPECT_EQ(QFontInfo(value->font()).family().toStdString(), "Liberation Sans");
    }
}

TEST_F(AboutWindowTest, TheBannerLiesUnderARaisedFrame) {
    auto* foto = label("Im_Foto");
    ASSERT_NE(foto, nullptr);
    // The banner is 252 pixels wide and the frame 256, so the frame runs 4 pixels past the
    // banner's right edge.
    EXPECT_EQ(foto->geometry(), QRect(9, 9, 252, 84));
    auto* bevel = window->findChild<RaisedFrame*>(QStringLiteral("Bevel_Foto"));
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->geometry(), QRect(9, 9, 256, 84));

    showIt();
    const QImage shown = testing::renderWindow(*window);
    const QColor highlight = RaisedFrame::kHighlight;
    const QColor shadow = RaisedFrame::kShadow;
    const QColor black = Qt::black;
    // Frame corners in the bevel's own coordinates (256 x 84), then a point
    // inside the banner and one past it that the frame does not touch.
    const struct {
        QPoint at;
        QColor colour;
    } probes[] = {
        {{0, 0}, highlight},
        {{254, 0}, highlight},
        {{0, 82}, highlight},
        {{254, 82}, highlight},
        {{1, 1}, shadow},
        {{255, 1}, shadow},
        {{1, 83}, shadow},
        {{255, 83}, shadow},
        {{128, 40}, testing::kFotoColour},
        {{255, 0}, black},
        {{0, 83}, testing::kFotoColour},
    };
    for (const auto& probe : probes) {
        // The probe points are in the frame's coordinates, moved by its position of (9, 9).
        const QPoint at = probe.at + QPoint(9, 9);
        EXPECT_TRUE(nearColour(shown.pixelColor(at), probe.colour))
            << probe.at.x() << "," << probe.at.y() << " is " << shown.pixelColor(at).name().toStdString();
    }
}

// Moves the window to (30, 40) and closes it; it must hide and emit closed once. When it is shown
// again it stands at (30, 40), and no further closed comes.
TEST_F(AboutWindowTest, TheCloseBoxHidesItAndItCanBeShownAgainWhereItStood) {
    showIt();
    window->move(30, 40);
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes, 1);

    showIt();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    EXPECT_EQ(closes, 1);
}

// Shown, the About window must not stop quitting from ending the event loop, and must end up
// hidden.
TEST_F(AboutWindowTest, AShownAboutWindowDoesNotHoldUpTheEndOfTheProgram) {
    showIt();
    // Quitting closes every shown window; a refusal would keep the loop running.
    EXPECT_TRUE(testing::quitEndsTheEventLoop());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AboutWindowTest, EscClosesItAsItsCloseBoxDoesOtherKeysDoNothing) {
    showIt();
    // Return, Space, F1 and Left neither hide the window nor emit closed.
    for (Qt::Key other : {Qt::Key_Return, Qt::Key_Space, Qt::Key_F1, Qt::Key_Left})
        QTest::keyClick(window.get(), other);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closes, 0);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes, 1);
}

// Removes Im_Foto.jpg from the copied pictures folder; building an AboutWindow on that folder must
// fail with a message naming the removed file's path.
TEST(AboutWindowPictureTest, AMissingBannerFailsNamingTheFile) {
    ensureApplication();
    ShellPictures pictures;
    const QString path = pictures.file("Im_Foto.jpg");
    ASSERT_TRUE(QFile::remove(path));
    testing::expectFailureNaming([&] { AboutWindow about(pictures.folder()); }, path);
}

}  // namespace
}  // namespace zelvora::desktop

/*
 * These tests cover SplashWindow, built by ShellWindowTest from a fresh folder of generated
 * single-colour pictures. The fixture counts playClicked and records each linkClicked in order.
 * The tests check the window's fixed size and flags, its centring, the picture's pixels, the
 * place, text and font of each named control, mouse and key input, and what closing does. A last
 * test checks that a missing or unreadable picture makes the constructor throw. showIt waits until
 * the window is exposed, and tests call it before rendering or sending input.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTest>

#include <optional>
#include <vector>

#include "desktop/shell/splash_window.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

using testing::ensureApplication;
using testing::nearColour;
using testing::ShellPictures;

class SplashWindowTest : public testing::ShellWindowTest<SplashWindow> {
protected:
    SplashWindowTest() {
        QObject::connect(window.get(), &SplashWindow::playClicked, [this] { ++playClicks; });
        QObject::connect(window.get(), &SplashWindow::linkClicked, [this](Link link) { links.push_back(link); });
    }

    void showIt() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    int playClicks = 0;
    std::vector<Link> links;
};

TEST_F(SplashWindowTest, IsAFixedBlackWindowWithATitleAndNoBorderButtons) {
    EXPECT_EQ(window->windowTitle().toStdString(), "About Zelvora...");
    // Equal minimum and maximum sizes fix the window at 257 by 300.
    EXPECT_EQ(window->minimumSize(), QSize(257, 300));
    EXPECT_EQ(window->maximumSize(), QSize(257, 300));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // The window has a title bar but none of these buttons.
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;

    showIt();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is centred on the primary screen with integer division: a 1920x1080 screen at the
    // origin gives (1663/2, 780/2) = (831, 390).
    EXPECT_EQ(window->pos(), QPoint(screen.x() + (screen.width() - 257) / 2, screen.y() + (screen.height() - 300) / 2));
    const QImage shown = testing::renderWindow(*window);
    // The ground must be exactly black (tolerance 0), including the first and the last pixel.
    for (QPoint empty : {QPoint(0, 0), QPoint(256, 299), QPoint(5, 150), QPoint(250, 70)})
        EXPECT_TRUE(nearColour(shown.pixelColor(empty), Qt::black, 0)) << empty.x() << "," << empty.y();
}

TEST_F(SplashWindowTest, ShowsThePictureInItsBoxOnTheBlackGround) {
    showIt();
    const QImage shown = testing::renderWindow(*window);
    const struct {
        QPoint at;
        QColor colour;
    } probes[] = {
        {{13, 75}, testing::kPiccinaColour},
        {{244, 216}, testing::kPiccinaColour},
        {{128, 150}, testing::kPiccinaColour},
        {{12, 150}, Qt::black},
        {{245, 150}, Qt::black},
        {{128, 217}, Qt::black},
    };
    for (const auto& probe : probes)
        EXPECT_TRUE(nearColour(shown.pixelColor(probe.at), probe.colour))
            << probe.at.x() << "," << probe.at.y() << " is " << shown.pixelColor(probe.at).name().toStdString();
}

struct TextControl {
    const char* name;
    QRect box;
    const char* text;
    int pixelSize;
    bool bold;
    bool underline;
    std::optional<QColor> colour;  // none: the push button keeps its own
};

TEST_F(SplashWindowTest, EveryControlStandsAtItsPlaceWithItsTextAndFont) {
    // Boxes are in window coordinates and font sizes are in pixels.
    const TextControl controls[] = {
        {"La_Title", {17, 16, 222, 15}, "Zelvora (Tolvik) Simulator", 12, true, false, Qt::white},
        {"La_Version", {81, 32, 96, 15}, "Version 1.00", 12, true, false, Qt::white},
        {"La_Released", {8, 52, 241, 14}, "Released by Quenmoth on July 30th, 2000", 11, false, false, Qt::white},
        {"La_Email", {18, 244, 222, 15}, kEmailLink, 12, false, true, QColor(0, 255, 255)},
        {"La_Http", {30, 222, 198, 15}, kHttpLink, 12, false, true, QColor(0, 255, 255)},
        {"Puls_Play", {96, 268, 65, 25}, "- PLAY -", 11, true, false, std::nullopt},
    };
    for (const TextControl& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.box);
        // Reading the "text" property works for QLabel and QPushButton alike.
        const QString text = widget->property("text").toString();
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_EQ(widget->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(widget->font().bold(), c.bold);
        EXPECT_EQ(widget->font().underline(), c.underline);
        // Laid out for Arial: a metric-compatible face keeps the text in its box.
        EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(), "Liberation Sans");
        // The text's width in pixels must fit inside the control's box.
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(text), c.box.width());
        // Only the labels carry a colour. They must also be QLabels, centred horizontally; the
        // mask ignores the vertical alignment bits.
        if (c.colour) {
            EXPECT_EQ(widget->palette().color(QPalette::WindowText), *c.colour);
            const auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
    }
}

TEST_F(SplashWindowTest, LinksAndPlayShowAHandAndReportTheirClicks) {
    auto* play = control<QPushButton>("Puls_Play");
    auto* http = control<QLabel>("La_Http");
    auto* email = control<QLabel>("La_Email");
    ASSERT_TRUE(play && http && email);
    for (QWidget* clickable : {static_cast<QWidget*>(play), static_cast<QWidget*>(http), static_cast<QWidget*>(email)})
        EXPECT_EQ(clickable->cursor().shape(), Qt::PointingHandCursor) << clickable->objectName().toStdString();
    // With NoFocus, clicking the button does not take keyboard focus away from the window.
    EXPECT_EQ(play->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(http->toolTip().isEmpty());
    EXPECT_TRUE(email->toolTip().isEmpty());

    showIt();
    // Only a left press and release inside a label counts. The right click and the release at (-5,
    // -5), outside the label, add nothing, so exactly Http then Email are reported.
    QTest::mouseClick(http, Qt::LeftButton);
    QTest::mouseClick(email, Qt::LeftButton);
    QTest::mouseClick(http, Qt::RightButton);
    // A press dragged off the label before its release is no click.
    QTest::mousePress(email, Qt::LeftButton);
    QTest::mouseRelease(email, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(links, (std::vector<Link>{Link::Http, Link::Email}));
    EXPECT_EQ(playClicks, 0);

    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(playClicks, 1);
    // Clicking play reports no link.
    EXPECT_EQ(links.size(), 2u);
}

TEST_F(SplashWindowTest, ReturnEnterAndSpacePressPlayOtherKeysDoNot) {
    showIt();
    for (Qt::Key other : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A, Qt::Key_Left}) QTest::keyClick(window.get(), other);
    EXPECT_EQ(playClicks, 0);
    // The keyboard's repeat of a held key is not a second press.
    QTest::keyPress(window.get(), Qt::Key_Space);
    // The last argument marks the event as an auto-repeat. It comes between the press and the
    // release of Space, and must not count as a second press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(window.get(), &repeat);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_EQ(playClicks, 1);
    for (Qt::Key play : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(window.get(), play);
    // The single Space press gave 1, and Return, Enter and Space add one each, so the total is 4.
    EXPECT_EQ(playClicks, 4);
}

TEST_F(SplashWindowTest, ClosingItBeforePlayAsksToEndTheProgram) {
    int closes = 0;
    QObject::connect(window.get(), &SplashWindow::closedBeforePlay, [&] { ++closes; });
    showIt();
    // The window manager's close box and Alt+F4 arrive as a close; Esc is the window's own.
    window->close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(window->isVisible()) << "the program's end takes the window down";
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
    QTest::keyClick(window.get(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(closes, 2) << "only a plain Esc";
    EXPECT_EQ(playClicks, 0);
    // Hidden by PLAY, it asks nothing.
    window->hide();
    window->close();
    EXPECT_EQ(closes, 2);
    showIt();

    // Quitting closes every shown window; a refusal would keep the loop running.
    EXPECT_TRUE(testing::quitEndsTheEventLoop());
    EXPECT_FALSE(window->isVisible());
}

// Each round damages the copy of Im_Piccina.jpg in a private folder, first by deleting it, then by
// replacing it with text. Building the window must then throw a std::runtime_error that names that
// file.
TEST(SplashWindowPictureTest, AMissingOrBrokenPictureFailsNamingTheFile) {
    ensureApplication();
    ShellPictures pictures;
    const QString path = pictures.file("Im_Piccina.jpg");
    for (const char* damage : {"missing", "not a picture"}) {
        SCOPED_TRACE(damage);
        QFile::remove(path);
        if (std::string_view(damage) == "not a picture") {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this block, so the text is on disk before the window
            // reads it.
            file.write("plain text, no JPEG");
        }
        testing::expectFailureNaming([&] { SplashWindow splash(pictures.folder()); }, path);
    }
}

}  // namespace
}  // namespace zelvora::desktop

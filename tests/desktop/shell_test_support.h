// What the shell window tests share: a Qt application on the offscreen
// platform, a folder of stand-in pictures and a fixture around one window.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

namespace zelvora::desktop::testing {

// Creates the application on first use (offscreen unless QT_QPA_PLATFORM
// names another platform); a test binary with its own main may have made one.
void ensureApplication();

// The colours of the pictures that ShellPictures writes.
inline const QColor kPiccinaColour{40, 160, 60};
inline const QColor kFotoColour{200, 30, 30};

// A temporary folder holding Im_Piccina.jpg and Im_Foto.jpg at their sizes,
// each filled with one colour.
class ShellPictures {
public:
    ShellPictures();
    QString folder() const { return dir_.path(); }
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir dir_;
};

// One shell window, made from a fresh folder of stand-in pictures.
template <typename Window>
class ShellWindowTest : public ::testing::Test {
protected:
    ShellWindowTest() {
        ensureApplication();
        window = std::make_unique<Window>(pictures.folder());
    }

    // The window's control of that name; a test failure when it has none.
    template <typename Control = QWidget>
    Control* control(const char* name) {
        auto* found = window->template findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) ADD_FAILURE() << "no control " << name;
        return found;
    }

    ShellPictures pictures;
    std::unique_ptr<Window> window;
};

// Expects `build` to fail with a std::runtime_error whose text names `path`.
void expectFailureNaming(const std::function<void()>& build, const QString& path);

// What the window shows, pixel for pixel.
QImage renderWindow(QWidget& window);

// Asks the application to quit from inside its event loop; true when the
// loop ended by that request within five seconds.
bool quitEndsTheEventLoop();

// JPEG is lossy: a colour is matched within a small tolerance.
bool nearColour(const QColor& actual, const QColor& expected, int tolerance = 12);

}  // namespace zelvora::desktop::testing

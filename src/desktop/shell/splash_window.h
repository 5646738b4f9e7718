// The window the user meets first: title, version, the picture of the
// handheld in its box, the two links and PLAY. It only shows and reports;
// the device decides what a click does.
#pragma once

#include "core/app/device.h"
#include "desktop/shell/picture_window.h"

class QLabel;
class QPushButton;

namespace zelvora::desktop {

class LinkLabel;

class SplashWindow : public PictureWindow {
    Q_OBJECT
public:
    // Shows "Im_Piccina.jpg" from the folder of the shell pictures; throws
    // std::runtime_error naming the file when it cannot be loaded.
    explicit SplashWindow(const QString& shellPicturesFolder, QWidget* parent = nullptr);

    // Puts the window in the middle of the screen it is on.
    void placeCentred();

signals:
    void playClicked();
    void linkClicked(zelvora::Link link);
    // The user closed the splash before PLAY: by Esc, by the close box a
    // window manager draws on it anyway, or by its close key (Alt+F4).
    void closedBeforePlay();

protected:
    // Closing the splash while it is shown ends the program: nothing has
    // started yet, so nothing is lost. The window itself stays, hidden or not,
    // for the program's end to take down.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return, Enter and Space press PLAY, as its click does; Esc closes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    LinkLabel* addLink(const char* name, const char* target, const QRect& box, Link link);

    QPushButton* play_ = nullptr;
    bool quitting_ = false;
};

}  // namespace zelvora::desktop

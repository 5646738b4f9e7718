// The device's desktop port on real Qt windows.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

#include "core/platform/ports.h"

class QWidget;

namespace zelvora::desktop {

class FaceWindow;
class SplashWindow;
class AboutWindow;
class PopupMenu;

class QtDesktop final : public QObject, public Desktop {
    Q_OBJECT
public:
    // Gives the About window, made when it is first needed.
    using AboutSource = std::function<AboutWindow&()>;

    // The windows are attached once they exist; they need the device, which needs this port.
    void attach(FaceWindow* face, SplashWindow* splash, AboutSource about, PopupMenu* menu);
    // Where the documents the device names in its working directory
    // (".\readme.txt") are opened from; the working directory when empty.
    void setDocumentFolder(const QString& folder) { documentFolder_ = folder; }

    int screenWidth() override;
    int screenHeight() override;
    void placeMainWindow(int left, int top) override;
    void setWindowShown(Window window, bool shown) override;
    void bringToFront(Window window) override;
    void popupMenu() override;
    void shellOpen(const std::string& target) override;
    void errorBox(const std::string& text) override;
    void quit() override;

    // Told the face's real place (logical pixels) whenever it differs from
    // the one the device asked for or the window system moved it.
    void setPlaceListener(std::function<void(QPoint)> listener) { placeListener_ = std::move(listener); }
    // After a drag, a zoom or a change of the screens: at least a grip of
    // the face stays on a screen; `whole` brings all of it onto the nearest one.
    void keepFaceInReach(bool whole = false);

    // Shows the error boxes raised so far, one after the other, each modal.
    void showPendingErrors();
    // How an error box is shown; a modal message box unless replaced.
    void setErrorPresenter(std::function<void(const QString&)> present) { presentError_ = std::move(present); }
    // Whether the error box of this text is a warning, after which all but
    // the failed part works; the others carry the stop icon.
    static bool goesOnAfter(const QString& errorText);
    // How a target the desktop could not open is told; a small non-modal
    // warning box unless replaced.
    void setOpenFailurePresenter(std::function<void(const QString&)> present) {
        presentOpenFailure_ = std::move(present);
    }

private:
    QWidget& widget(Window window);
    // The face is mapped only while the device shows it and some of it lies on
    // a screen: a window manager would pull a mapped window back on screen, and
    // a compositor that places windows itself would show it anywhere.
    void updateFaceMapping();
    double zoom() const;
    void presentOpenFailure(const QString& message);
    void watchScreens();
    void reportPlace();

    FaceWindow* face_ = nullptr;
    SplashWindow* splash_ = nullptr;
    AboutSource about_;
    bool aboutMade_ = false;
    PopupMenu* menu_ = nullptr;
    bool faceShown_ = false;
    // Until PLAY the face waits at its place off the screen, unmapped.
    bool parked_ = true;
    bool screensChangePending_ = false;
    std::function<void(QPoint)> placeListener_;
    QString documentFolder_;
    std::vector<QString> pendingErrors_;
    bool errorsScheduled_ = false;
    std::function<void(const QString&)> presentError_;
    std::function<void(const QString&)> presentOpenFailure_;
};

}  // namespace zelvora::desktop

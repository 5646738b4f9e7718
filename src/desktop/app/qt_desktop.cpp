#include "desktop/app/qt_desktop.h"

#include "desktop/runtime/message_boxes.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "core/app/device.h"
#include "desktop/face/face_window.h"
#include "desktop/face/window_reach.h"
#include "desktop/shell/about_window.h"
#include "desktop/shell/popup_menu.h"
#include "desktop/shell/shell_open.h"
#include "desktop/shell/splash_window.h"

namespace zelvora::desktop {

bool QtDesktop::goesOnAfter(const QString& errorText) {
    // Without sound the device plays on silent: a warning, not a stop.
    return errorText.startsWith(QLatin1String("No sound device"));
}

void QtDesktop::attach(FaceWindow* face, SplashWindow* splash, AboutSource about, PopupMenu* menu) {
    face_ = face;
    splash_ = splash;
    about_ = std::move(about);
    menu_ = menu;
    // The window system may place the face elsewhere than asked (a window
    // manager keeps windows on the screen); the device follows.
    connect(face_, &FaceWindow::placeChanged, this, [this] {
        if (!parked_ && !face_->isFullScreenView()) reportPlace();
    });
    watchScreens();
}

void QtDesktop::watchScreens() {
    // Screens and their areas change together (a monitor unplugged, a panel
    // moved); the face is brought back once they have settled.
    auto changed = [this] {
        if (screensChangePending_) return;
        screensChangePending_ = true;
        QTimer::singleShot(0, this, [this] {
            screensChangePending_ = false;
            keepFaceInReach(true);
        });
    };
    auto watch = [this, changed](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, changed);
        connect(screen, &QScreen::geometryChanged, this, changed);
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [watch, changed](QScreen* screen) {
        watch(screen);
        changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, changed);
}

void QtDesktop::reportPlace() {
    if (placeListener_) placeListener_(face_->pos());
}

void QtDesktop::keepFaceInReach(bool whole) {
    if (parked_ || face_ == nullptr) return;
    if (face_->isFullScreenView()) {
        face_->fitFullScreen();
        return;
    }
    const QList<QRect> areas = screenAreas();
    const QPoint now = face_->pos();
    QPoint place = placeInReach(now, face_->size(), areas);
    if (whole && place != now) place = placeOnNearest(now, face_->size(), areas);
    if (place != now) face_->move(place);
    updateFaceMapping();
    reportPlace();
}

// The device measures the screen and places its window in its own pixels;
// the face window shows each of them at the zoom.
double QtDesktop::zoom() const { return face_ != nullptr ? face_->zoom() : 1.0; }

int QtDesktop::screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->geometry().width() / zoom()) : kFaceWidth;
}

int QtDesktop::screenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->geometry().height() / zoom()) : kFaceHeight;
}

void QtDesktop::placeMainWindow(int left, int top) {
    // A face shown on the whole screen stays there; the device learns where it is.
    if (face_->isFullScreenView()) {
        reportPlace();
        return;
    }
    QPoint place(static_cast<int>(std::lround(left * zoom())), static_cast<int>(std::lround(top * zoom())));
    // Parked before PLAY, the face lies off the screen as the device placed it.
    if (!parked_) place = placeInReach(place, face_->size(), screenAreas());
    face_->move(place);
    updateFaceMapping();
    if (!parked_) reportPlace();
}

void QtDesktop::updateFaceMapping() {
    const QRect place(face_->pos(), face_->size());
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->geometry().intersects(place);
    const bool mapped = faceShown_ && onScreen;
    if (face_->isVisible() != mapped) face_->setVisible(mapped);
}

QWidget& QtDesktop::widget(Window window) {
    switch (window) {
    case Window::Form1: return *face_;
    case Window::SplashForm: return *splash_;
    case Window::AboutForm: aboutMade_ = true; return about_();
    }
    return *face_;
}

void QtDesktop::setWindowShown(Window window, bool shown) {
    if (window == Window::SplashForm && shown) showPendingErrors();
    if (window == Window::Form1) {
        faceShown_ = shown;
        updateFaceMapping();
    } else {
        // A window not made yet is hidden already.
        if (window == Window::AboutForm && !shown && !aboutMade_) return;
        widget(window).setVisible(shown);
    }
    // Once the splash window goes, the face is the active window, so keys reach it.
    if (window == Window::SplashForm && !shown) {
        if (parked_) {
            parked_ = false;
            keepFaceInReach();
        }
        face_->raise();
        face_->activateWindow();
        face_->setFocus();
    }
}

void QtDesktop::bringToFront(Window window) {
    QWidget& w = widget(window);
    w.raise();
    w.activateWindow();
}

void QtDesktop::popupMenu() {
    // Opened after the current event, so that no menu loop runs inside a device handler.
    QTimer::singleShot(0, menu_, [this] { menu_->openAtPointer(); });
}

void QtDesktop::shellOpen(const std::string& target) {
    // The desktop here shows nothing when it cannot open a target, so the program does.
    desktop::shellOpen(target, documentFolder_.isEmpty() ? QDir::currentPath() : documentFolder_,
                       [this](const QString& message) { presentOpenFailure(message); });
}

void QtDesktop::presentOpenFailure(const QString& message) {
    if (presentOpenFailure_) {
        presentOpenFailure_(message);
        return;
    }
    // Small and non-modal: the device runs on behind it.
    showNonModalWarning(message)->setObjectName(QStringLiteral("OpenFailureBox"));
}

void QtDesktop::errorBox(const std::string& text) {
    pendingErrors_.push_back(QString::fromStdString(text));
    if (errorsScheduled_) return;
    errorsScheduled_ = true;
    // Shown after the handler that raised it has returned.
    QTimer::singleShot(0, this, [this] { showPendingErrors(); });
}

void QtDesktop::showPendingErrors() {
    errorsScheduled_ = false;
    while (!pendingErrors_.empty()) {
        const QString text = pendingErrors_.front();
        pendingErrors_.erase(pendingErrors_.begin());
        if (presentError_)
            presentError_(text);
        else if (goesOnAfter(text))
            showModalBox(QMessageBox::Warning, text);
        else
            showModalBox(QMessageBox::Critical, text);
    }
}

void QtDesktop::quit() { QCoreApplication::quit(); }

}  // namespace zelvora::desktop

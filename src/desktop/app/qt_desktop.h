// The device's desktop port on real Qt windows.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

#include "app/ports.h"

class QWidget;

namespace zelvora::desktop {

class FaceWindow;
class SplashWindow;
class AboutWindow;
class PopupMenu;

class QtDesktop final : public QObject, public Desktop {
    Q_OBJECT
public:
    // The windows are attached once they exist; they need the device, which needs this port.
    void attach(FaceWindow* face, SplashWindow* splash, AboutWindow* about, PopupMenu* menu);

    int screenWidth() override;
    int screenHeight() override;
    void placeMainWindow(int left, int top) override;
    void setWindowShown(Window window, bool shown) override;
    void bringToFront(Window window) override;
    void popupMenu() override;
    void shellOpen(const std::string& target) override;
    void errorBox(const std::string& text) override;
    void quit() override;

    // Shows the error boxes raised so far, one after the other, each modal.
    void showPendingErrors();
    // How an error box is shown; a modal message box unless replaced.
    void setErrorPresenter(std::function<void(const QString&)> present) { presentError_ = std::move(present); }

private:
    QWidget& widget(Window window);
    double zoom() const;

    FaceWindow* face_ = nullptr;
    SplashWindow* splash_ = nullptr;
    AboutWindow* about_ = nullptr;
    PopupMenu* menu_ = nullptr;
    std::vector<QString> pendingErrors_;
    bool errorsScheduled_ = false;
    std::function<void(const QString&)> presentError_;
};

}  // namespace zelvora::desktop

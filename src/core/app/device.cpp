#include "app/device.h"

#include <exception>
#include <stdexcept>

namespace zelvora {

Device::Device(const Ports& ports) : ctx_(ports), patterns_(ctx_), game_(ctx_, patterns_), clock_(ctx_, patterns_) {}

template <typename Handler>
void Device::guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ctx_.ports.desktop.errorBox(error.what());
    } catch (...) {
        ctx_.ports.desktop.errorBox("Unknown error");
    }
}

void Device::setWindowShown(Window window, bool shown) {
    windowShown_[static_cast<size_t>(window)] = shown;
    ctx_.ports.desktop.setWindowShown(window, shown);
}

void Device::placeMainWindow(int left, int top) {
    windowLeft_ = left;
    windowTop_ = top;
    ctx_.ports.desktop.placeMainWindow(left, top);
}

void Device::start() {
    guarded([&] { FormCreate(); });
    placeMainWindow(kMainWindowStartLeft, kMainWindowStartTop);
    setWindowShown(Window::Form1, true);
    setWindowShown(Window::SplashForm, true);
    setWindowShown(Window::AboutForm, false);
}

void Device::sharePictures() {
    for (const ControlSpec& control : kControls)
        if (control.picture == PictureKind::Copy) ctx_.face.GivePicture(control.id, control.copyOf);
}

void Device::FormCreate() {
    sharePictures();
    ctx_.seg.bindTables();
    ctx_.seg.setLadderRows();
    game_.readHiscores();
    if (auto error = ctx_.cues.openAll()) throw std::runtime_error(*error);
    ctx_.state.ButtonHeld = false;
}

void Device::Puls_PlayClick() {
    guarded([&] {
        const int left = (ctx_.ports.desktop.screenWidth() - kFaceWidth) / 2;
        const int top = (ctx_.ports.desktop.screenHeight() - kFaceHeight) / 2;
        placeMainWindow(left < 0 ? 0 : left, top < 0 ? 0 : top);
        patterns_.RiempiSchermo();
        setWindowShown(Window::SplashForm, false);
    });
}

void Device::Im_BaseMouseDown(int x, int y) {
    ctx_.state.DragX = x;
    ctx_.state.DragY = y;
}

void Device::Im_BaseMouseMove(int x, int y, bool leftHeld) {
    if (!leftHeld) return;
    // Top first, then left, each from the window's place before the move.
    const int top = windowTop_ + y - ctx_.state.DragY;
    const int left = windowLeft_ + x - ctx_.state.DragX;
    placeMainWindow(left, top);
}

void Device::dispatchPress(ControlId control, MouseButton, int x, int y) {
    switch (control) {
    case ControlId::Im_Base:
    case ControlId::Im_ScreenTop: Im_BaseMouseDown(x, y); break;
    case ControlId::Puls_Time: clock_.Puls_TimeMouseDown(); break;
    case ControlId::Puls_GameA: game_.Puls_GameAMouseDown(); break;
    case ControlId::Puls_GameB: game_.Puls_GameBMouseDown(); break;
    case ControlId::Puls_ACL: patterns_.Puls_ACLMouseDown(); break;
    default: break;
    }
}

void Device::dispatchRelease(ControlId control, MouseButton) {
    switch (control) {
    case ControlId::Puls_Time: clock_.Puls_TimeMouseUp(); break;
    case ControlId::Puls_GameA: game_.Puls_GameAMouseUp(); break;
    case ControlId::Puls_GameB: game_.Puls_GameBMouseUp(); break;
    case ControlId::Puls_ACL: patterns_.Puls_ACLMouseUp(); break;
    default: break;
    }
}

// Every mouse event arrives in window coordinates over a control; while a
// press holds the mouse, the pressed control receives it wherever the pointer is.
void Device::routePress(ControlId over, MouseButton button, int x, int y) {
    const ControlId target = capture_ ? capture_->control : over;
    if (target == ControlId::None) return;
    if (!capture_) capture_ = Capture{target, button};
    guarded([&] { dispatchPress(target, button, x - controlSpec(target).left, y - controlSpec(target).top); });
}

void Device::routeMove(ControlId over, int x, int y, bool leftHeld) {
    const ControlId target = capture_ ? capture_->control : over;
    if (target != ControlId::Im_Base && target != ControlId::Im_ScreenTop) return;
    guarded([&] { Im_BaseMouseMove(x - controlSpec(target).left, y - controlSpec(target).top, leftHeld); });
}

void Device::routeRelease(ControlId over, MouseButton button) {
    const ControlId target = capture_ ? capture_->control : over;
    if (capture_ && capture_->button == button) capture_.reset();
    if (target == ControlId::None) return;
    guarded([&] { dispatchRelease(target, button); });
    if (button == MouseButton::Right) ctx_.ports.desktop.popupMenu();
}

void Device::pressControl(ControlId control, MouseButton button, int x, int y) {
    routePress(control, button, x + controlSpec(control).left, y + controlSpec(control).top);
}

void Device::moveOverControl(ControlId control, int x, int y, bool leftHeld) {
    routeMove(control, x + controlSpec(control).left, y + controlSpec(control).top, leftHeld);
}

void Device::releaseControl(ControlId control, MouseButton button, int, int) { routeRelease(control, button); }

void Device::mouseDown(int x, int y, MouseButton button) { routePress(ctx_.face.controlAt(x, y), button, x, y); }

void Device::mouseMove(int x, int y, bool leftHeld) { routeMove(ctx_.face.controlAt(x, y), x, y, leftHeld); }

void Device::mouseUp(int x, int y, MouseButton button) { routeRelease(ctx_.face.controlAt(x, y), button); }

void Device::keyDown(int key) {
    if (const auto item = menuItemForShortcut(key)) {
        // A disabled item's shortcut is taken too: the key goes no further.
        chooseMenuItem(*item);
        return;
    }
    guarded([&] { game_.FormKeyDown(key); });
}

void Device::keyUp(int key) {
    guarded([&] { game_.FormKeyUp(key); });
}

void Device::chooseMenuItem(MenuItem item) {
    const MenuItemSpec& entry = menuItemSpec(item);
    if (!entry.enabled || entry.isSeparator()) return;
    guarded([&] {
        switch (item) {
        case MenuItem::PM_1About:
            setWindowShown(Window::AboutForm, true);
            ctx_.ports.desktop.bringToFront(Window::AboutForm);
            break;
        case MenuItem::PM_3Readme: ctx_.ports.desktop.shellOpen(".\\readme.txt"); break;
        case MenuItem::PM_4Whatsnew: ctx_.ports.desktop.shellOpen(".\\whatsnew.txt"); break;
        case MenuItem::PM_6Instruct: ctx_.ports.desktop.shellOpen(".\\Manual.EXE"); break;
        case MenuItem::PM_8Exit:
            quit_ = true;
            ctx_.ports.desktop.quit();
            break;
        default: break;
        }
    });
}

void Device::linkClick(Link link) {
    guarded([&] { ctx_.ports.desktop.shellOpen(link == Link::Email ? kEmailLink : kHttpLink); });
}

void Device::closeAbout() { setWindowShown(Window::AboutForm, false); }

void Device::onTimer(TimerId timer) {
    switch (timer) {
    case TimerId::TimerACL: patterns_.TimerACLTimer(); break;
    case TimerId::TimerClock: clock_.TimerClockTimer(); break;
    case TimerId::TimerClock2: clock_.TimerClock2Timer(); break;
    case TimerId::TimerAvvio: game_.TimerAvvioTimer(); break;
    case TimerId::TimerPreSalvataggio: game_.TimerPreSalvataggioTimer(); break;
    case TimerId::TimerSalvataggio: game_.TimerSalvataggioTimer(); break;
    case TimerId::TimerPrePunteggio: game_.TimerPrePunteggioTimer(); break;
    case TimerId::TimerPostPunteggio: game_.TimerPostPunteggioTimer(); break;
    case TimerId::TimerMiss: game_.TimerMissTimer(); break;
    case TimerId::TimerGioco: game_.TimerGiocoTimer(); break;
    case TimerId::TimerDanger1: game_.CalcolaCicloPericoli(1); break;
    case TimerId::TimerDanger2: game_.CalcolaCicloPericoli(2); break;
    case TimerId::TimerDanger3: game_.CalcolaCicloPericoli(3); break;
    case TimerId::TimerDanger4: game_.CalcolaCicloPericoli(4); break;
    }
}

void Device::advanceTo(std::int64_t now) {
    while (const auto timer = ctx_.timers.takeDueTick(now)) guarded([&] { onTimer(*timer); });
    ctx_.timers.advanceTo(now);
}

}  // namespace zelvora

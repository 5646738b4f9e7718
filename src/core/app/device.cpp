/*
 * Turns the platform's input and the passing of time into calls on the device's handler groups:
 * the screen patterns, the game and the clock, all built from one set of parts the device owns.
 * Mouse events pass through the route functions, which pick the captured control or the one under
 * the pointer. These functions shift the point into that control's coordinates, tell the observer,
 * then dispatch under guarded, so a thrown error shows a message box and the program goes on. Keys
 * reach the menu's shortcuts before the game. advanceTo hands each due timer tick to its handler
 * before moving the timers' clock on. Window place and visibility are kept here as well as sent to
 * the desktop, so the getters answer without asking it.
 */
#include "core/app/device.h"

#include <exception>

namespace zelvora {

// Member order matters: parts() hands out references to face_, seg_, state_, timers_, cues_ and
// patterns_. These are declared before game_ and clock_, so they are already built when those two
// take them.
Device::Device(const Ports& ports)
    : desktop_(ports.desktop), cues_(ports.sound), patterns_(face_, seg_, state_, timers_, cues_),
      game_(parts(), ports.store, ports.clock, ports.random), clock_(parts(), ports.clock) {}

DeviceParts Device::parts() { return {face_, seg_, state_, timers_, cues_, patterns_}; }

template <typename Handler>
void Device::guarded(Handler&& handler) {
    try {
        // Both catches return normally, so a caller such as the timer loop in advanceTo goes on to
        // its next step after an error.
        handler();
    } catch (const std::exception& error) {
        desktop_.errorBox(error.what());
    } catch (...) {
        desktop_.errorBox("Unknown error");
    }
}

void Device::setWindowShown(Window window, bool shown) {
    // The Window value indexes the three-entry flag array, and the flag is kept here so
    // windowShown needs no call to the desktop.
    windowShown_[static_cast<size_t>(window)] = shown;
    desktop_.setWindowShown(window, shown);
}

void Device::placeMainWindow(int left, int top) {
    windowLeft_ = left;
    windowTop_ = top;
    desktop_.placeMainWindow(left, top);
}

void Device::start() {
    // FormCreate runs under guarded, so if it throws, the main window is still placed and the
    // windows are still shown.
    guarded([&] { FormCreate(); });
    placeMainWindow(kMainWindowStartLeft, kMainWindowStartTop);
    setWindowShown(Window::Form1, true);
    setWindowShown(Window::SplashForm, true);
    setWindowShown(Window::AboutForm, false);
}

// Every control whose picture is a copy receives it from the control the table names.
void Device::sharePictures() {
    for (const auto& control : kControls)
        if (control.picture == PictureKind::Copy) face_.GivePicture(control.id, control.copyOf);
}

void Device::FormCreate() {
    // A throw at any step leaves the later steps undone; for example, a failing readHiscores
    // leaves the cue players unopened and ButtonHeld as it was.
    sharePictures();
    seg_.bindTables();
    seg_.setLadderRows();
    game_.readHiscores();
    cues_.openAll();
    state_.ButtonHeld = false;
}

void Device::Puls_PlayClick() {
    guarded([&] {
        // Centres the face on the screen, clamped at 0. For example, a 500-pixel-wide screen gives
        // (500 - 559) / 2 = -29, so left is placed at 0.
        const int left = (desktop_.screenWidth() - kFaceWidth) / 2;
        const int top = (desktop_.screenHeight() - kFaceHeight) / 2;
        placeMainWindow(left < 0 ? 0 : left, top < 0 ? 0 : top);
        patterns_.RiempiSchermo();
        setWindowShown(Window::SplashForm, false);
    });
}

void Device::Im_BaseMouseDown(int x, int y) {
    // The press point is in the base's own coordinates; a drag keeps this point under the pointer.
    state_.DragX = x;
    state_.DragY = y;
}

void Device::Im_BaseMouseMove(int x, int y, bool leftHeld) {
    if (!leftHeld) return;
    // Top first, then left, each from the window's place before the move.
    const int top = windowTop_ + y - state_.DragY;
    // Example: with the window at left 100, top 50, a press at (10, 20) and a move to (15, 18),
    // the window goes to left 105, top 48. The pointer is window-relative, so as the window
    // follows it, the offset from the press point shrinks back to zero.
    const int left = windowLeft_ + x - state_.DragX;
    placeMainWindow(left, top);
}

void Device::dispatchPress(ControlId control, MouseButton, int x, int y) {
    switch (control) {
    case ControlId::Im_Base:
    // Presses on the screen top drag the window just as presses on the base do. Controls not
    // listed here, such as Puls_Left, ignore presses.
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
    // While captured, the target stays the pressed control, even when the pointer is over another
    // control or over none.
    const ControlId target = capture_ ? capture_->control : over;
    if (target == ControlId::None) return;
    // Only the first press captures. A second button pressed during capture goes to the same
    // control and does not change which button ends the capture.
    if (!capture_) capture_ = Capture{target, button};
    // x and y arrive in window coordinates; subtracting the target's left and top gives the
    // control's own. For example, window (80, 90) on Puls_Time at (68, 83) gives (12, 7).
    if (observer_) observer_->pressed(target, button, x - controlInfo(target).left, y - controlInfo(target).top);
    guarded([&] { dispatchPress(target, button, x - controlInfo(target).left, y - controlInfo(target).top); });
}

void Device::routeMove(ControlId over, int x, int y, bool leftHeld) {
    const ControlId target = capture_ ? capture_->control : over;
    // Only the base and the screen top act on moves; moves over any other control are dropped
    // before the observer hears them.
    if (target != ControlId::Im_Base && target != ControlId::Im_ScreenTop) return;
    // The observer hears a move only with the left button held, though the handler is called
    // either way and ignores it then.
    if (observer_ && leftHeld) observer_->moved(target, x - controlInfo(target).left, y - controlInfo(target).top);
    guarded([&] { Im_BaseMouseMove(x - controlInfo(target).left, y - controlInfo(target).top, leftHeld); });
}

void Device::routeRelease(ControlId over, MouseButton button) {
    const ControlId target = capture_ ? capture_->control : over;
    // target was taken before this reset, so a release ending the capture still reaches the
    // captured control. Only the button that began the capture ends it.
    if (capture_ && capture_->button == button) capture_.reset();
    if (target == ControlId::None) return;
    if (observer_) observer_->released(target, button);
    guarded([&] { dispatchRelease(target, button); });
    // After the release is handled, the right button opens the pop-up menu over any control, but
    // not when no control is the target.
    if (button == MouseButton::Right) desktop_.popupMenu();
}

void Device::pressControl(ControlId control, MouseButton button, int x, int y) {
    // Converts control coordinates to window coordinates, because routePress converts back for
    // whatever control ends up the target. For example, (12, 7) on Puls_Time becomes (80, 90).
    routePress(control, button, x + controlInfo(control).left, y + controlInfo(control).top);
}

void Device::moveOverControl(ControlId control, int x, int y, bool leftHeld) {
    routeMove(control, x + controlInfo(control).left, y + controlInfo(control).top, leftHeld);
}

// A release carries no position, so the coordinates are not used.
void Device::releaseControl(ControlId control, MouseButton button, int, int) { routeRelease(control, button); }

void Device::mouseDown(int x, int y, MouseButton button) { routePress(face_.controlAt(x, y), button, x, y); }

void Device::mouseMove(int x, int y, bool leftHeld) { routeMove(face_.controlAt(x, y), x, y, leftHeld); }

void Device::mouseUp(int x, int y, MouseButton button) { routeRelease(face_.controlAt(x, y), button); }

void Device::keyDown(int key) {
    // The observer hears the raw key even when it turns out to be a menu shortcut; menuChosen is
    // not called for it.
    if (observer_) observer_->keyDown(key);
    if (const auto item = menuItemForShortcut(key)) {
        // A disabled item's shortcut is taken too: the key goes no further.
        choose(*item);
        return;
    }
    guarded([&] { game_.FormKeyDown(key); });
}

void Device::keyUp(int key) {
    if (observer_) observer_->keyUp(key);
    guarded([&] { game_.FormKeyUp(key); });
}

void Device::chooseMenuItem(MenuItem item) {
    if (observer_) observer_->menuChosen(item);
    choose(item);
}

void Device::choose(MenuItem item) {
    const MenuItemInfo& entry = menuItemInfo(item);
    // The check sits here rather than in chooseMenuItem, so shortcut keys obey it too.
    if (!entry.enabled || entry.isSeparator()) return;
    guarded([&] {
        switch (item) {
        case MenuItem::PM_1About:
            setWindowShown(Window::AboutForm, true);
            desktop_.bringToFront(Window::AboutForm);
            break;
        case MenuItem::PM_3Readme: desktop_.shellOpen(".\\readme.txt"); break;
        case MenuItem::PM_4Whatsnew: desktop_.shellOpen(".\\whatsnew.txt"); break;
        case MenuItem::PM_6Instruct: desktop_.shellOpen(".\\Manual.EXE"); break;
        case MenuItem::PM_8Exit:
            // quit_ is set before desktop_.quit(), so quitRequested reads true even if that call
            // throws.
            quit_ = true;
            desktop_.quit();
            break;
        default: break;
        }
    });
}

void Device::linkClick(Link link) {
    guarded([&] { desktop_.shellOpen(link == Link::Email ? kEmailLink : kHttpLink); });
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
    // The four danger timers share one handler, which is told which timer fired by a number from 1
    // to 4.
    case TimerId::TimerDanger1: game_.CalcolaCicloPericoli(1); break;
    case TimerId::TimerDanger2: game_.CalcolaCicloPericoli(2); break;
    case TimerId::TimerDanger3: game_.CalcolaCicloPericoli(3); break;
    case TimerId::TimerDanger4: game_.CalcolaCicloPericoli(4); break;
    }
}

void Device::advanceTo(std::int64_t now) {
    while (const auto timer = timers_.takeDueTick(now)) guarded([&] { onTimer(*timer); });
    timers_.advanceTo(now);
}

}  // namespace zelvora

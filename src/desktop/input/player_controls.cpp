#include "desktop/input/player_controls.h"

#include <algorithm>

#include "core/app/device.h"
#include "core/platform/keys.h"
#include "desktop/app/device_driver.h"

namespace zelvora::desktop {

namespace {

// The face button an action presses, or None.
ControlId faceButton(ControlAction action) {
    switch (action) {
    case ControlAction::GameA: return ControlId::Puls_GameA;
    case ControlAction::GameB: return ControlId::Puls_GameB;
    case ControlAction::Time: return ControlId::Puls_Time;
    case ControlAction::Acl: return ControlId::Puls_ACL;
    default: return ControlId::None;
    }
}

int arrowKey(ControlAction action) {
    if (action == ControlAction::MoveLeft) return kKeyLeft;
    if (action == ControlAction::MoveRight) return kKeyRight;
    return 0;
}

// The centre of a control, in its own coordinates, where a key "clicks" it.
int centreX(ControlId control) { return controlInfo(control).width / 2; }
int centreY(ControlId control) { return controlInfo(control).height / 2; }

}  // namespace

PlayerControls::PlayerControls(Device& device, DeviceDriver& driver, Hooks hooks, QObject* parent)
    : QObject(parent), device_(device), driver_(driver), hooks_(std::move(hooks)) {}

void PlayerControls::setBindings(const ControlBindings& bindings) {
    releaseHeld();
    keyActions_.clear();
    padActions_.clear();
    padDown_.clear();
    bindings_ = bindings;
}

bool PlayerControls::keyDown(QKeyCombination key, bool repeat) {
    const int qtKey = key.key();
    // A held key keeps the action it began with, whatever the modifiers do meanwhile.
    if (const auto started = keyActions_.find(qtKey); started != keyActions_.end()) {
        actionDown(started->second, true);
        return true;
    }
    const auto action = bindings_.actionForKey(key);
    if (!action) return false;
    keyActions_[qtKey] = *action;
    actionDown(*action, repeat);
    return true;
}

bool PlayerControls::keyUp(int qtKey) {
    const auto started = keyActions_.find(qtKey);
    if (started == keyActions_.end()) return false;
    const ControlAction action = started->second;
    keyActions_.erase(started);
    actionUp(action);
    return true;
}

void PlayerControls::deviceKeyDown(int virtualKey) {
    // While paused only the menu's shortcuts reach the device (Exit among them).
    if (paused() && !menuItemForShortcut(virtualKey)) return;
    driver_.deliver([&] { device_.keyDown(virtualKey); });
}

void PlayerControls::deviceKeyUp(int virtualKey) {
    if (paused()) return;
    driver_.deliver([&] { device_.keyUp(virtualKey); });
}

void PlayerControls::padDown(PadButton button) {
    if (!padDown_.insert(button).second) return;
    if (hooks_.menuOpen && hooks_.menuOpen()) {
        // The menu takes the controller while it is open: the D-pad moves, South chooses, East or Back closes.
        switch (button) {
        case PadButton::DpadUp: hooks_.menuKey(Qt::Key_Up); break;
        case PadButton::DpadDown: hooks_.menuKey(Qt::Key_Down); break;
        case PadButton::South: hooks_.menuKey(Qt::Key_Return); break;
        case PadButton::East:
        case PadButton::Back: hooks_.menuKey(Qt::Key_Escape); break;
        default: break;
        }
        return;
    }
    // A chord of two works once its second button goes down; otherwise the button's own action.
    std::optional<ControlAction> action;
    for (const ActionInfo& info : controlActions()) {
        const PadChord& chord = bindings_.pad(info.action);
        if (chord.buttons.size() == 2 && std::count(chord.buttons.begin(), chord.buttons.end(), button) == 1 &&
            std::all_of(chord.buttons.begin(), chord.buttons.end(), [&](PadButton b) { return padDown_.count(b) > 0; }))
            action = info.action;
    }
    if (!action)
        for (const ActionInfo& info : controlActions())
            if (bindings_.pad(info.action) == PadChord{{button}}) action = info.action;
    if (!action) return;
    padActions_[button] = *action;
    actionDown(*action);
}

void PlayerControls::padUp(PadButton button) {
    if (padDown_.erase(button) == 0) return;
    // The release of either button of a chord ends it.
    for (auto it = padActions_.begin(); it != padActions_.end();) {
        const PadChord& chord = bindings_.pad(it->second);
        if (it->first == button || std::count(chord.buttons.begin(), chord.buttons.end(), button) > 0) {
            const ControlAction action = it->second;
            it = padActions_.erase(it);
            actionUp(action);
        } else {
            ++it;
        }
    }
}

void PlayerControls::actionDown(ControlAction action, bool repeat) {
    bool first = false;
    if (repeat) {
        // A held key's repeat; nothing when its hold was ended by a pause.
        if (held_.count(action) == 0 || endedByPause_.count(action) > 0) return;
    } else {
        first = ++held_[action] == 1;
        if (!first) return;  // a second key or chord of an action already held
        endedByPause_.erase(action);
    }
    switch (action) {
    case ControlAction::Pause:
        if (!first) return;
        // Before PLAY the pause button is PLAY: it is what starts the device.
        if (device_.windowShown(Window::SplashForm))
            driver_.deliver([&] { device_.Puls_PlayClick(); });
        else
            setPaused(!paused());
        return;
    case ControlAction::Mute:
        if (first) setMuted(!muted_);
        return;
    case ControlAction::Menu:
        if (first && device_.windowShown(Window::Form1) && hooks_.openMenu) hooks_.openMenu();
        return;
    default: break;
    }
    if (paused()) {
        endedByPause_.insert(action);
        return;
    }
    if (const int key = arrowKey(action)) {
        // The keyboard's repeats reach the device as further presses.
        driver_.deliver([&] { device_.keyDown(key); });
        return;
    }
    // A face button is pressed once, however long it is held.
    if (!first) return;
    const ControlId control = faceButton(action);
    driver_.deliver([&] { device_.pressControl(control, MouseButton::Left, centreX(control), centreY(control)); });
}

void PlayerControls::actionUp(ControlAction action) {
    const auto found = held_.find(action);
    if (found == held_.end()) return;
    if (--found->second > 0) return;
    held_.erase(found);
    if (endedByPause_.erase(action) > 0) return;  // the device had its release at the pause
    releaseOnDevice(action);
}

void PlayerControls::releaseOnDevice(ControlAction action) {
    if (const int key = arrowKey(action)) {
        driver_.deliver([&] { device_.keyUp(key); });
        return;
    }
    const ControlId control = faceButton(action);
    if (control == ControlId::None) return;
    driver_.deliver([&] { device_.releaseControl(control, MouseButton::Left, centreX(control), centreY(control)); });
}

void PlayerControls::releaseHeld() {
    for (const auto& [action, count] : held_)
        if (endedByPause_.count(action) == 0 && !paused()) releaseOnDevice(action);
    held_.clear();
    endedByPause_.clear();
}

bool PlayerControls::paused() const { return driver_.paused(); }

void PlayerControls::setPaused(bool paused) {
    if (paused == this->paused()) return;
    // What is held goes up first, so that nothing stays pressed in the frozen device.
    if (paused)
        for (const auto& [action, count] : held_)
            if (action != ControlAction::Pause && endedByPause_.insert(action).second) releaseOnDevice(action);
    driver_.setPaused(paused);
    emit pausedChanged(paused);
}

void PlayerControls::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (hooks_.setMuted) hooks_.setMuted(muted);
    emit mutedChanged(muted);
}

}  // namespace zelvora::desktop

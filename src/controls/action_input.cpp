#include "controls/action_input.h"

#include <algorithm>

#include "core/app/device.h"

namespace zelvora::controls {

namespace {

// The centre of a control, in its own coordinates, where an action "clicks" it.
int centreX(ControlId control) { return controlInfo(control).width / 2; }
int centreY(ControlId control) { return controlInfo(control).height / 2; }

}  // namespace

ActionInput::ActionInput(Device& device, Port port, Hooks hooks)
    : device_(device), port_(std::move(port)), hooks_(std::move(hooks)) {
    for (const ActionInfo& info : bindableActions()) pads_[static_cast<int>(info.action)] = info.pad.chord();
}

void ActionInput::setPads(const std::array<PadChord, kBindableCount>& pads) {
    releaseHeld();
    padActions_.clear();
    padDown_.clear();
    pads_ = pads;
}

void ActionInput::padDown(PadButton button) {
    if (!padDown_.insert(button).second) return;
    if (hooks_.menuOpen && hooks_.menuOpen()) {
        // The menu takes the controller while it is open.
        if (const auto move = menuMoveForPad(button); move && hooks_.menuMove) hooks_.menuMove(*move);
        return;
    }
    std::optional<Action> action;
    for (const ActionInfo& info : bindableActions()) {
        const PadChord& chord = pad(info.action);
        if (chord.buttons.size() == 2 && std::count(chord.buttons.begin(), chord.buttons.end(), button) == 1 &&
            std::all_of(chord.buttons.begin(), chord.buttons.end(), [&](PadButton b) { return padDown_.count(b) > 0; }))
            action = info.action;
    }
    if (!action)
        for (const ActionInfo& info : bindableActions())
            if (pad(info.action) == PadChord{{button}}) action = info.action;
    if (!action) return;
    padActions_[button] = *action;
    actionDown(*action);
}

void ActionInput::padUp(PadButton button) {
    if (padDown_.erase(button) == 0) return;
    // The release of either button of a chord ends it.
    for (auto it = padActions_.begin(); it != padActions_.end();) {
        const PadChord& chord = pad(it->second);
        if (it->first == button || std::count(chord.buttons.begin(), chord.buttons.end(), button) > 0) {
            const Action action = it->second;
            it = padActions_.erase(it);
            actionUp(action);
        } else {
            ++it;
        }
    }
}

void ActionInput::faceButtonDown(ControlId control, int x, int y) {
    if (const auto action = actionForFaceButton(control)) hold(*action, false, Point{x, y});
}

void ActionInput::faceButtonUp(ControlId control) {
    if (const auto action = actionForFaceButton(control)) actionUp(*action);
}

void ActionInput::hold(Action action, bool repeat, std::optional<Point> at) {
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
    case Action::Pause:
        if (!first) return;
        // Before PLAY the pause button is PLAY: it is what starts the device.
        if (device_.windowShown(Window::SplashForm))
            deliver([&] { device_.Puls_PlayClick(); });
        else
            setPaused(!paused());
        return;
    case Action::Mute:
        if (first) setMuted(!muted_);
        return;
    case Action::Menu:
        if (first && device_.windowShown(Window::Form1) && hooks_.openMenu) hooks_.openMenu();
        return;
    default: break;
    }
    const ActionInfo& info = actionInfo(action);
    if (paused()) {
        endedByPause_.insert(action);
        return;
    }
    if (info.reach == Reach::DeviceKey) {
        // The keyboard's repeats reach the device as further presses.
        deliver([&] { device_.keyDown(info.deviceKey); });
        return;
    }
    // A face button is pressed once, however long it is held.
    if (!first || info.reach != Reach::FaceButton) return;
    const ControlId control = info.faceButton;
    const Point point = at.value_or(Point{centreX(control), centreY(control)});
    deliver([&] { device_.pressControl(control, MouseButton::Left, point.x, point.y); });
}

void ActionInput::actionUp(Action action) {
    const auto found = held_.find(action);
    if (found == held_.end()) return;
    if (--found->second > 0) return;
    held_.erase(found);
    if (endedByPause_.erase(action) > 0) return;  // the device had its release at the pause
    releaseOnDevice(action);
}

void ActionInput::releaseOnDevice(Action action) {
    const ActionInfo& info = actionInfo(action);
    if (info.reach == Reach::DeviceKey) {
        deliver([&] { device_.keyUp(info.deviceKey); });
        return;
    }
    if (info.reach != Reach::FaceButton) return;
    const ControlId control = info.faceButton;
    deliver([&] { device_.releaseControl(control, MouseButton::Left, centreX(control), centreY(control)); });
}

void ActionInput::releaseHeld() {
    for (const auto& [action, count] : held_)
        if (endedByPause_.count(action) == 0 && !paused()) releaseOnDevice(action);
    held_.clear();
    endedByPause_.clear();
}

void ActionInput::deviceKeyDown(int virtualKey) {
    // While paused only the menu's shortcuts reach the device (Exit among them).
    if (paused() && !menuItemForShortcut(virtualKey)) return;
    deliver([&] { device_.keyDown(virtualKey); });
}

void ActionInput::deviceKeyUp(int virtualKey) {
    if (paused()) return;
    deliver([&] { device_.keyUp(virtualKey); });
}

void ActionInput::setPaused(bool paused) {
    if (paused == this->paused()) return;
    // What is held goes up first, so that nothing stays pressed in the frozen device.
    if (paused)
        for (const auto& [action, count] : held_)
            if (action != Action::Pause && endedByPause_.insert(action).second) releaseOnDevice(action);
    port_.setPaused(paused);
    if (hooks_.pausedChanged) hooks_.pausedChanged(paused);
}

void ActionInput::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (hooks_.setMuted) hooks_.setMuted(muted);
    if (hooks_.mutedChanged) hooks_.mutedChanged(muted);
}

}  // namespace zelvora::controls

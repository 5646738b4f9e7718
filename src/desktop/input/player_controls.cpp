/*
 * Turns Qt key events into actions for controls::ActionInput, which does the rest. bindings_
 * chooses each key's action, and keyActions_ remembers which action each held key started, so its
 * release ends that same action. The driver and the hooks are wrapped into the callbacks
 * ActionInput expects. menuShown and pausedByMenu_ keep a pause made for the menu apart from the
 * player's own pause.
 */
#include "desktop/input/player_controls.h"

#include "core/app/device.h"
#include "desktop/runtime/device_driver.h"

namespace zelvora::desktop {

namespace {

// The return after the switch covers an enum value that matches no case.
int menuQtKey(controls::MenuMove move) {
    switch (move) {
    case controls::MenuMove::Up: return Qt::Key_Up;
    case controls::MenuMove::Down: return Qt::Key_Down;
    case controls::MenuMove::Choose: return Qt::Key_Return;
    case controls::MenuMove::Close: return Qt::Key_Escape;
    }
    return Qt::Key_Escape;
}

// The lambdas capture the driver by reference, so it must outlive these controls. Calls reach the
// device through driver.deliver.
controls::ActionInput::Port portOf(DeviceDriver& driver) {
    return {[&driver](const std::function<void()>& call) { driver.deliver([&] { call(); }); },
            [&driver] { return driver.paused(); }, [&driver](bool paused) { driver.setPaused(paused); }};
}

}  // namespace

PlayerControls::PlayerControls(Device& device, DeviceDriver& driver, Hooks hooks, QObject* parent)
    : QObject(parent),
      input_(device, portOf(driver),
             {hooks.setMuted, hooks.openMenu, hooks.menuOpen,
              [menuKey = hooks.menuKey](controls::MenuMove move) {
                  // Without a menuKey hook, menu moves do nothing.
                  if (menuKey) menuKey(menuQtKey(move));
              },
              [this](bool paused) { emit pausedChanged(paused); }, [this](bool muted) { emit mutedChanged(muted); }}) {}

void PlayerControls::setBindings(const ControlBindings& bindings) {
    input_.setPads(bindings.pads());
    // After a change, a key held across it matches no action on release, and its next press is
    // looked up anew in the new bindings.
    keyActions_.clear();
    bindings_ = bindings;
}

bool PlayerControls::keyDown(QKeyCombination key, bool repeat) {
    const int qtKey = key.key();
    // A held key keeps the action it began with, whatever the modifiers do meanwhile.
    if (const auto started = keyActions_.find(qtKey); started != keyActions_.end()) {
        input_.actionDown(started->second, true);
        return true;
    }
    const auto action = bindings_.actionForKey(key);
    if (!action) return false;
    keyActions_[qtKey] = *action;
    input_.actionDown(*action, repeat);
    return true;
}

bool PlayerControls::keyUp(int qtKey) {
    const auto started = keyActions_.find(qtKey);
    if (started == keyActions_.end()) return false;
    const ControlAction action = started->second;
    keyActions_.erase(started);
    input_.actionUp(action);
    return true;
}

void PlayerControls::menuShown(bool shown) {
    if (shown) {
        // When the player has already paused, the menu takes no part: pausedByMenu_ stays false,
        // and closing the menu leaves the pause as it is.
        if (pauseWhileMenuOpen_ && !paused()) {
            input_.setPaused(true);
            pausedByMenu_ = true;
        }
        return;
    }
    // setPaused clears pausedByMenu_, so a pause the player makes while the menu is open outlasts
    // the close.
    if (pausedByMenu_) {
        pausedByMenu_ = false;
        input_.setPaused(false);
    }
}

}  // namespace zelvora::desktop

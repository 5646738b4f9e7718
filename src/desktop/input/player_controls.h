// The player's controls in the desktop program: Qt's keys become actions by
// the player's bindings (control_bindings.h), and every action reaches the
// device as the program's front ends all make it reach it
// (controls/action_input.h). Pause and mute are the program's: pause
// freezes the device's clock and lets nothing but the menu, Exit and the
// resume reach it.
#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "controls/action_input.h"
#include "desktop/input/control_bindings.h"

namespace zelvora {
class Device;
}

namespace zelvora::desktop {

class DeviceDriver;

class PlayerControls : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(bool)> setMuted;
        // Opens the pop-up menu at the face's centre.
        std::function<void()> openMenu;
        // Whether the pop-up menu is open, and a key for it while it is.
        std::function<bool()> menuOpen;
        std::function<void(int qtKey)> menuKey;
    };

    PlayerControls(Device& device, DeviceDriver& driver, Hooks hooks, QObject* parent = nullptr);

    const ControlBindings& bindings() const { return bindings_; }
    void setBindings(const ControlBindings& bindings);

    // A key of the face window (after the repeat filter): true when it was
    // a bound action's. Keys of no action are the device's own keys.
    bool keyDown(QKeyCombination key, bool repeat);
    bool keyUp(int qtKey);
    // A key of no action, as its virtual-key code.
    void deviceKeyDown(int virtualKey) { input_.deviceKeyDown(virtualKey); }
    void deviceKeyUp(int virtualKey) { input_.deviceKeyUp(virtualKey); }

    // A controller's button, by place.
    void padDown(PadButton button) { input_.padDown(button); }
    void padUp(PadButton button) { input_.padUp(button); }

    // The actions themselves (repeat: a held key's further press).
    void actionDown(ControlAction action, bool repeat = false) { input_.actionDown(action, repeat); }
    void actionUp(ControlAction action) { input_.actionUp(action); }

    bool paused() const { return input_.paused(); }
    // A pause asked for while the menu holds one makes it last past the menu.
    void setPaused(bool paused) {
        pausedByMenu_ = false;
        input_.setPaused(paused);
    }
    bool muted() const { return input_.muted(); }
    void setMuted(bool muted) { input_.setMuted(muted); }

    // Whether the mouse may reach the device (not while paused).
    bool mouseReachesDevice() const { return !paused(); }

    // The choice to pause while the pop-up menu is open; off at first.
    void setPauseWhileMenuOpen(bool pause) { pauseWhileMenuOpen_ = pause; }
    bool pauseWhileMenuOpen() const { return pauseWhileMenuOpen_; }
    // The pop-up menu opened or closed: with the choice on, a game stands
    // still while it is open, as after the player's pause, and goes on when
    // it closes (unless the player had paused it before).
    void menuShown(bool shown);

signals:
    void pausedChanged(bool paused);
    void mutedChanged(bool muted);

private:
    ControlBindings bindings_;
    controls::ActionInput input_;
    // Which action each key down started.
    std::map<int, ControlAction> keyActions_;
    bool pauseWhileMenuOpen_ = false;
    bool pausedByMenu_ = false;
};

}  // namespace zelvora::desktop

// The player's controls as the device receives them: keys and controller
// buttons become actions (control_bindings.h), and every action reaches the
// device only through its own events: a key, or a press and release of a
// face button exactly as the mouse makes them. Pause and mute are the
// program's: pause freezes the device's clock and lets nothing but the
// menu, Exit and the resume reach it.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <set>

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
    void deviceKeyDown(int virtualKey);
    void deviceKeyUp(int virtualKey);

    // A controller's button, by place.
    void padDown(PadButton button);
    void padUp(PadButton button);

    // The actions themselves (repeat: a held key's further press).
    void actionDown(ControlAction action, bool repeat = false);
    void actionUp(ControlAction action);

    bool paused() const;
    void setPaused(bool paused);
    bool muted() const { return muted_; }
    void setMuted(bool muted);

    // Whether the mouse may reach the device (not while paused).
    bool mouseReachesDevice() const { return !paused(); }

signals:
    void pausedChanged(bool paused);
    void mutedChanged(bool muted);

private:
    void releaseHeld();
    void releaseOnDevice(ControlAction action);

    Device& device_;
    DeviceDriver& driver_;
    Hooks hooks_;
    ControlBindings bindings_;
    bool muted_ = false;
    // The actions held down now, each by how many keys or chords.
    std::map<ControlAction, int> held_;
    // Held actions whose release the device had when it was paused.
    std::set<ControlAction> endedByPause_;
    // Which action each key down started.
    std::map<int, ControlAction> keyActions_;
    // Controller buttons down, and the action each chord started.
    std::set<PadButton> padDown_;
    std::map<PadButton, ControlAction> padActions_;
};

}  // namespace zelvora::desktop

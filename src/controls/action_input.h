// How the player's actions reach the device, for every front end: a key or
// controller button becomes an action (the front end's bindings), and every
// action reaches the device only through its own events: a key of its key
// handler, or a press and release of a face button exactly as the mouse
// makes them. Pause and sound are the program's: pause freezes the device's
// clock and lets nothing but the menu, Exit and the resume reach it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "controls/action_registry.h"

namespace zelvora {
class Device;
}

namespace zelvora::controls {

class ActionInput {
public:
    // What the front end provides: how one call reaches the device (so that
    // it repaints and records as any other input), and its pause.
    struct Port {
        std::function<void(const std::function<void()>& call)> deliver;
        std::function<bool()> paused;
        std::function<void(bool)> setPaused;
    };
    // The front end's own parts; each may be empty.
    struct Hooks {
        std::function<void(bool)> setMuted;
        // Opens the pop-up menu; whether it is open, and a move in it while it is.
        std::function<void()> openMenu;
        std::function<bool()> menuOpen;
        std::function<void(MenuMove)> menuMove;
        std::function<void(bool)> pausedChanged;
        std::function<void(bool)> mutedChanged;
    };

    ActionInput(Device& device, Port port, Hooks hooks = {});

    // The controller buttons of the bindable actions. What is held is let go first.
    void setPads(const std::array<PadChord, kBindableCount>& pads);
    const PadChord& pad(Action action) const { return pads_[static_cast<int>(action)]; }

    // A controller's button, by place: the menu's while it is open, else a
    // chord of two once its second button goes down, else its own action.
    void padDown(PadButton button);
    void padUp(PadButton button);

    // A bindable action (repeat: a held key's further press).
    void actionDown(Action action, bool repeat = false) { hold(action, repeat, std::nullopt); }
    void actionUp(Action action);

    // A button pictured on the face held by a pointer (mouse, finger, pen)
    // at a point of it, in the control's own coordinates: one hold of the
    // button's action, as a key's is, so that a pointer and a key on the
    // same button press it once and release it once. For a front end whose
    // pointers do not reach the device as mouse events of their own.
    void faceButtonDown(ControlId control, int x, int y);
    void faceButtonUp(ControlId control);

    // A key of no action, as its virtual-key code.
    void deviceKeyDown(int virtualKey);
    void deviceKeyUp(int virtualKey);

    bool paused() const { return port_.paused(); }
    void setPaused(bool paused);
    bool muted() const { return muted_; }
    void setMuted(bool muted);

    // Every held action goes up on the device (new bindings, a lost controller).
    void releaseHeld();

private:
    struct Point {
        int x;
        int y;
    };
    // A hold of the action; a face button it presses is pressed at `at`, or its centre.
    void hold(Action action, bool repeat, std::optional<Point> at);
    void releaseOnDevice(Action action);
    void deliver(const std::function<void()>& call) { port_.deliver(call); }

    Device& device_;
    Port port_;
    Hooks hooks_;
    std::array<PadChord, kBindableCount> pads_{};
    bool muted_ = false;
    // The actions held down now, each by how many keys or chords.
    std::map<Action, int> held_;
    // Held actions whose release the device had when it was paused.
    std::set<Action> endedByPause_;
    // Controller buttons down, and the action each chord started.
    std::set<PadButton> padDown_;
    std::map<PadButton, Action> padActions_;
};

}  // namespace zelvora::controls

// Hears every input the device receives, as the device takes it: a press,
// release or move already routed to the control that gets it (the captured
// one while the mouse is captured), in that control's coordinates; a key;
// a menu choice. It is told before the input is handled. Watching changes
// nothing the device does.
#pragma once

#include "core/face/controls.h"
#include "core/shell/menu.h"

namespace zelvora {

enum class MouseButton { Left, Right, Middle };

class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void pressed(ControlId control, MouseButton button, int x, int y) = 0;
    virtual void released(ControlId control, MouseButton button) = 0;
    // Only moves the device acts on: over the face, with the left button held.
    virtual void moved(ControlId control, int x, int y) = 0;
    virtual void keyDown(int key) = 0;
    virtual void keyUp(int key) = 0;
    // A choice from the menu itself; a shortcut key is told as its key.
    virtual void menuChosen(MenuItem item) = 0;
};

}  // namespace zelvora

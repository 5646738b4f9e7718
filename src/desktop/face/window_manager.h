// What the window system does with the program's windows by itself.
#pragma once

namespace zelvora::desktop {

// Whether a window manager or compositor places and sizes the windows (and
// so answers a request for the full-screen state): always on Wayland, on
// X11 when a window manager runs; never on the offscreen platform.
bool windowManagerPlacesWindows();

}  // namespace zelvora::desktop

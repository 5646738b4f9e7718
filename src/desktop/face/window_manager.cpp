/*
 * Tells whether the window system places windows by itself. Wayland always counts; on X11 the root
 * window is asked over XCB for the check-window property that managers following the desktop hints
 * set.
 */
#include "desktop/face/window_manager.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace zelvora::desktop {

namespace {

// A window manager that follows the desktop's window hints names its check
// window on the root window.
bool x11WindowManagerRuns(xcb_connection_t* connection) {
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    // With only_if_exists set, the atom is not created when no client interned it, and comes back
    // as XCB_ATOM_NONE, which means no manager.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (atom == nullptr) return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // XCB replies are allocated with malloc, hence std::free; a failed request gives no reply and
    // the answer false.
    if (property == nullptr) return false;
    // The value length is in bytes: 4 is exactly one window id.
    const bool named = property->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(property) == 4;
    std::free(property);
    return named;
}

}  // namespace

bool windowManagerPlacesWindows() {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return true;
    // Without an application or an X11 native interface, as on the offscreen platform, the answer
    // is false.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr && x11WindowManagerRuns(x11->connection());
}

}  // namespace zelvora::desktop

// The device: the main window `Form1` with every handler, the splash
// window's PLAY button and links, the pop-up menu's commands and the About
// window's visibility. The platform feeds it input and the passing of time;
// it answers through the ports and through what its face shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/device_parts.h"
#include "core/app/input_observer.h"
#include "core/clock/clock.h"
#include "core/face/face.h"
#include "core/face/patterns.h"
#include "core/face/segments.h"
#include "core/game/game.h"
#include "core/game/state.h"
#include "core/platform/ports.h"
#include "core/schedule/timers.h"
#include "core/shell/menu.h"
#include "core/sound/cues.h"

namespace zelvora {

enum class Link { Email, Http };

inline constexpr const char* kApplicationTitle = "Zelvora Simulator";
inline constexpr const char* kEmailLink = "mailto:quenmoth.games@example.com";
inline constexpr const char* kHttpLink = "https://www.example.com/quenmoth/";
inline constexpr int kMainWindowStartLeft = -600;
inline constexpr int kMainWindowStartTop = -500;

class Device {
public:
    explicit Device(const Ports& ports);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Creates the three windows: the main window (its creation handler runs),
    // then the splash window, then the hidden About window.
    void start();

    // Mouse input on the main window, in its client coordinates. A press
    // captures the mouse for the pressed control until its button is released.
    void mouseDown(int x, int y, MouseButton button);
    void mouseMove(int x, int y, bool leftHeld);
    void mouseUp(int x, int y, MouseButton button);
    // The same over a control, in the control's own coordinates; a captured
    // mouse still goes to the pressed control.
    void pressControl(ControlId control, MouseButton button, int x, int y);
    void moveOverControl(ControlId control, int x, int y, bool leftHeld);
    void releaseControl(ControlId control, MouseButton button, int x, int y);

    // Keys reaching the main window while it is active; the pop-up menu's
    // shortcuts are taken first.
    void keyDown(int key);
    void keyUp(int key);

    void chooseMenuItem(MenuItem item);
    void Puls_PlayClick();
    void linkClick(Link link);
    // The About window's close box.
    void closeAbout();

    // The platform's clock: every tick due up to `now` is delivered in order.
    void advanceTo(std::int64_t now);
    std::optional<std::int64_t> nextTimerDue() const { return timers_.nextDue(); }
    std::int64_t now() const { return timers_.now(); }

    // Rectangles of the face whose look changed since the last call.
    std::vector<Rect> takeChangedRects() { return face_.takeChangedRects(); }

    const Face& face() const { return face_; }
    const GameState& state() const { return state_; }
    const Timers& timers() const { return timers_; }
    const Segments& segments() const { return seg_; }
    CuePlayers& cues() { return cues_; }
    // The desktop moved the main window itself (a zoom keeps the window's
    // centre); its new place, in the device's coordinates.
    void mainWindowMoved(int left, int top) {
        windowLeft_ = left;
        windowTop_ = top;
    }
    int windowLeft() const { return windowLeft_; }
    int windowTop() const { return windowTop_; }
    bool windowShown(Window window) const { return windowShown_[static_cast<size_t>(window)]; }
    bool quitRequested() const { return quit_; }
    // Tells `observer` of every input from now on; nullptr for none.
    void setInputObserver(InputObserver* observer) { observer_ = observer; }

private:
    // What the clock and the game are made with.
    DeviceParts parts();
    void FormCreate();
    void sharePictures();
    void Im_BaseMouseDown(int x, int y);
    void Im_BaseMouseMove(int x, int y, bool leftHeld);
    void routePress(ControlId over, MouseButton button, int x, int y);
    void routeMove(ControlId over, int x, int y, bool leftHeld);
    void routeRelease(ControlId over, MouseButton button);
    void dispatchPress(ControlId control, MouseButton button, int x, int y);
    void dispatchRelease(ControlId control, MouseButton button);
    void onTimer(TimerId timer);
    void choose(MenuItem item);
    void setWindowShown(Window window, bool shown);
    void placeMainWindow(int left, int top);
    // Runs a handler under the catch-all: an error ends the handler at that
    // step and is shown in a message box; the application goes on.
    template <typename Handler>
    void guarded(Handler&& handler);

    Desktop& desktop_;
    Face face_;
    Segments seg_;
    GameState state_;
    Timers timers_;
    CuePlayers cues_;
    ScreenPatterns patterns_;
    Game game_;
    Clock clock_;

    struct Capture {
        ControlId control = ControlId::None;
        MouseButton button = MouseButton::Left;
    };
    std::optional<Capture> capture_;
    int windowLeft_ = kMainWindowStartLeft;
    int windowTop_ = kMainWindowStartTop;
    bool windowShown_[3] = {false, false, false};
    bool quit_ = false;
    InputObserver* observer_ = nullptr;
};

}  // namespace zelvora

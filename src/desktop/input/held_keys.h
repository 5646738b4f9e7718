// Turns the window system's key events into the device's: a held key gives
// its press and then further presses as the keyboard repeats, and one
// release when it is really let go.
//
// On X11 a held key's repeats arrive as release and press pairs. Qt flags
// both as repeats when it sees the pair together, but a busy program may
// read the release before the press has arrived, and then the release looks
// real. Such a release is checked against the keyboard itself: while the key
// is still down it is held back until the next press of that key shows
// whether it was a repeat (the same server time) or a new stroke.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <QString>

namespace zelvora::desktop {

struct KeyStroke {
    int qtKey = 0;
    std::uint32_t scanCode = 0;   // the window system's code of the physical key
    std::uint64_t timestamp = 0;  // the window system's time of the event, in ms
    bool autoRepeat = false;      // flagged as a repeat by the window system
    Qt::KeyboardModifiers modifiers;
    QString text;
};

class HeldKeys : public QObject {
    Q_OBJECT
public:
    // A key going down (repeat: it was down already) or up.
    using Sink = std::function<void(const KeyStroke& stroke, bool down, bool repeat)>;
    // Whether the physical key is down now; nothing when the window system
    // cannot tell.
    using KeyState = std::function<std::optional<bool>(std::uint32_t scanCode)>;

    HeldKeys(Sink sink, KeyState state, QObject* parent = nullptr);

    void press(const KeyStroke& stroke);
    void release(const KeyStroke& stroke);
    // A release held back is delivered now; called before any other input
    // reaches the device, so that events keep their order.
    void flush();
    // Every key still down goes up (the window lost the keyboard).
    void releaseAll();

    bool isDown(int qtKey) const { return down_.count(qtKey) > 0; }
    bool releasePending() const { return pending_.has_value(); }

    // The X server's own key state, or nothing on other window systems.
    static KeyState windowSystemKeyState();

    // How often a held-back release asks the keyboard again, and when it
    // gives up waiting for the press.
    static constexpr int kRecheckMs = 15;
    static constexpr int kLongestHoldBackMs = 500;

private:
    void deliverPendingRelease();
    void recheck();

    Sink sink_;
    KeyState state_;
    std::map<int, KeyStroke> down_;
    std::optional<KeyStroke> pending_;
    int heldBackFor_ = 0;
    QTimer recheck_;
};

}  // namespace zelvora::desktop

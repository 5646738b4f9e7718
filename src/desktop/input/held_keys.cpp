/*
 * Filters key events so that a held key gives one press, further presses flagged as repeats, and
 * one release. down_ maps each Qt key to the stroke that pressed it, which lets press tell a
 * repeat from a new stroke and lets releaseAll raise every key. A release of a key the keyboard
 * still reports down is parked in pending_, and a 15 ms single-shot timer asks again until the key
 * is up, a press decides, or 500 ms pass. Every entry point calls flush first, so a parked release
 * reaches the sink before anything later.
 */
#include "desktop/input/held_keys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace zelvora::desktop {

HeldKeys::HeldKeys(Sink sink, KeyState state, QObject* parent)
    : QObject(parent), sink_(std::move(sink)), state_(std::move(state)) {
    recheck_.setSingleShot(true);
    recheck_.setInterval(kRecheckMs);
    connect(&recheck_, &QTimer::timeout, this, [this] { recheck(); });
}

void HeldKeys::press(const KeyStroke& stroke) {
    if (pending_ && pending_->qtKey == stroke.qtKey) {
        // The same server time as the parked release marks the pair as one repeat. A different
        // time, say a release at 1000 and a press at 1040, is left to flush: the release is
        // delivered, the key leaves down_, and the press below counts as new.
        const bool pairedRepeat = stroke.autoRepeat || stroke.timestamp == pending_->timestamp;
        if (pairedRepeat) {
            // The release was the first half of a repeat: it never happened.
            pending_.reset();
            recheck_.stop();
        }
    }
    flush();
    // emplace keeps the first stroke and fails when the key is already down, which is what makes
    // repeat true.
    const bool repeat = !down_.emplace(stroke.qtKey, stroke).second;
    sink_(stroke, true, repeat);
}

void HeldKeys::release(const KeyStroke& stroke) {
    // A flagged repeat's release is ignored, so the key stays in down_.
    if (stroke.autoRepeat) return;
    flush();
    if (!isDown(stroke.qtKey)) return;
    // Only a definite "still down" holds the release back; no state function, or an answer of
    // nothing, delivers it at once.
    if (state_ && state_(stroke.scanCode) == std::optional<bool>(true)) {
        pending_ = stroke;
        heldBackFor_ = 0;
        recheck_.start();
        return;
    }
    down_.erase(stroke.qtKey);
    sink_(stroke, false, false);
}

void HeldKeys::flush() {
    if (pending_) deliverPendingRelease();
}

void HeldKeys::releaseAll() {
    flush();
    // The keys are taken out of down_ before the sink runs, so isDown is false for each key while
    // it is reported up.
    const std::map<int, KeyStroke> keys = std::move(down_);
    down_.clear();
    for (const auto& [key, stroke] : keys) sink_(stroke, false, false);
}

void HeldKeys::deliverPendingRelease() {
    const KeyStroke stroke = *pending_;
    pending_.reset();
    recheck_.stop();
    // Only a key still in down_ is reported up, so no key is released twice.
    if (down_.erase(stroke.qtKey) > 0) sink_(stroke, false, false);
}

void HeldKeys::recheck() {
    if (!pending_) return;
    // With 15 ms steps the wait ends on the 34th check (510 ms), the first that reaches 500.
    heldBackFor_ += kRecheckMs;
    // Let go meanwhile, or the press never came: the release was real.
    if (heldBackFor_ >= kLongestHoldBackMs || !state_ || state_(pending_->scanCode) != std::optional<bool>(true)) {
        deliverPendingRelease();
        return;
    }
    recheck_.start();
}

HeldKeys::KeyState HeldKeys::windowSystemKeyState() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Off X11 the KeyState is empty, so release never holds anything back.
    if (x11 == nullptr || x11->connection() == nullptr) return {};
    xcb_connection_t* connection = x11->connection();
    return [connection](std::uint32_t scanCode) -> std::optional<bool> {
        // The X keymap has one bit for each keycode from 0 to 255, so codes outside 1 to 255 give
        // no answer.
        if (scanCode == 0 || scanCode > 255) return std::nullopt;
        xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
        if (reply == nullptr) return std::nullopt;
        // Byte scanCode / 8, bit scanCode % 8: code 38 is byte 4, bit 6. xcb allocates the reply
        // with malloc, hence free.
        const bool down = (reply->keys[scanCode / 8] >> (scanCode % 8)) & 1;
        std::free(reply);
        return down;
    };
}

}  // namespace zelvora::desktop

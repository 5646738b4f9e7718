// Prints the keys the X server holds down on one line, each as its keysym in
// hexadecimal (0xff0d is Return), a form xdotool takes; nothing when no key
// is down. Status 1 when the X server cannot be asked. The end-to-end tests
// run it before each start of the program: a key left held down by an
// earlier step would be repeated into the program's first window.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

bool keyDown(const xcb_query_keymap_reply_t& keymap, int keycode) {
    return (keymap.keys[keycode / 8] & (1U << (keycode % 8))) != 0;
}

}  // namespace

int main() {
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        std::fputs("zelvora_keys_held: cannot reach the X server\n", stderr);
        return 1;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection.get());
    const int first = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const ReplyPtr<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection.get(), xcb_query_keymap(connection.get()), nullptr));
    const ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection.get(), xcb_get_keyboard_mapping(connection.get(), setup->min_keycode, count), nullptr));
    if (!keymap || !mapping) {
        std::fputs("zelvora_keys_held: the X server did not answer\n", stderr);
        return 1;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const char* separator = "";
    for (int keycode = first; keycode < first + count; ++keycode) {
        if (!keyDown(*keymap, keycode)) continue;
        // The key's first keysym: the one xdotool lets go of it by.
        std::printf("%s0x%x", separator, keysyms[(keycode - first) * mapping->keysyms_per_keycode]);
        separator = " ";
    }
    if (*separator != '\0') std::putchar('\n');
    return 0;
}

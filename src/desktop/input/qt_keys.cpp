/*
 * Converts between Qt key codes and the table's string key names, and between Qt modifier flags
 * and the table's modifier bits. keyValue and qtKey undo each other for the named keys, F1 to F35
 * and the printable ASCII characters, with letters named in lower case. fixedActionForKey combines
 * keyValue and modifierBits to ask the table which action owns a key before any binding.
 */
#include "desktop/input/qt_keys.h"

#include <array>

namespace zelvora::desktop {

namespace {

struct NamedKey {
    Qt::Key key;
    std::string_view value;
};
// clang-format off
constexpr std::array<NamedKey, 17> kNamedKeys{{
    {Qt::Key_Left, "ArrowLeft"}, {Qt::Key_Right, "ArrowRight"}, {Qt::Key_Up, "ArrowUp"}, {Qt::Key_Down, "ArrowDown"},
    {Qt::Key_Escape, "Escape"}, {Qt::Key_Return, "Enter"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Space, " "},
    {Qt::Key_Tab, "Tab"}, {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
    {Qt::Key_Pause, "Pause"},
}};
// clang-format on

}  // namespace

std::string keyValue(Qt::Key key) {
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key) return std::string(named.value);
    // Key_F5 gives "F5", and so on up to F35.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return "F" + std::to_string(key - Qt::Key_F1 + 1);
    // Qt's codes of the printable ASCII characters are those characters, letters in upper case.
    if (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        char c = static_cast<char>(key);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return std::string(1, c);
    }
    return {};
}

Qt::Key qtKey(std::string_view value) {
    // Return and Enter are both named "Enter", so "Enter" reads back as Key_Return, the first
    // match.
    for (const NamedKey& named : kNamedKeys)
        if (named.value == value) return named.key;
    // The text after 'F' is read as a decimal number, and only 1 to 35 makes a function key. "F36"
    // falls through and gives Key_unknown, while a lone "F" is handled below as the letter key.
    if (value.size() >= 2 && value.size() <= 3 && value[0] == 'F') {
        int n = 0;
        for (const char c : value.substr(1)) n = n * 10 + (c - '0');
        if (n >= 1 && n <= 35) return static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
    }
    // "a" becomes Key_A by being put back in upper case; any other printable character is its own
    // code.
    if (value.size() == 1 && value[0] > ' ' && value[0] <= '~') {
        char c = value[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return static_cast<Qt::Key>(c);
    }
    return Qt::Key_unknown;
}

// Only these four flags are mapped; the keypad flag never reaches the bits.
unsigned modifierBits(Qt::KeyboardModifiers modifiers) {
    unsigned bits = controls::kNoModifier;
    if (modifiers.testFlag(Qt::ShiftModifier)) bits |= controls::kShift;
    if (modifiers.testFlag(Qt::ControlModifier)) bits |= controls::kCtrl;
    if (modifiers.testFlag(Qt::AltModifier)) bits |= controls::kAlt;
    if (modifiers.testFlag(Qt::MetaModifier)) bits |= controls::kMeta;
    return bits;
}

QKeyCombination qtCombination(const controls::KeyDef& key) {
    // An empty definition gives a combination with no key.
    if (key.empty()) return {};
    Qt::KeyboardModifiers modifiers;
    if (key.modifiers & controls::kShift) modifiers |= Qt::ShiftModifier;
    if (key.modifiers & controls::kCtrl) modifiers |= Qt::ControlModifier;
    if (key.modifiers & controls::kAlt) modifiers |= Qt::AltModifier;
    if (key.modifiers & controls::kMeta) modifiers |= Qt::MetaModifier;
    return QKeyCombination(modifiers, qtKey(key.key));
}

std::optional<controls::Action> fixedActionForKey(QKeyCombination key) {
    const std::string value = keyValue(key.key());
    // A key with no name in the table has no fixed action.
    if (value.empty()) return std::nullopt;
    return controls::fixedActionForKey(value, modifierBits(key.keyboardModifiers()));
}

}  // namespace zelvora::desktop

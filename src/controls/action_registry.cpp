/*
 * Holds one constant table of every action, in enum order, and answers lookups against it by
 * action, name, face button, menu item or key event. A compile-time check keeps the table in step
 * with the enum and the device's menu. Each entry's index equals its enum value, which lets
 * actionInfo index directly. The bindable actions are exactly the first kBindableCount entries,
 * which is what bindableActions slices. Each menu-item action's default key converts to the
 * shortcut key that menu item lists.
 */
#include "controls/action_registry.h"

#include <algorithm>

#include "core/platform/keys.h"

namespace zelvora::controls {

namespace {

using enum PadButton;

// No modifier may be held. "a" with Shift held gives held & ~0 = 1, not 0, so it does not match.
constexpr KeyDef plain(std::string_view key, std::string_view code, std::string_view text) {
    return {key, code, kNoModifier, kNoModifier, text};
}
// The device's key handler ignores the modifiers: the key works with any.
constexpr KeyDef anyModifiers(std::string_view key, std::string_view text) {
    // The key value doubles as its code. anyOf covers all four modifier bits, so held & ~anyOf is
    // always 0 and any combination matches.
    return {key, key, kNoModifier, kAnyModifiers, text};
}
// Ctrl held, Shift as the layout needs it for the character.
constexpr KeyDef zoomKey(std::string_view key, std::string_view code, std::string_view text) {
    // Ctrl must be held and Shift is masked off. Ctrl+Shift+"+" gives 3 & ~1 = 2 = kCtrl and
    // matches; Ctrl+Alt gives 6 & ~1 = 6 and does not.
    return {key, code, kCtrl, kShift, text};
}

// The takenFor reasons that reservedKeyReason returns for keys no player may bind.
constexpr const char* kMenuKey = "belongs to the pop-up menu";
constexpr const char* kZoomKey = "is a zoom key";

// clang-format off
constexpr std::array<ActionInfo, kActionCount> kActions{{
    {Action::MoveLeft, "move-left", "Move left", Reach::DeviceKey, ControlId::Puls_Left, kKeyLeft, MenuItem::PM_8Exit,
     {plain("ArrowLeft", "ArrowLeft", "Left")}, {1, {DpadLeft}}, "or the left stick", true, ""},
    {Action::MoveRight, "move-right", "Move right", Reach::DeviceKey, ControlId::Puls_Right, kKeyRight, MenuItem::PM_8Exit,
     {plain("ArrowRight", "ArrowRight", "Right")}, {1, {DpadRight}}, "or the left stick", true, ""},
    {Action::GameA, "game-a", "GAME A", Reach::FaceButton, ControlId::Puls_GameA, 0, MenuItem::PM_8Exit,
     {plain("a", "KeyA", "A")}, {1, {South}}, "", true, ""},
    {Action::GameB, "game-b", "GAME B", Reach::FaceButton, ControlId::Puls_GameB, 0, MenuItem::PM_8Exit,
     {plain("b", "KeyB", "B")}, {1, {East}}, "", true, ""},
    {Action::Time, "time", "TIME", Reach::FaceButton, ControlId::Puls_Time, 0, MenuItem::PM_8Exit,
     {plain("t", "KeyT", "T")}, {1, {West}}, "", true, ""},
    // ACL clears a game: it takes a modifier, so that no stray key does it.
    {Action::Acl, "acl", "ACL", Reach::FaceButton, ControlId::Puls_ACL, 0, MenuItem::PM_8Exit,
     {KeyDef{"r", "KeyR", kCtrl, kNoModifier, "Ctrl+R"}}, {2, {LeftShoulder, RightShoulder}}, "", true, ""},
    {Action::Pause, "pause", "Pause", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {plain("p", "KeyP", "P")}, {1, {Start}}, "", true, ""},
    {Action::Mute, "mute", "Sound on or off", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {plain("m", "KeyM", "M")}, {}, "", true, ""},
    {Action::Menu, "menu", "Menu", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {}, {1, {Back}}, "", true, ""},
    {Action::About, "", "", Reach::MenuItem, ControlId::None, 0, MenuItem::PM_1About,
     {anyModifiers("F1", "F1")}, {}, "", false, kMenuKey},
    {Action::Readme, "", "", Reach::MenuItem, ControlId::None, 0, MenuItem::PM_3Readme,
     {anyModifiers("F2", "F2")}, {}, "", false, kMenuKey},
    {Action::Whatsnew, "", "", Reach::MenuItem, ControlId::None, 0, MenuItem::PM_4Whatsnew,
     {anyModifiers("F3", "F3")}, {}, "", false, kMenuKey},
    {Action::Manual, "", "", Reach::MenuItem, ControlId::None, 0, MenuItem::PM_6Instruct,
     {anyModifiers("F4", "F4")}, {}, "", false, kMenuKey},
    {Action::Exit, "", "", Reach::MenuItem, ControlId::None, 0, MenuItem::PM_8Exit,
     {anyModifiers("Escape", "Esc")}, {}, "", false, kMenuKey},
    {Action::ZoomIn, "", "Zoom in", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {zoomKey("+", "Equal", "Ctrl+Plus"), zoomKey("=", "Equal", "Ctrl+=")}, {}, "", false, kZoomKey},
    {Action::ZoomOut, "", "Zoom out", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {zoomKey("-", "Minus", "Ctrl+Minus"), zoomKey("_", "Minus", "Ctrl+_")}, {}, "", false, kZoomKey},
    {Action::ZoomReset, "", "Zoom to 100 %", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {zoomKey("0", "Digit0", "Ctrl+0")}, {}, "", false, kZoomKey},
    {Action::FullScreen, "", "Full screen", Reach::Program, ControlId::None, 0, MenuItem::PM_8Exit,
     {plain("F11", "F11", "F11")}, {}, "", false, "switches full screen"},
}};
// clang-format on

// The virtual-key code the device receives for a registry key: its menu's
// shortcuts must be the keys the registry names for them.
constexpr int virtualKeyOf(std::string_view key) {
    if (key == "Escape") return kKeyEscape;
    // Function keys are "F" plus one or two digits. "F11" gives n = 1 * 10 + 1 = 11, and "F1"
    // gives 1.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (const char c : key.substr(1)) n = n * 10 + (c - '0');
        return functionKey(n);
    }
    // Any other key, such as "ArrowLeft", gives 0, the value the menu uses for no shortcut.
    return 0;
}

// Evaluated only by the static_assert below, so a table that breaks a rule stops the build.
constexpr bool tableIsSound() {
    for (int i = 0; i < kActionCount; ++i) {
        const ActionInfo& info = kActions[i];
        // Index and enum value must agree for actionInfo. Being among the first kBindableCount
        // must match rebindable for bindableActions.
        if (static_cast<int>(info.action) != i || (i < kBindableCount) != info.rebindable) return false;
        // Exit's "Escape" must give kKeyEscape, and that must be PM_8Exit's shortcutKey.
        if (info.reach == Reach::MenuItem &&
            virtualKeyOf(info.keys[0].key) != kMenuItems[static_cast<size_t>(info.menuItem)].shortcutKey)
            return false;
    }
    // Every menu item with a shortcut has its action.
    for (const MenuItemInfo& item : kMenuItems) {
        // A menu item with no shortcut needs no action.
        if (item.shortcutKey == 0) continue;
        bool found = false;
        // Only menu-item entries count, because the other entries carry PM_8Exit as a filler
        // value.
        for (const ActionInfo& info : kActions)
            found = found || (info.reach == Reach::MenuItem && info.menuItem == item.id);
        if (!found) return false;
    }
    return true;
}
// A false result fails compilation with this message.
static_assert(tableIsSound(), "the actions are in enum order, the bindable ones first, and match the menu's keys");

// Turns a C string into a view, so == compares characters rather than pointers.
std::string_view view(const char* text) { return text; }

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const ActionInfo, kActionCount> actions() { return kActions; }

std::span<const ActionInfo, kBindableCount> bindableActions() {
    // first<kBindableCount> keeps the extent fixed at compile time.
    return std::span<const ActionInfo, kActionCount>(kActions).first<kBindableCount>();
}

// Direct indexing, valid because the table is in enum order.
const ActionInfo& actionInfo(Action action) { return kActions[static_cast<int>(action)]; }

std::string actionLabel(Action action) {
    const ActionInfo& info = actionInfo(action);
    // An empty label falls back to the menu item's caption with every '&' erased, not only the
    // first.
    if (*info.label != '\0') return info.label;
    std::string caption(menuItemInfo(info.menuItem).caption);
    std::erase(caption, '&');
    return caption;
}

std::optional<Action> actionByName(std::string_view name) {
    // An empty name never matches, so the unnamed fixed actions cannot be looked up by "".
    for (const ActionInfo& info : kActions)
        if (!name.empty() && view(info.name) == name) return info.action;
    return std::nullopt;
}

std::optional<Action> actionForFaceButton(ControlId control) {
    // None never matches, although many entries carry it. The first entry with the control wins.
    for (const ActionInfo& info : kActions)
        if (control != ControlId::None && info.faceButton == control) return info.action;
    return std::nullopt;
}

std::optional<Action> menuItemAction(MenuItem item) {
    // The reach check keeps entries with the filler PM_8Exit from being returned for the Exit
    // item.
    for (const ActionInfo& info : kActions)
        if (info.reach == Reach::MenuItem && info.menuItem == item) return info.action;
    return std::nullopt;
}

// Only the default key's text is used. ZoomIn gives "Ctrl+Plus", and Menu, which has no keys,
// gives empty.
std::string_view shortcutText(Action action) { return actionInfo(action).keys[0].text; }

// Only the fixed entries are searched, both keys of each, in table order. The player's bindings
// are not consulted.
std::optional<Action> fixedActionForKey(std::string_view eventKey, unsigned modifiers) {
    for (const ActionInfo& info : kActions)
        if (!info.rebindable)
            for (const KeyDef& key : info.keys)
                if (key.matches(eventKey, modifiers)) return info.action;
    return std::nullopt;
}

std::optional<std::string_view> reservedKeyReason(std::string_view eventKey, unsigned modifiers) {
    // Ctrl with "=" finds ZoomIn, which gives "is a zoom key".
    if (const auto action = fixedActionForKey(eventKey, modifiers)) return view(actionInfo(*action).takenFor);
    return std::nullopt;
}

std::optional<MenuMove> menuMoveForPad(PadButton button) {
    switch (button) {
    case DpadUp: return MenuMove::Up;
    case DpadDown: return MenuMove::Down;
    case South: return MenuMove::Choose;
    // East and Back both close the menu. DpadLeft, DpadRight and the other buttons do nothing in
    // it.
    case East:
    case Back: return MenuMove::Close;
    default: return std::nullopt;
    }
}

}  // namespace zelvora::controls

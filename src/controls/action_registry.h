// Every action a player can work, defined once: what it reaches (a face
// button, a key of the device, an item of the device's menu or the
// program), its default key and game-controller button, its shortcut text
// and whether the player may choose another key or button for it. The
// Controls window, the reserved keys, the hints, the menu's shortcut texts,
// the controller's menu navigation, the zoom and full-screen keys and the
// controls tables of the documentation all come from this table.
//
// Keys are named as the web's KeyboardEvent names them, so that any front
// end maps its own key events to them: `key` is the key's value ("a" for
// the A key whatever Shift does, "ArrowLeft", "F1", "Escape", "-", "_",
// "+", "=", "0"), `code` the physical key on a US layout ("KeyA", "Minus").
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "controls/pad_buttons.h"
#include "core/face/controls.h"
#include "core/shell/menu.h"

namespace zelvora::controls {

// Modifier keys, as a set of bits.
enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };
inline constexpr unsigned kAnyModifiers = kShift | kCtrl | kAlt | kMeta;

// A key as the registry defines it, and which modifiers go with it.
struct KeyDef {
    std::string_view key = {};         // KeyboardEvent.key; empty for none
    std::string_view code = {};        // KeyboardEvent.code on a US layout
    unsigned modifiers = kNoModifier;  // held
    unsigned anyOf = kNoModifier;      // may be held too, or not
    std::string_view text = {};        // as menus and documents show it: "Ctrl+R", "Esc"

    bool empty() const { return key.empty(); }
    // Whether a key event (its key value, letters in lower case, and the
    // modifiers held) is this key.
    bool matches(std::string_view eventKey, unsigned held) const {
        return !empty() && eventKey == key && (held & ~anyOf) == modifiers;
    }
};

// The actions. The first kBindableCount are the player's to bind, in the
// Controls window's order; their names are kept in the view settings file.
enum class Action {
    MoveLeft,
    MoveRight,
    GameA,
    GameB,
    Time,
    Acl,
    Pause,
    Mute,
    Menu,
    About,
    Readme,
    Whatsnew,
    Manual,
    Exit,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    FullScreen
};
inline constexpr int kActionCount = 18;
inline constexpr int kBindableCount = 9;

// How an action reaches what it works.
enum class Reach {
    DeviceKey,   // a key of the device's own key handler (the arrows)
    FaceButton,  // a press and release of a button pictured on the face
    MenuItem,    // an item of the device's pop-up menu, by its shortcut key
    Program      // the program's own: pause, sound, the menu, zoom, full screen
};

// One or two controller buttons held together; count 0: none.
struct PadDefault {
    int count = 0;
    std::array<PadButton, 2> buttons{};
    PadChord chord() const { return {{buttons.begin(), buttons.begin() + count}}; }
};

struct ActionInfo {
    Action action;
    const char* name;   // in the settings file: "game-a"; empty for an action no player binds
    const char* label;  // as the player reads it: "GAME A"; a menu item's own caption when empty
    Reach reach;
    ControlId faceButton;        // the button pictured on the face that it works or mirrors; None
    int deviceKey;               // Reach::DeviceKey: the virtual-key code
    MenuItem menuItem;           // Reach::MenuItem
    std::array<KeyDef, 2> keys;  // the default key first; a second key that works too
    PadDefault pad;              // the default controller button(s)
    const char* padNote;         // what else on a controller works it: "" for nothing
    bool rebindable;
    const char* takenFor;  // an action no player binds: why its keys cannot be bound
};

std::span<const ActionInfo, kActionCount> actions();
std::span<const ActionInfo, kBindableCount> bindableActions();
const ActionInfo& actionInfo(Action action);
// The label, or for a menu item its caption without the access key's '&'.
std::string actionLabel(Action action);
std::optional<Action> actionByName(std::string_view name);

// The action whose button pictured on the face this is (for its hint).
std::optional<Action> actionForFaceButton(ControlId control);
// The menu item's action; its shortcut text for the menu ("F1"; empty for none).
std::optional<Action> menuItemAction(MenuItem item);
std::string_view shortcutText(Action action);

// The action that is no player's to bind and takes this key before any
// binding (a key of the device's menu, a zoom key, full screen): a key
// bound by the player must never be one of these, or it would never fire.
std::optional<Action> fixedActionForKey(std::string_view eventKey, unsigned modifiers);
// Why the key cannot be bound ("is a zoom key"); nothing when it can.
// Modifier keys alone are the front end's to refuse.
std::optional<std::string_view> reservedKeyReason(std::string_view eventKey, unsigned modifiers);

// The controller in the open pop-up menu: the D-pad moves, South chooses,
// East or Back closes.
enum class MenuMove { Up, Down, Choose, Close };
std::optional<MenuMove> menuMoveForPad(PadButton button);

// The controls tables of the documents, made from the table above: the
// read-me's (README.md, Markdown), readme.txt's (plain text) and the manual
// page's (roff). Each document holds its table verbatim.
enum class DocFormat { Markdown, PlainText, ManPage };
std::string controlsTable(DocFormat format);

}  // namespace zelvora::controls

// The player's controls: which key and which game-controller buttons work
// each action of the device and of the program, kept in the view settings
// file under "control.key.NAME" and "control.pad.NAME".
#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zelvora::store {
class ViewSettings;
}

namespace zelvora::desktop {

enum class ControlAction { MoveLeft, MoveRight, GameA, GameB, Time, Acl, Pause, Mute, Menu };
inline constexpr int kControlActionCount = 9;

// The buttons of a game controller as SDL names them by place: South is the
// lower face button whatever its label.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad
};
inline constexpr int kPadButtonCount = 21;

// One button, or two held together; empty: none.
struct PadChord {
    std::vector<PadButton> buttons;
    bool operator==(const PadChord&) const = default;
    bool empty() const { return buttons.empty(); }
};

struct ActionInfo {
    ControlAction action;
    const char* name;   // in the settings file: "game-a"
    const char* label;  // in the Controls window: "GAME A"
};
const std::array<ActionInfo, kControlActionCount>& controlActions();
const ActionInfo& actionInfo(ControlAction action);

// "South", "D-pad left", "L shoulder" ...; and their names in the file ("a", "dpleft", SDL's own).
QString padButtonLabel(PadButton button);
QString padChordLabel(const PadChord& chord);
QString padChordText(const PadChord& chord);
std::optional<PadChord> parsePadChord(const QString& text);

// "Ctrl+R"; empty text for none.
QString keyLabel(QKeyCombination key);

class ControlBindings {
public:
    ControlBindings();  // the defaults

    static ControlBindings defaults() { return {}; }

    QKeyCombination key(ControlAction action) const { return keys_[index(action)]; }
    const PadChord& pad(ControlAction action) const { return pads_[index(action)]; }

    // Binds a key or a chord; an action that had it loses it. Returns that
    // action, so the player can be told the binding moved.
    std::optional<ControlAction> setKey(ControlAction action, QKeyCombination key);
    std::optional<ControlAction> setPad(ControlAction action, const PadChord& chord);

    // The action a key works, Shift aside for keys bound without a
    // modifier; nothing for a key of no action.
    std::optional<ControlAction> actionForKey(QKeyCombination key) const;

    // Why a key cannot be bound (it belongs to the menu, the zoom or the
    // window); empty when it can.
    static QString reservedKeyReason(QKeyCombination key);

    // Reads the "control." keys; an entry that cannot be read keeps its
    // default and is named in `damaged` ("control.key.acl").
    void load(const store::ViewSettings& settings, QStringList* damaged = nullptr);
    // Writes every binding into `settings` (saving is the caller's).
    void store(store::ViewSettings& settings) const;

    bool operator==(const ControlBindings&) const = default;

private:
    static int index(ControlAction action) { return static_cast<int>(action); }
    std::array<QKeyCombination, kControlActionCount> keys_{};
    std::array<PadChord, kControlActionCount> pads_{};
};

}  // namespace zelvora::desktop

// The player's controls: which key and which game-controller buttons work
// each bindable action (controls/action_registry.h), kept in the view
// settings file under "control.key.NAME" and "control.pad.NAME".
#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

#include "controls/action_registry.h"

namespace zelvora::store {
class ViewSettings;
}

namespace zelvora::desktop {

using ControlAction = controls::Action;
inline constexpr int kControlActionCount = controls::kBindableCount;
using ActionInfo = controls::ActionInfo;
using PadButton = controls::PadButton;
using PadChord = controls::PadChord;
inline constexpr int kPadButtonCount = controls::kPadButtonCount;

// The bindable actions, in the Controls window's order.
std::span<const ActionInfo, kControlActionCount> controlActions();
using controls::actionInfo;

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
    const std::array<PadChord, kControlActionCount>& pads() const { return pads_; }

    // Binds a key or a chord; an action that had it loses it. Returns that
    // action, so the player can be told the binding moved.
    std::optional<ControlAction> setKey(ControlAction action, QKeyCombination key);
    std::optional<ControlAction> setPad(ControlAction action, const PadChord& chord);

    // The action a key works, Shift aside for keys bound without a
    // modifier; nothing for a key of no action.
    std::optional<ControlAction> actionForKey(QKeyCombination key) const;

    // Why a key cannot be bound: a modifier alone, or a key that the
    // program or the device's menu takes before any binding (the table of
    // actions says which); empty when it can.
    static QString reservedKeyReason(QKeyCombination key);

    // The entries of the file that could not be used as they stand: read
    // wrongly, a key no player may bind, or a key or chord given to two
    // actions. Each is back to its default, or has none when its default
    // belongs to another action now.
    struct LoadReport {
        QStringList defaulted;  // "control.key.acl"
        QStringList cleared;
        bool empty() const { return defaulted.isEmpty() && cleared.isEmpty(); }
        // What the player is told, naming the file.
        QString message(const QString& path) const;
    };
    // Reads the "control." keys.
    void load(const store::ViewSettings& settings, LoadReport* report = nullptr);
    // Writes every binding into `settings` (saving is the caller's).
    void store(store::ViewSettings& settings) const;

    bool operator==(const ControlBindings&) const = default;

private:
    static int index(ControlAction action) { return static_cast<int>(action); }
    std::array<QKeyCombination, kControlActionCount> keys_{};
    std::array<PadChord, kControlActionCount> pads_{};
};

}  // namespace zelvora::desktop

// Qt's keys in the terms of the table of actions (controls/action_registry.h),
// whose keys are named as the web's KeyboardEvent.key names them.
#pragma once

#include <QKeyCombination>

#include <optional>
#include <string>

#include "controls/action_registry.h"

namespace zelvora::desktop {

// "a" for Qt::Key_A, "ArrowLeft", "F11", "_" ...; empty for a key the table
// of actions has no name for.
std::string keyValue(Qt::Key key);
Qt::Key qtKey(std::string_view value);
// Shift, Ctrl, Alt and Meta as the table's bits (the keypad's flag aside).
unsigned modifierBits(Qt::KeyboardModifiers modifiers);
QKeyCombination qtCombination(const controls::KeyDef& key);

// The action no player binds that takes this key before any binding: a
// zoom key, full screen, a key of the device's menu.
std::optional<controls::Action> fixedActionForKey(QKeyCombination key);

}  // namespace zelvora::desktop

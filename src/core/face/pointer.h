// What the pointer shows over the face: the cursor and the hint of each
// control. Only the face buttons show hints.
#pragma once

#include <string_view>

#include "core/face/controls.h"

namespace zelvora {

enum class PointerCursor { Arrow, HandPoint, Help };

struct PointerLook {
    PointerCursor cursor = PointerCursor::Arrow;
    std::string_view hint;  // empty: no hint
};

inline PointerLook pointerLook(ControlId id) {
    switch (id) {
    case ControlId::Puls_Time: return {PointerCursor::HandPoint, "Click to view current time (hold to view seconds)"};
    case ControlId::Puls_GameA: return {PointerCursor::HandPoint, "Click to start Game A (hold to view hiscore)"};
    case ControlId::Puls_GameB: return {PointerCursor::HandPoint, "Click to start Game B (hold to view hiscore)"};
    case ControlId::Puls_ACL: return {PointerCursor::HandPoint, "Click to reset game"};
    case ControlId::Puls_Left: return {PointerCursor::Help, "Use left arrow key"};
    case ControlId::Puls_Right: return {PointerCursor::Help, "Use right arrow key"};
    case ControlId::Puls_TimeSet:
    case ControlId::Puls_AlarmSet: return {PointerCursor::Help, "Button disabled"};
    default: return {};
    }
}

}  // namespace zelvora

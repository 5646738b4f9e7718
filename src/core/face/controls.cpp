/*
 * Checks at compile time that each kControls row sits at its own ControlId's index, which
 * controlInfo relies on. controlByName finds a control by its name with a linear search.
 */
#include "core/face/controls.h"

namespace zelvora {

static_assert(
    [] {
        for (int i = 0; i < kControlCount; ++i)
            if (static_cast<int>(kControls[static_cast<size_t>(i)].id) != i) return false;
        return true;
    }(),
    "the control table must list the controls in the order of ControlId");

std::optional<ControlId> controlByName(std::string_view name) {
    for (const auto& control : kControls)
        if (control.name == name) return control.id;
    return std::nullopt;
}

}  // namespace zelvora

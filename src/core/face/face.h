// The controls of the face at run time: shown flags and pictures, what a
// handler changed, and which control a mouse event reaches.
#pragma once

#include <array>
#include <vector>

#include "core/face/controls.h"

namespace zelvora {

class Face {
public:
    Face();

    void Show(ControlId id);
    void Hide(ControlId id);
    bool IsShown(ControlId id) const;
    // The target receives the source's picture, drawn by the target's own
    // transparent flag; ControlId::None empties the target.
    void GivePicture(ControlId target, ControlId source);

    // The control whose picture file the control shows, or None.
    ControlId pictureOf(ControlId id) const { return at(id).picture; }

    // Rectangles of the controls whose look changed since the last call, in
    // stacking order. A control shown and hidden again in between is not listed.
    std::vector<Rect> takeChangedRects();

    // The top-most shown control whose rectangle holds the point; the
    // transparent and empty parts of a control count.
    ControlId controlAt(int x, int y) const;

private:
    struct Look {
        bool shown = false;
        ControlId picture = ControlId::None;
        bool operator==(const Look&) const = default;
    };
    struct State {
        Look now;
        Look drawn;  // as last reported
        bool touched = false;
    };
    State& at(ControlId id) { return controls_[static_cast<size_t>(index(id))]; }
    const Look& at(ControlId id) const { return controls_[static_cast<size_t>(index(id))].now; }
    static Look visible(const Look& look) { return look.shown ? look : Look{}; }

    std::array<State, kControlCount> controls_{};
};

}  // namespace zelvora

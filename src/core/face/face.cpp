/*
 * Tracks each control's shown flag and picture at run time, and reports which controls need
 * redrawing. Every control keeps its current look, the look last reported and a touched flag.
 * Show, Hide and GivePicture set touched only when they really change something. takeChangedRects
 * then compares what is visible now with what was last drawn and syncs the two. Each public call
 * that takes a control id throws std::invalid_argument if the id's index falls outside the control
 * table.
 */
#include "core/face/face.h"

#include <stdexcept>
#include <string>

namespace zelvora {

namespace {
void requireControl(ControlId id) {
    if (index(id) < 0 || index(id) >= kControlCount)
        throw std::invalid_argument("Access violation: no control in this slot");
}
}  // namespace

Face::Face() {
    for (const auto& control : kControls) {
        State& state = at(control.id);
        state.now.shown = control.shownAtLoad;
        state.now.picture = control.ownsPicture() ? control.id : ControlId::None;
        state.drawn = state.now;
    }
}

void Face::Show(ControlId id) {
    requireControl(id);
    State& state = at(id);
    if (state.now.shown) return;
    state.now.shown = true;
    state.touched = true;
}

void Face::Hide(ControlId id) {
    requireControl(id);
    State& state = at(id);
    if (!state.now.shown) return;
    state.now.shown = false;
    state.touched = true;
}

bool Face::IsShown(ControlId id) const {
    requireControl(id);
    return at(id).shown;
}

void Face::GivePicture(ControlId target, ControlId source) {
    requireControl(target);
    State& state = at(target);
    const ControlId picture = source == ControlId::None ? ControlId::None : pictureOf(source);
    if (state.now.picture == picture) return;
    state.now.picture = picture;
    state.touched = true;
}

std::vector<Rect> Face::takeChangedRects() {
    std::vector<Rect> rects;
    for (const auto& control : kControls) {
        State& state = at(control.id);
        if (!state.touched) continue;
        state.touched = false;
        // Hidden looks all collapse to the empty Look, so a picture change on a hidden control
        // yields no rectangle. A control that is hidden, shown and hidden again between calls is
        // touched but compares equal, so nothing is listed.
        if (visible(state.now) != visible(state.drawn)) rects.push_back(control.rect());
        state.drawn = state.now;
    }
    return rects;
}

ControlId Face::controlAt(int x, int y) const {
    // The scan runs from the end of kControls, so a control later in the table wins wherever two
    // rectangles overlap.
    for (int i = kControlCount - 1; i >= 0; --i) {
        const ControlInfo& control = kControls[static_cast<size_t>(i)];
        if (at(control.id).shown && control.rect().contains(x, y)) return control.id;
    }
    return ControlId::None;
}

}  // namespace zelvora

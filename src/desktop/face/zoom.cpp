/*
 * Moves a zoom percentage through kZoomSteps, finds the largest step whose window fits an area,
 * and turns Ctrl keys and the Ctrl wheel into zoom requests. The binary searches rely on
 * kZoomSteps being sorted ascending.
 */
#include "desktop/face/zoom.h"

#include <algorithm>

#include "desktop/face/face_scale.h"
#include "desktop/input/qt_keys.h"

namespace zelvora::desktop {

int zoomedIn(int percent) {
    // upper_bound gives the first step above `percent`: a percent at a step goes to the step after
    // it, one between two steps goes to the upper one.
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return next == kZoomSteps.end() ? kZoomSteps.back() : *next;
}

int zoomedOut(int percent) {
    // lower_bound gives the first step not below `percent`, so the step before it is the next
    // smaller; a percent between steps goes to the lower one.
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return next == kZoomSteps.begin() ? kZoomSteps.front() : *(next - 1);
}

int largestFittingZoom(int percent, QSize area) {
    // The steps are tried from the largest down, skipping those above `percent`; each is measured
    // by the window size FaceScale gives at that zoom.
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step > percent) continue;
        const QSize size = FaceScale(*step / 100.0).windowSize();
        if (size.width() <= area.width() && size.height() <= area.height()) return *step;
    }
    return kZoomSteps.front();
}

ZoomRequest zoomRequestForKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // The zoom keys are the table of actions': the same table reserves them,
    // so that no key the player binds is one the zoom takes first.
    switch (fixedActionForKey(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(qtKey)))
                .value_or(controls::Action::Menu)) {
    case controls::Action::ZoomIn: return ZoomRequest::In;
    case controls::Action::ZoomOut: return ZoomRequest::Out;
    case controls::Action::ZoomReset: return ZoomRequest::Reset;
    default: return ZoomRequest::None;
    }
}

ZoomRequest zoomRequestForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers) {
    // A turn with no vertical part, or without Ctrl, leaves the zoom alone.
    if (!modifiers.testFlag(Qt::ControlModifier) || angleDeltaY == 0) return ZoomRequest::None;
    return angleDeltaY > 0 ? ZoomRequest::In : ZoomRequest::Out;
}

int applyZoomRequest(int percent, ZoomRequest request) {
    switch (request) {
    case ZoomRequest::In: return zoomedIn(percent);
    case ZoomRequest::Out: return zoomedOut(percent);
    case ZoomRequest::Reset: return kDefaultZoom;
    case ZoomRequest::None: break;
    }
    return percent;
}

}  // namespace zelvora::desktop

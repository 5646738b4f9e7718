// How the player asks for another size of the device: keys with Ctrl held
// and the wheel with Ctrl held; and which sizes fit. The sizes themselves
// and where the choice is kept: desktop/store/zoom_settings.h.
#pragma once

#include <QSize>
#include <Qt>

#include "desktop/store/zoom_settings.h"

namespace zelvora::desktop {

using store::kDefaultZoom;
using store::kZoomSteps;
using store::parseZoom;
using store::ZoomSettings;

// The next larger and smaller step; the ends stay where they are.
int zoomedIn(int percent);
int zoomedOut(int percent);

// The largest step up to `percent` at which the face fits in `area`
// (logical pixels); the smallest step when none does.
int largestFittingZoom(int percent, QSize area);

enum class ZoomRequest { None, In, Out, Reset };

// The zoom keys of the table of actions (Ctrl+Plus or Ctrl+=, Ctrl+Minus or
// Ctrl+_, Ctrl+0, Shift as the layout needs); nothing without Ctrl, or with
// Alt or Meta, so every other key stays the device's.
ZoomRequest zoomRequestForKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The wheel turned with Ctrl held: away from the player zooms in.
ZoomRequest zoomRequestForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers);
int applyZoomRequest(int percent, ZoomRequest request);

}  // namespace zelvora::desktop

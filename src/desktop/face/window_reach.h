// Where the frameless face may lie: it has no caption bar, so the face itself
// is its only handle, and some of it must always stay on a screen for the
// user to grab.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zelvora::desktop {

// The part of the face that stays on a screen, in logical pixels (the whole
// window when it is smaller).
inline constexpr int kFaceGrip = 64;

// The place nearest to `wanted` at which a window of `size` keeps a grip of
// kFaceGrip x kFaceGrip on one of the screen `areas`; `wanted` itself when it
// already does. Without any area there is nothing to keep it on: `wanted`.
QPoint placeInReach(QPoint wanted, QSize size, const QList<QRect>& areas);

// The place nearest to `wanted` at which the whole window lies in `area`;
// where it is larger than the area, its left or top edge at the area's.
QPoint placeInside(QPoint wanted, QSize size, const QRect& area);

// The place nearest to `wanted` at which the whole window lies on one of
// `areas` (placeInside the nearest of them); `wanted` without any area.
QPoint placeOnNearest(QPoint wanted, QSize size, const QList<QRect>& areas);

// The available areas of the screens the desktop has now.
QList<QRect> screenAreas();

}  // namespace zelvora::desktop

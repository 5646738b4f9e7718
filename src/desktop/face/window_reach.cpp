/*
 * Works out where a frameless window may lie. placeInReach keeps a grip of it on one screen area,
 * placeInside keeps all of it on one area, and placeOnNearest applies placeInside to each area.
 * Both choosers rank the areas by squared distance from the wanted place.
 */
#include "desktop/face/window_reach.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace zelvora::desktop {

namespace {
int clamped(int value, int low, int high) { return std::max(low, std::min(value, high)); }
}  // namespace

QPoint placeInReach(QPoint wanted, QSize size, const QList<QRect>& areas) {
    // A window smaller than the grip must stay wholly on the area.
    const int gripWidth = std::min(kFaceGrip, size.width());
    const int gripHeight = std::min(kFaceGrip, size.height());
    QPoint best = wanted;
    long long bestDistance = -1;
    for (const QRect& area : areas) {
        // Areas too small for the grip are skipped; when every area is, `wanted` comes back
        // unchanged.
        if (area.width() < gripWidth || area.height() < gripHeight) continue;
        // The window's edges may run off the area until only the grip is left on it.
        const QPoint place(
            clamped(wanted.x(), area.left() - size.width() + gripWidth, area.right() + 1 - gripWidth),
            clamped(wanted.y(), area.top() - size.height() + gripHeight, area.bottom() + 1 - gripHeight));
        const long long dx = place.x() - wanted.x(), dy = place.y() - wanted.y();
        const long long distance = dx * dx + dy * dy;
        // The strict comparison keeps the earlier area when two are equally near.
        if (bestDistance < 0 || distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

QPoint placeInside(QPoint wanted, QSize size, const QRect& area) {
    // The min comes before the max: for a window 2000 wide on an area from 0 to 1919, min gives at
    // most -80 and max then puts the left edge at 0.
    return {std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width())),
            std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - size.height()))};
}

QPoint placeOnNearest(QPoint wanted, QSize size, const QList<QRect>& areas) {
    QPoint best = wanted;
    long long bestDistance = -1;
    for (const QRect& area : areas) {
        const QPoint place = placeInside(wanted, size, area);
        const long long dx = place.x() - wanted.x(), dy = place.y() - wanted.y();
        // Squares are taken in long long, so places far off the screens cannot overflow.
        if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
            best = place;
            bestDistance = dx * dx + dy * dy;
        }
    }
    return best;
}

QList<QRect> screenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    return areas;
}

}  // namespace zelvora::desktop

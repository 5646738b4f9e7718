// Where the program's own windows open: where the player's eye is, on the
// face, and whole on the face's screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zelvora::desktop {

// The top-left corner at which a window of `size` (its frame included) lies
// centred on `face`, moved the least needed to lie whole in `area`; where it is
// larger than the area, its left or top edge at the area's.
QPoint centredOn(const QRect& face, QSize size, const QRect& area);

// Moves `window` centred on the face window, whole on the available area of
// the face's screen (the primary screen while the face is not shown). Called
// before the window is shown, it takes the size the window will open at;
// called from its showEvent (after the base class's), the size it opens at.
void centreOnFace(QWidget& window, const QWidget& face);

}  // namespace zelvora::desktop

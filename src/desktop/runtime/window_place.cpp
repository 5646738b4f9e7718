#include "desktop/runtime/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zelvora::desktop {

QPoint centredOn(const QRect& face, QSize size, const QRect& area) {
    // Halves rounded down on both sides, so that equal parities centre exactly.
    const QPoint centre(face.left() + face.width() / 2, face.top() + face.height() / 2);
    const QPoint wanted(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    if (!area.isValid()) return wanted;
    return {std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width())),
            std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - size.height()))};
}

void centreOnFace(QWidget& window, const QWidget& face) {
    // A window never shown has no size of its own yet; it would open at the size it hints.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    // The frame the window manager adds is known once it is shown; before, the window alone.
    const QSize frame = window.isVisible() ? window.frameGeometry().size() : window.size();
    const QScreen* screen = face.isVisible() ? face.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect anchor = face.isVisible() ? face.frameGeometry() : area;
    window.move(centredOn(anchor, frame, area));
}

}  // namespace zelvora::desktop

#include "desktop/shell/raised_frame.h"

#include <QPainter>

namespace zelvora::desktop {

namespace {

// The outline of the rectangle from (left, top) to (right, bottom), both
// corners included, one pixel wide.
void outline(QPainter& painter, int left, int top, int right, int bottom, const QColor& colour) {
    painter.fillRect(left, top, right - left + 1, 1, colour);
    painter.fillRect(left, bottom, right - left + 1, 1, colour);
    painter.fillRect(left, top, 1, bottom - top + 1, colour);
    painter.fillRect(right, top, 1, bottom - top + 1, colour);
}

}  // namespace

RaisedFrame::RaisedFrame(QWidget* parent) : QWidget(parent) {
    // Only the frame's lines are painted; the picture shows through inside.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void RaisedFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    // The highlight goes on last, so it wins where the two meet.
    outline(painter, 1, 1, right, bottom, kShadow);
    outline(painter, 0, 0, right - 1, bottom - 1, kHighlight);
}

}  // namespace zelvora::desktop

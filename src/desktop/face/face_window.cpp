#include "face_window.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

#include "app/device_driver.h"
#include "app/trace.h"
#include "face/pointer.h"
#include "platform/keys.h"

namespace zelvora::desktop {

namespace {
std::optional<MouseButton> deviceButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

QRect toQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }
}  // namespace

FaceWindow::FaceWindow(Device& device, DeviceDriver& driver, const FacePictures& pictures)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), device_(device), driver_(driver), pictures_(pictures) {
    setObjectName("Form1");
    setWindowTitle(kApplicationTitle);
    setFixedSize(kFaceWidth, kFaceHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void FaceWindow::repaintRects(const std::vector<Rect>& rects) {
    if (keyPressedAt_ != 0 && !rects.empty()) keyRepaintFrom_ = keyPressedAt_;
    for (const Rect& rect : rects) update(toQRect(rect));
}

void FaceWindow::paintFace(QPainter& painter, const QRect& area, const Face& face, const FacePictures& pictures) {
    for (const ControlInfo& control : kControls) {
        if (!face.IsShown(control.id)) continue;
        const QRect rect = toQRect(control.rect());
        if (!rect.intersects(area)) continue;
        const ControlId picture = face.pictureOf(control.id);
        if (picture == ControlId::None) continue;
        painter.drawImage(rect.topLeft(), pictures.drawn(picture, control.transparent));
    }
}

void FaceWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    paintFace(painter, event->rect(), device_.face(), pictures_);
}

void FaceWindow::mousePressEvent(QMouseEvent* event) {
    const auto button = deviceButton(event->button());
    if (!button) return;
    const QPoint p = event->position().toPoint();
    const ControlId control = device_.face().controlAt(p.x(), p.y());
    driver_.deliver([&] { device_.mouseDown(p.x(), p.y(), *button); });
    // A window cannot place itself on Wayland: the compositor moves it instead.
    if (*button == MouseButton::Left && QGuiApplication::platformName() == "wayland" &&
        (control == ControlId::Im_Base || control == ControlId::Im_ScreenTop) && windowHandle())
        windowHandle()->startSystemMove();
}

void FaceWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is a second press, followed by its release.
    mousePressEvent(event);
}

void FaceWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    updatePointer(p);
    const bool left = event->buttons().testFlag(Qt::LeftButton);
    driver_.deliver([&] { device_.mouseMove(p.x(), p.y(), left); });
}

void FaceWindow::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = deviceButton(event->button());
    if (!button) return;
    const QPoint p = event->position().toPoint();
    driver_.deliver([&] { device_.mouseUp(p.x(), p.y(), *button); });
}

int FaceWindow::virtualKey(int qtKey, const QString& text) {
    switch (qtKey) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyControl;
    case Qt::Key_Alt: return kKeyAlt;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return functionKey(1 + (qtKey - Qt::Key_F1));
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    if (!text.isEmpty()) return text.at(0).toUpper().unicode() & 0xff;
    return 0;
}

void FaceWindow::keyPressEvent(QKeyEvent* event) {
    const int key = virtualKey(event->key(), event->text());
    if (trace::on()) {
        keyPressedAt_ = trace::now();
        trace::record("key", key);
    }
    driver_.deliver([&] { device_.keyDown(key); });
    keyPressedAt_ = 0;
}

void FaceWindow::keyReleaseEvent(QKeyEvent* event) {
    // Held keys repeat their presses only: the X server's repeated releases are not real ones.
    if (event->isAutoRepeat()) return;
    const int key = virtualKey(event->key(), event->text());
    driver_.deliver([&] { device_.keyUp(key); });
}

void FaceWindow::updatePointer(const QPoint& position) {
    const ControlId control = device_.face().controlAt(position.x(), position.y());
    if (control == pointerOver_) return;
    pointerOver_ = control;
    switch (pointerLook(control).cursor) {
    case PointerCursor::HandPoint: setCursor(Qt::PointingHandCursor); break;
    case PointerCursor::Help: setCursor(Qt::WhatsThisCursor); break;
    case PointerCursor::Arrow: unsetCursor(); break;
    }
    QToolTip::hideText();
}

bool FaceWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::string_view hint = pointerLook(device_.face().controlAt(help->pos().x(), help->pos().y())).hint;
        if (hint.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())), this);
        return true;
    }
    // The pending repaint is painted and handed to the window system here.
    if (event->type() == QEvent::UpdateRequest && keyRepaintFrom_ != 0) {
        const bool handled = QWidget::event(event);
        trace::record("key-painted", trace::now() - keyRepaintFrom_);
        keyRepaintFrom_ = 0;
        return handled;
    }
    // Tab and Backtab are keys of the device too, not focus moves.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

}  // namespace zelvora::desktop

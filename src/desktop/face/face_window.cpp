#include "desktop/face/face_window.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "desktop/app/device_driver.h"
#include "desktop/app/trace.h"
#include "core/face/pointer.h"
#include "desktop/face/zoom.h"
#include "desktop/input/player_controls.h"
#include "core/platform/keys.h"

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

// The device pixels a logical rectangle covers, whole pixels outward.
QRect toPixels(const QRect& logical, double ratio) {
    const int left = static_cast<int>(std::floor(logical.left() * ratio));
    const int top = static_cast<int>(std::floor(logical.top() * ratio));
    const int right = static_cast<int>(std::ceil((logical.left() + logical.width()) * ratio));
    const int bottom = static_cast<int>(std::ceil((logical.top() + logical.height()) * ratio));
    return {left, top, right - left, bottom - top};
}
}  // namespace

FaceWindow::FaceWindow(Device& device, DeviceDriver& driver, FacePictureSets& pictures, int zoomPercent)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), device_(device), driver_(driver), pictures_(pictures),
      zoomPercent_(zoomPercent),
      heldKeys_([this](const KeyStroke& stroke, bool down, bool repeat) { keyReachesDevice(stroke, down, repeat); },
                HeldKeys::windowSystemKeyState()) {
    setObjectName("Form1");
    setWindowTitle(kApplicationTitle);
    setFixedSize(faceScale().windowSize());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

FaceScale FaceWindow::faceScale() const { return FaceScale(zoom(), devicePixelRatioF()); }

void FaceWindow::repaintRects(const std::vector<Rect>& rects) {
    if (keyPressedAt_ != 0 && !rects.empty()) {
        keyRepaintFrom_ = keyPressedAt_;
        repaintEvent_ = paintedEvent_;
    }
    const FaceScale scale = faceScale();
    for (const Rect& rect : rects) update(scale.toUpdateRect(rect));
}

void FaceWindow::paintEvent(QPaintEvent* event) {
    const FaceScale scale = faceScale();
    try {
        renderer_.setScale(scale, pictures_.forScale(scale.pictureScale()));
    } catch (const PictureError&) {
        // Pictures that could not be decoded are told by the program, which
        // then ends; until then the face stays undrawn.
        return;
    }
    QPainter painter(this);
    // Drawn in the window's device pixels, where every control has a whole-pixel place.
    painter.scale(1.0 / scale.pixelRatio(), 1.0 / scale.pixelRatio());
    QRegion pixels;
    for (const QRect& rect : event->region()) pixels += toPixels(rect, scale.pixelRatio());
    renderer_.paint(painter, pixels, device_.face());
    if (pausedLook_) {
        // A label on the case below the screen, between the arrow buttons:
        // the LCD itself stays as the device left it.
        painter.resetTransform();
        const double z = zoom();
        const QRectF label(QPointF(190 * z, 330 * z), QSizeF(180 * z, 40 * z));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 20, 220));
        painter.drawRoundedRect(label, 8 * z, 8 * z);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(static_cast<int>(20 * z));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, QStringLiteral("PAUSED"));
    }
}

void FaceWindow::setPausedLook(bool paused) {
    if (paused == pausedLook_) return;
    pausedLook_ = paused;
    update();
}

void FaceWindow::setZoom(int percent) {
    if (percent == zoomPercent_) return;
    const QRect before = geometry();
    zoomPercent_ = percent;
    const QSize size = faceScale().windowSize();
    QPoint topLeft(static_cast<int>(std::lround(before.x() + (before.width() - size.width()) / 2.0)),
                   static_cast<int>(std::lround(before.y() + (before.height() - size.height()) / 2.0)));
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    // A window parked off the screen (before PLAY) stays where it is parked.
    if (shownOn != nullptr && shownOn->availableGeometry().intersects(before)) {
        const QRect area = shownOn->availableGeometry();
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width())));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height())));
    }
    setFixedSize(size);
    move(topLeft);
    const double z = zoom();
    driver_.deliver([&] {
        device_.mainWindowMoved(static_cast<int>(std::lround(topLeft.x() / z)),
                                static_cast<int>(std::lround(topLeft.y() / z)));
    });
    update();
    emit zoomChanged(percent);
}

QPoint FaceWindow::facePoint(const QPointF& position) const { return faceScale().toFace(position); }

bool FaceWindow::mouseReachesDevice() const { return controls_ == nullptr || controls_->mouseReachesDevice(); }

void FaceWindow::mousePressEvent(QMouseEvent* event) {
    const auto button = deviceButton(event->button());
    if (!button) return;
    heldKeys_.flush();
    if (!mouseReachesDevice()) return;
    const QPoint p = facePoint(event->position());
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
    const QPoint p = facePoint(event->position());
    updatePointer(p);
    if (!mouseReachesDevice()) return;
    const bool left = event->buttons().testFlag(Qt::LeftButton);
    driver_.deliver([&] { device_.mouseMove(p.x(), p.y(), left); });
}

void FaceWindow::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = deviceButton(event->button());
    if (!button) return;
    heldKeys_.flush();
    if (!mouseReachesDevice()) {
        if (*button == MouseButton::Right) emit menuWanted();
        return;
    }
    const QPoint p = facePoint(event->position());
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

namespace {
KeyStroke strokeOf(const QKeyEvent& event) {
    return {event.key(),          event.nativeScanCode(), event.timestamp(),
            event.isAutoRepeat(), event.modifiers(),      event.text()};
}
}  // namespace

void FaceWindow::keyPressEvent(QKeyEvent* event) {
    // The zoom keys are taken before the device, and only while Ctrl is held.
    if (const ZoomRequest request = zoomRequestForKey(event->key(), event->modifiers()); request != ZoomRequest::None) {
        zoomKeysDown_.insert(event->key());
        setZoom(applyZoomRequest(zoomPercent_, request));
        return;
    }
    trace::record("key", virtualKey(event->key(), event->text()), event->isAutoRepeat() ? 1 : 0);
    traceInput("key-painted", [&] { heldKeys_.press(strokeOf(*event)); });
}

void FaceWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && zoomKeysDown_.erase(event->key()) > 0) return;
    // Held keys repeat their presses only: a repeat's release is not a real one.
    heldKeys_.release(strokeOf(*event));
}

void FaceWindow::keyReachesDevice(const KeyStroke& stroke, bool down, bool repeat) {
    if (!down) trace::record("key-up", virtualKey(stroke.qtKey, stroke.text));
    if (controls_ != nullptr) {
        const bool taken = down ? controls_->keyDown(QKeyCombination(stroke.modifiers, Qt::Key(stroke.qtKey)), repeat)
                                : controls_->keyUp(stroke.qtKey);
        if (taken) return;
    }
    const int key = virtualKey(stroke.qtKey, stroke.text);
    if (controls_ != nullptr) {
        if (down)
            controls_->deviceKeyDown(key);
        else
            controls_->deviceKeyUp(key);
        return;
    }
    driver_.deliver([&] {
        if (down)
            device_.keyDown(key);
        else
            device_.keyUp(key);
    });
}

void FaceWindow::focusOutEvent(QFocusEvent* event) {
    // Keys let go elsewhere never come back here: they go up now.
    heldKeys_.releaseAll();
    QWidget::focusOutEvent(event);
}

void FaceWindow::wheelEvent(QWheelEvent* event) {
    const ZoomRequest request = zoomRequestForWheel(event->angleDelta().y(), event->modifiers());
    if (request == ZoomRequest::None) {
        event->ignore();
        return;
    }
    setZoom(applyZoomRequest(zoomPercent_, request));
}

QString FaceWindow::hintFor(ControlId control) const {
    const std::string_view text = pointerLook(control).hint;
    QString hint = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (hint.isEmpty() || controls_ == nullptr) return hint;
    std::optional<ControlAction> action;
    switch (control) {
    case ControlId::Puls_GameA: action = ControlAction::GameA; break;
    case ControlId::Puls_GameB: action = ControlAction::GameB; break;
    case ControlId::Puls_Time: action = ControlAction::Time; break;
    case ControlId::Puls_ACL: action = ControlAction::Acl; break;
    case ControlId::Puls_Left: action = ControlAction::MoveLeft; break;
    case ControlId::Puls_Right: action = ControlAction::MoveRight; break;
    default: return hint;
    }
    // The device's own hint, then how the player's controls reach the button.
    const ControlBindings& bindings = controls_->bindings();
    QStringList ways;
    if (const QString key = keyLabel(bindings.key(*action)); !key.isEmpty()) ways << QStringLiteral("key %1").arg(key);
    if (!bindings.pad(*action).empty())
        ways << QStringLiteral("controller %1").arg(padChordLabel(bindings.pad(*action)));
    if (!ways.isEmpty()) hint += QLatin1Char('\n') + ways.join(QStringLiteral(", "));
    return hint;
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
        const QPoint at = facePoint(help->pos());
        const QString hint = hintFor(device_.face().controlAt(at.x(), at.y()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    // The pending repaint is painted and handed to the window system here.
    if (event->type() == QEvent::UpdateRequest && keyRepaintFrom_ != 0) {
        const bool handled = QWidget::event(event);
        trace::record(repaintEvent_, trace::now() - keyRepaintFrom_);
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

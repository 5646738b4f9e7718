#include "desktop/face/face_window.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "desktop/runtime/device_driver.h"
#include "desktop/runtime/trace.h"
#include "core/face/pointer.h"
#include "desktop/face/window_manager.h"
#include "desktop/face/window_reach.h"
#include "desktop/face/zoom.h"
#include "desktop/input/player_controls.h"
#include "desktop/input/qt_keys.h"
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

// The card's rounded corners, as the face picture draws them, in face pixels.
constexpr double kCardCornerRadius = 26;

QPainterPath cardOutline(QSizeF size, double zoom) {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size), kCardCornerRadius * zoom, kCardCornerRadius * zoom);
    return outline;
}

bool onWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }
}  // namespace

FaceWindow::FaceWindow(Device& device, DeviceDriver& driver, FacePictureSets& pictures, int zoomPercent)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), device_(device), driver_(driver), pictures_(pictures),
      zoomPercent_(zoomPercent),
      heldKeys_([this](const KeyStroke& stroke, bool down, bool repeat) { keyReachesDevice(stroke, down, repeat); },
                HeldKeys::windowSystemKeyState()) {
    setObjectName("Form1");
    setWindowTitle(kApplicationTitle);
    setFixedSize(faceScale().windowSize());
    // A compositor that places windows itself shows the corners through an
    // alpha channel; on X11 the window's shape cuts them away.
    if (onWayland())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    applyShape();
}

FaceScale FaceWindow::faceScale() const {
    return FaceScale(fullScreen_ ? fullScreenZoom_ : zoom(), devicePixelRatioF());
}

void FaceWindow::repaintRects(const std::vector<Rect>& rects) {
    if (keyPressedAt_ != 0 && !rects.empty()) {
        keyRepaintFrom_ = keyPressedAt_;
        repaintEvent_ = paintedEvent_;
    }
    const FaceScale scale = faceScale();
    for (const Rect& rect : rects) update(scale.toUpdateRect(rect).translated(faceOffset_));
}

void FaceWindow::applyShape() {
    if (fullScreen_) {
        clearMask();
        return;
    }
    const QSize size = faceScale().windowSize();
    setMask(QRegion(cardOutline(QSizeF(size), zoom()).toFillPolygon().toPolygon()));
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
    QRegion region = event->region();
    if (fullScreen_) {
        // Black around the face, which lies centred at faceOffset_.
        const QRect face(faceOffset_, scale.windowSize());
        for (const QRect& rect : region.subtracted(face)) painter.fillRect(rect, Qt::black);
        region = region.intersected(face).translated(-faceOffset_);
        painter.translate(faceOffset_);
    }
    // Drawn in the window's device pixels, where every control has a whole-pixel place.
    painter.scale(1.0 / scale.pixelRatio(), 1.0 / scale.pixelRatio());
    QRegion pixels;
    for (const QRect& rect : region) pixels += toPixels(rect, scale.pixelRatio());
    renderer_.paint(painter, pixels, device_.face());
    if (testAttribute(Qt::WA_TranslucentBackground) && !fullScreen_) {
        // The desk around the card's corners becomes see-through.
        painter.resetTransform();
        QPainterPath outside;
        outside.addRect(rect());
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(outside.subtracted(cardOutline(QSizeF(size()), zoom())), Qt::transparent);
    }
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(faceOffset_);
    paintCaseMarks(painter, scale.zoom());
}

void FaceWindow::paintCaseMarks(QPainter& painter, double z) {
    // Marks on the case, never on the LCD, which stays as the device left it.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor backing(20, 20, 20, 220);
    if (pausedLook_) {
        // A label below the screen, between the arrow buttons.
        const QRectF label(QPointF(190 * z, 330 * z), QSizeF(180 * z, 40 * z));
        painter.setPen(Qt::NoPen);
        painter.setBrush(backing);
        painter.drawRoundedRect(label, 8 * z, 8 * z);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(static_cast<int>(20 * z));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, QStringLiteral("PAUSED"));
    }
    if (mutedLook_) {
        // A crossed-out loudspeaker on the case below the left arrow button.
        const QRectF label = mutedMarkRect(z);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backing);
        painter.drawRoundedRect(label, 8 * z, 8 * z);
        const QPointF o = label.topLeft();
        const auto at = [&](double x, double y) { return o + QPointF(x * z, y * z); };
        QPainterPath speaker;
        speaker.moveTo(at(10, 10.5));
        speaker.lineTo(at(15, 10.5));
        speaker.lineTo(at(22, 5));
        speaker.lineTo(at(22, 23));
        speaker.lineTo(at(15, 17.5));
        speaker.lineTo(at(10, 17.5));
        speaker.closeSubpath();
        painter.setBrush(Qt::white);
        painter.drawPath(speaker);
        painter.setPen(QPen(Qt::white, 2.5 * z, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(28, 9), at(38, 19));
        painter.drawLine(at(38, 9), at(28, 19));
    }
}

QRectF FaceWindow::mutedMarkRect(double z) { return {QPointF(66 * z, 361 * z), QSizeF(50 * z, 28 * z)}; }

void FaceWindow::setMutedLook(bool muted) {
    if (muted == mutedLook_) return;
    mutedLook_ = muted;
    update(mutedMarkRect(faceScale().zoom()).translated(faceOffset_).toAlignedRect().adjusted(-1, -1, 1, 1));
}

QRect FaceWindow::screenArea() const {
    const QScreen* shownOn = isVisible() && screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return shownOn != nullptr ? shownOn->availableGeometry() : QRect();
}

void FaceWindow::setPausedLook(bool paused) {
    if (paused == pausedLook_) return;
    pausedLook_ = paused;
    update();
}

void FaceWindow::setZoom(int percent) {
    if (fullScreen_) return;
    const QRect area = screenArea();
    if (area.isValid()) percent = largestFittingZoom(percent, area.size());
    if (percent == zoomPercent_) return;
    const QRect before = geometry();
    // A run of zooms keeps the place and centre the face had before its
    // first one, until the face is moved otherwise.
    if (!zoomAnchor_ || before.topLeft() != zoomPlacedAt_)
        zoomAnchor_ = ZoomAnchor{QRectF(before).center(), before.topLeft(), zoomPercent_};
    zoomPercent_ = percent;
    const QSize size = faceScale().windowSize();
    QPoint topLeft = zoomAnchor_->place;
    if (percent != zoomAnchor_->percent) {
        // The centre stays; where that would take the face off its screen it
        // is pushed back, which the zoom back to the first size undoes.
        const QPointF centre = zoomAnchor_->centre;
        topLeft = QPoint(static_cast<int>(std::lround(centre.x() - size.width() / 2.0)),
                         static_cast<int>(std::lround(centre.y() - size.height() / 2.0)));
        // A window parked off the screen (before PLAY) stays where it is parked.
        if (area.isValid() && area.intersects(before)) topLeft = placeInside(topLeft, size, area);
    }
    zoomPlacedAt_ = topLeft;
    setFixedSize(size);
    applyShape();
    move(topLeft);
    const double z = zoom();
    driver_.deliver([&] {
        device_.mainWindowMoved(static_cast<int>(std::lround(topLeft.x() / z)),
                                static_cast<int>(std::lround(topLeft.y() / z)));
    });
    update();
    emit zoomChanged(percent);
}

void FaceWindow::setFullScreenView(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (on) {
        normalPlace_ = pos();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        applyShape();
        // The window system's own full-screen state: the window manager or
        // compositor gives the window the whole screen, above its panels.
        setWindowState(windowState() | Qt::WindowFullScreen);
        fitFullScreen();
    } else {
        faceOffset_ = QPoint();
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setFixedSize(faceScale().windowSize());
        applyShape();
        move(normalPlace_);
        zoomPlacedAt_ = normalPlace_;
    }
    update();
    emit fullScreenChanged(on);
}

void FaceWindow::setOnTop(bool on) {
    if (isOnTop() == on) return;
    // Asked of the window system for the window there is: the widget's own
    // flag change would make a new native window, which loses its place,
    // its full-screen state and its identity for the window manager.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void FaceWindow::fitFullScreen() {
    // Without a window manager nobody else makes the window as large as the screen.
    if (!fullScreen_ || windowManagerPlacesWindows()) return;
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shownOn != nullptr && geometry() != shownOn->geometry()) setGeometry(shownOn->geometry());
}

void FaceWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!fullScreen_) return;
    // As large as the screen holds, whole device pixels, centred.
    fullScreenZoom_ = std::min(static_cast<double>(width()) / kFaceWidth, static_cast<double>(height()) / kFaceHeight);
    const QSize face = faceScale().windowSize();
    faceOffset_ = QPoint((width() - face.width()) / 2, (height() - face.height()) / 2);
    update();
}

void FaceWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit placeChanged();
}

QPoint FaceWindow::facePoint(const QPointF& position) const {
    return faceScale().toFace(position - QPointF(faceOffset_));
}

bool FaceWindow::mouseReachesDevice() const { return controls_ == nullptr || controls_->mouseReachesDevice(); }

void FaceWindow::mousePressEvent(QMouseEvent* event) {
    const auto button = deviceButton(event->button());
    if (!button) return;
    heldKeys_.flush();
    if (!mouseReachesDevice()) return;
    const QPoint p = facePoint(event->position());
    const ControlId control = device_.face().controlAt(p.x(), p.y());
    const bool byFace = control == ControlId::Im_Base || control == ControlId::Im_ScreenTop;
    if (*button == MouseButton::Left && !dragging_) dragging_ = byFace && !fullScreen_;
    driver_.deliver([&] { device_.mouseDown(p.x(), p.y(), *button); });
    // A window cannot place itself on Wayland: the compositor moves it instead.
    if (*button == MouseButton::Left && onWayland() && byFace && !fullScreen_ && windowHandle()) {
        dragging_ = false;
        windowHandle()->startSystemMove();
    }
}

void FaceWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is a second press, followed by its release.
    mousePressEvent(event);
}

void FaceWindow::mouseMoveEvent(QMouseEvent* event) {
    const bool left = event->buttons().testFlag(Qt::LeftButton);
    if (dragging_ && left) {
        // The window moves by the pointer's real movement: the device is told
        // where the window really is, and the pointer is measured from there,
        // not from the place asked for last, which the window system may have
        // changed or not reached yet.
        const QPoint real = pos();
        const double z = zoom();
        const QPoint p = facePoint(event->globalPosition() - QPointF(real));
        driver_.deliver([&] {
            device_.mainWindowMoved(static_cast<int>(std::lround(real.x() / z)),
                                    static_cast<int>(std::lround(real.y() / z)));
            device_.mouseMove(p.x(), p.y(), left);
        });
        return;
    }
    const QPoint p = facePoint(event->position());
    updatePointer(p);
    if (!mouseReachesDevice()) return;
    driver_.deliver([&] { device_.mouseMove(p.x(), p.y(), left); });
}

void FaceWindow::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = deviceButton(event->button());
    if (!button) return;
    if (*button == MouseButton::Left) dragging_ = false;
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
        takenKeysDown_.insert(event->key());
        setZoom(applyZoomRequest(zoomPercent_, request));
        return;
    }
    // F11 is the desktop's, as on other programs' windows: the whole screen and back.
    if (fixedActionForKey(event->keyCombination()) == controls::Action::FullScreen) {
        takenKeysDown_.insert(event->key());
        if (!event->isAutoRepeat()) setFullScreenView(!fullScreen_);
        return;
    }
    trace::record("key", virtualKey(event->key(), event->text()), event->isAutoRepeat() ? 1 : 0);
    traceInput("key-painted", [&] { heldKeys_.press(strokeOf(*event)); });
}

void FaceWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && takenKeysDown_.erase(event->key()) > 0) return;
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
    const std::optional<ControlAction> action = controls::actionForFaceButton(control);
    if (!action) return hint;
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

// The main window `Form1`: the face of the device, frameless, drawn from
// the face picture and the shown controls; mouse and keys go to the device.
// The window shows the face at a zoom the player chooses and draws it from
// the picture set that suits the screen; the device still sees its own
// 559 x 440 face.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <set>

#include "core/app/device.h"
#include "desktop/face/face_pictures.h"
#include "desktop/face/face_renderer.h"
#include "desktop/face/face_scale.h"
#include "desktop/runtime/trace.h"
#include "desktop/input/held_keys.h"

class QPainter;

namespace zelvora::desktop {

class DeviceDriver;
class PlayerControls;

class FaceWindow : public QWidget {
    Q_OBJECT
public:
    FaceWindow(Device& device, DeviceDriver& driver, FacePictureSets& pictures, int zoomPercent = 100);

    // Repaints the rectangles whose look changed.
    void repaintRects(const std::vector<Rect>& rects);

    int zoomPercent() const { return zoomPercent_; }
    double zoom() const { return zoomPercent_ / 100.0; }
    // Shows the face at `percent` (one of the zoom steps), or at the largest
    // step below it that fits the screen, keeping the face's centre exactly
    // where it was and the window on its screen. Nothing while the face
    // fills the screen.
    void setZoom(int percent);

    // Shows the face on the whole screen, as large as fits and centred on
    // black, or back at its zoom and place.
    void setFullScreenView(bool on);
    bool isFullScreenView() const { return fullScreen_; }
    // Fills the screen the face is on again (after the screens changed), where
    // no window manager does.
    void fitFullScreen();
    // Keeps the face above other windows, or lets them cover it again.
    void setOnTop(bool on);
    bool isOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    // Checks the pictures the face is drawn from now from their files'
    // headers (throws PictureError when they cannot be used).
    void checkPictures() { pictures_.check(faceScale().pictureScale()); }
    // Makes sure the pictures the face is drawn from now are read (throws
    // PictureError when they cannot be).
    void preparePictures() { pictures_.forScale(faceScale().pictureScale()); }
    // The face's place in this window as it is shown now.
    FaceScale faceScale() const;

    // Keys and the mouse go through the player's controls once they are
    // given (bound keys, pause); straight to the device before.
    void setControls(PlayerControls* controls) { controls_ = controls; }
    // Shows over the face, outside the LCD, that the device is paused.
    void setPausedLook(bool paused);
    bool pausedLook() const { return pausedLook_; }
    // Shows on the case, outside the LCD, that the sound is off.
    void setMutedLook(bool muted);
    bool mutedLook() const { return mutedLook_; }
    // Where the mark of the sound being off lies on the face, at zoom `z`.
    static QRectF mutedMarkRect(double z);
    // Where the pop-up menu opens when it is not opened by the mouse.
    QPoint centreOnScreen() const { return mapToGlobal(rect().center()); }

    // Runs an input event; when tracing, the end of the repaint it causes is
    // recorded as `paintedEvent` with the time since now.
    template <typename Input>
    void traceInput(const char* paintedEvent, Input&& input) {
        if (trace::on()) {
            keyPressedAt_ = trace::now();
            paintedEvent_ = paintedEvent;
        }
        input();
        keyPressedAt_ = 0;
    }

    // Windows virtual-key codes for Qt keys, as the device knows them.
    static int virtualKey(int qtKey, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

signals:
    void zoomChanged(int percent);
    void fullScreenChanged(bool on);
    // The window now lies elsewhere: moved by the program or by the window system.
    void placeChanged();
    // The right button was let go over the face while the device is paused:
    // the menu opens without the device.
    void menuWanted();

private:
    void updatePointer(const QPoint& position);
    void keyReachesDevice(const KeyStroke& stroke, bool down, bool repeat);
    bool mouseReachesDevice() const;
    QString hintFor(ControlId control) const;
    QPoint facePoint(const QPointF& position) const;
    // The screen area the face is measured against: its own screen's, or the
    // primary screen's while it waits off the screen.
    QRect screenArea() const;
    // Outside the card's rounded outline the window is not there: the desktop
    // behind shows and takes the clicks.
    void applyShape();
    void paintCaseMarks(QPainter& painter, double zoom);

    Device& device_;
    DeviceDriver& driver_;
    FacePictureSets& pictures_;
    FaceRenderer renderer_;
    int zoomPercent_;
    // Keys taken before the device (zoom, full screen): their releases are not the device's either.
    std::set<int> takenKeysDown_;
    // A left-button drag by the face, from its press to its release.
    bool dragging_ = false;
    // Where the face lay, and at which zoom, before a run of zooms, while the
    // window still lies where the last of them put it: zooming in and out
    // again comes back to the same pixel, even after a push back onto the screen.
    struct ZoomAnchor {
        QPointF centre;
        QPoint place;
        int percent = 100;
    };
    std::optional<ZoomAnchor> zoomAnchor_;
    QPoint zoomPlacedAt_;
    bool fullScreen_ = false;
    double fullScreenZoom_ = 1.0;
    // Where the face lies in the window: off the origin on the whole screen only.
    QPoint faceOffset_;
    QPoint normalPlace_;
    ControlId pointerOver_ = ControlId::None;
    PlayerControls* controls_ = nullptr;
    HeldKeys heldKeys_;
    bool pausedLook_ = false;
    bool mutedLook_ = false;
    // For the trace: when the key being handled was pressed, and when the
    // key whose repaint is pending was.
    std::int64_t keyPressedAt_ = 0;
    std::int64_t keyRepaintFrom_ = 0;
    const char* paintedEvent_ = "key-painted";
    const char* repaintEvent_ = "key-painted";
};

}  // namespace zelvora::desktop

// The main window `Form1`: the face of the device, frameless, drawn from
// the face picture and the shown controls; mouse and keys go to the device.
#pragma once

#include <QWidget>

#include "app/device.h"
#include "face_pictures.h"

namespace zelvora::desktop {

class DeviceDriver;

class FaceWindow : public QWidget {
    Q_OBJECT
public:
    FaceWindow(Device& device, DeviceDriver& driver, const FacePictures& pictures);

    // Repaints the rectangles whose look changed.
    void repaintRects(const std::vector<Rect>& rects);

    // Draws the face as it stands into `painter`, limited to `area`.
    static void paintFace(QPainter& painter, const QRect& area, const Face& face, const FacePictures& pictures);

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
    bool event(QEvent* event) override;

private:
    void updatePointer(const QPoint& position);

    Device& device_;
    DeviceDriver& driver_;
    const FacePictures& pictures_;
    ControlId pointerOver_ = ControlId::None;
    // For the trace: when the key being handled was pressed, and when the
    // key whose repaint is pending was.
    std::int64_t keyPressedAt_ = 0;
    std::int64_t keyRepaintFrom_ = 0;
};

}  // namespace zelvora::desktop

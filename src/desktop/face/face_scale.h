// Where the device's 559 x 440 face lands in a window shown at a zoom on a
// screen of some device-pixel ratio: every device coordinate maps to a whole
// device pixel of the window, so each control covers whole pixels and a
// repaint of any part gives the same pixels as a repaint of the whole.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "core/face/controls.h"

namespace zelvora::desktop {

class FaceScale {
public:
    // `zoom` 1.0 is the device's own size; `pixelRatio` is the window's
    // device pixels per logical pixel.
    FaceScale(double zoom = 1.0, double pixelRatio = 1.0);

    double zoom() const { return zoom_; }
    double pixelRatio() const { return pixelRatio_; }

    // The window's size in logical pixels, and in device pixels.
    QSize windowSize() const { return windowSize_; }
    QSize pixelSize() const { return pixelSize_; }

    // Device pixels per face pixel: about zoom times pixel ratio.
    double density() const { return static_cast<double>(pixelSize_.width()) / kFaceWidth; }
    // The picture set to draw from: the density rounded up, 1 to 3.
    int pictureScale() const;
    // Whether the pictures of pictureScale() are drawn as they are, one
    // picture pixel to one device pixel.
    bool drawsPicturesAsTheyAre() const;

    // A face rectangle in the window's device pixels.
    QRect toPixels(const Rect& face) const;
    // The logical rectangle to repaint so that every device pixel of `face` is redrawn.
    QRect toUpdateRect(const Rect& face) const;
    // The face point under a logical window position (outside the face for
    // a position outside the window, as during a drag).
    QPoint toFace(QPointF logical) const;

private:
    int pixelX(int faceX) const;
    int pixelY(int faceY) const;

    double zoom_;
    double pixelRatio_;
    QSize windowSize_;
    QSize pixelSize_;
};

}  // namespace zelvora::desktop

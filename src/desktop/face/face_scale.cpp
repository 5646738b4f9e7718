/*
 * Maps face coordinates onto a window's device pixels and back. The constructor rounds the logical
 * window size from the zoom, then the device size from that. Each face coordinate maps to its
 * rounded share of the device size, so an edge shared by two controls lands on the same pixel.
 * toUpdateRect and toFace carry device pixels back to logical pixels and to face points.
 */
#include "desktop/face/face_scale.h"

#include <algorithm>
#include <cmath>

#include "desktop/face/picture_rule.h"

namespace zelvora::desktop {

namespace {
int rounded(double value) { return static_cast<int>(std::lround(value)); }
bool isWhole(double value) { return std::abs(value - std::round(value)) < 1e-9; }
}  // namespace

// The device size comes from the rounded window size: zoom 1.5 and ratio 1.25 give 839 x 660
// logical pixels (838.5 rounds up) and 1049 x 825 device pixels.
FaceScale::FaceScale(double zoom, double pixelRatio)
    : zoom_(zoom), pixelRatio_(pixelRatio), windowSize_(rounded(kFaceWidth * zoom), rounded(kFaceHeight * zoom)),
      pixelSize_(rounded(windowSize_.width() * pixelRatio), rounded(windowSize_.height() * pixelRatio)) {}

int FaceScale::pictureScale() const { return pictureScaleFor(density()); }

bool FaceScale::drawsPicturesAsTheyAre() const { return pixelSize_ == QSize(kFaceWidth, kFaceHeight) * pictureScale(); }

int FaceScale::pixelX(int faceX) const { return rounded(static_cast<double>(faceX) * pixelSize_.width() / kFaceWidth); }

int FaceScale::pixelY(int faceY) const {
    return rounded(static_cast<double>(faceY) * pixelSize_.height() / kFaceHeight);
}

QRect FaceScale::toPixels(const Rect& face) const {
    const int left = pixelX(face.left), top = pixelY(face.top);
    // Width and height are differences of rounded edges, so side-by-side rectangles neither
    // overlap nor leave a gap.
    return {left, top, pixelX(face.right()) - left, pixelY(face.bottom()) - top};
}

QRect FaceScale::toUpdateRect(const Rect& face) const {
    const QRect pixels = toPixels(face);
    // Outward to whole logical pixels; at a fractional ratio the platform
    // may round a logical edge inward by a device pixel, so one more.
    const int margin = isWhole(pixelRatio_) ? 0 : 1;
    // Example at ratio 1.5: device pixels from 3 up to 7 become logical 2 up to 5, then the margin
    // widens that to 1 up to 6.
    const int left = static_cast<int>(std::floor(pixels.left() / pixelRatio_)) - margin;
    const int top = static_cast<int>(std::floor(pixels.top() / pixelRatio_)) - margin;
    const int right = static_cast<int>(std::ceil((pixels.left() + pixels.width()) / pixelRatio_)) + margin;
    const int bottom = static_cast<int>(std::ceil((pixels.top() + pixels.height()) / pixelRatio_)) + margin;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect(QPoint(0, 0), windowSize_));
}

QPoint FaceScale::toFace(QPointF logical) const {
    // The face pixel whose place holds the device pixel under the pointer,
    // so a pointer lands on what is drawn under it, edges included.
    auto inverse = [](int pixel, int pixels, int facePixels, auto toPixel) {
        // This starts from a proportional guess at the pixel's centre. The loops then move it
        // until toPixel(face) <= pixel < toPixel(face + 1).
        int face = static_cast<int>(std::floor((pixel + 0.5) * facePixels / pixels));
        while (toPixel(face + 1) <= pixel) ++face;
        while (toPixel(face) > pixel) --face;
        return face;
    };
    const int px = static_cast<int>(std::floor(logical.x() * pixelRatio_));
    const int py = static_cast<int>(std::floor(logical.y() * pixelRatio_));
    return {inverse(px, pixelSize_.width(), kFaceWidth, [this](int x) { return pixelX(x); }),
            inverse(py, pixelSize_.height(), kFaceHeight, [this](int y) { return pixelY(y); })};
}

}  // namespace zelvora::desktop

/*
 * Draws the face into device pixels by going through kControls in order. Hidden controls, those
 * outside the area and those without a picture are skipped; the rest are drawn from their owner's
 * picture under their own rule. Resized copies are cached until setScale brings a new set or pixel
 * size.
 */
#include "desktop/face/face_renderer.h"

#include <QPainter>

namespace zelvora::desktop {

void FaceRenderer::setScale(const FaceScale& scale, const FacePictures& pictures) {
    // The same set at the same pixel size keeps the cached copies valid, so only the scale's other
    // fields change.
    if (pictures_ == &pictures && scale_.pixelSize() == scale.pixelSize()) {
        scale_ = scale;
        return;
    }
    scale_ = scale;
    pictures_ = &pictures;
    resized_.clear();
}

const QImage& FaceRenderer::picture(ControlId owner, bool transparent, QSize size) {
    const QImage& original = pictures_->drawn(owner, transparent);
    // A picture already the size of its place is drawn as loaded, and nothing is cached for it.
    if (original.size() == size) return original;
    const auto key = std::make_tuple(index(owner), transparent, size.width(), size.height());
    auto found = resized_.find(key);
    if (found == resized_.end())
        found = resized_.emplace(key, original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)).first;
    return found->second;
}

void FaceRenderer::paint(QPainter& painter, const QRect& pixelArea, const Face& face) {
    if (pictures_ == nullptr) return;
    for (const ControlInfo& control : kControls) {
        if (!face.IsShown(control.id)) continue;
        const QRect place = scale_.toPixels(control.rect());
        if (!place.intersects(pixelArea)) continue;
        const ControlId owner = face.pictureOf(control.id);
        if (owner == ControlId::None) continue;
        painter.drawImage(place.topLeft(), picture(owner, control.transparent, place.size()));
    }
}

void FaceRenderer::paint(QPainter& painter, const QRegion& pixelRegion, const Face& face) {
    for (const QRect& rect : pixelRegion) {
        painter.setClipRect(rect);
        paint(painter, rect, face);
    }
    painter.setClipping(false);
}

}  // namespace zelvora::desktop

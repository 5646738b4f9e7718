// Draws the face at a scale: the shown controls, in stacking order, each
// from the picture set for the scale, resized once to its place's whole
// device pixels and kept, so a repaint only copies pixels.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <map>
#include <tuple>

#include "core/face/face.h"
#include "desktop/face/face_pictures.h"
#include "desktop/face/face_scale.h"

class QPainter;

namespace zelvora::desktop {

class FaceRenderer {
public:
    // Draws with `pictures`, whose scale must be scale.pictureScale() or the
    // set standing in for it. Resized pictures of an earlier scale are dropped.
    void setScale(const FaceScale& scale, const FacePictures& pictures);
    const FaceScale& scale() const { return scale_; }

    // Draws the face as it stands into `painter`, whose units are the
    // window's device pixels, limited to `pixelArea`.
    void paint(QPainter& painter, const QRect& pixelArea, const Face& face);
    // The same for each rectangle of a region in turn: a plain rectangle
    // clip keeps the painter on its fast paths.
    void paint(QPainter& painter, const QRegion& pixelRegion, const Face& face);

private:
    const QImage& picture(ControlId owner, bool transparent, QSize size);

    FaceScale scale_;
    const FacePictures* pictures_ = nullptr;
    std::map<std::tuple<int, bool, int, int>, QImage> resized_;
};

}  // namespace zelvora::desktop

/*
 * Rebuilds the face as the program shows it, from the asset files at scale 1. The constructor
 * takes shown flags from the control table and loads every owned picture, then points copy
 * controls at their sources' images. show, hide and setDigit change that state, and render paints
 * onto a white face-sized image every shown control with a picture, in table order, so later
 * controls cover earlier ones.
 */
#include "compositor.h"

#include "desktop/face/picture_rule.h"

#include <stdexcept>

namespace artgen {

using zelvora::ControlId;
using zelvora::PictureKind;

FaceScene::FaceScene(const AssetFiles& files) {
    for (int i = 0; i < zelvora::kControlCount; ++i) {
        const auto& control = zelvora::kControls[static_cast<size_t>(i)];
        shown_[static_cast<size_t>(i)] = control.shownAtLoad;
        if (!control.ownsPicture()) continue;
        const auto file = files.find(facePicturePath(control.id));
        if (file == files.end())
            throw std::runtime_error("missing picture " + facePicturePath(control.id).toStdString());
        // Converting an unreadable file still yields a null image, which the next check catches.
        pictures_[static_cast<size_t>(i)] = QImage::fromData(file->second).convertToFormat(QImage::Format_RGB32);
        if (pictures_[static_cast<size_t>(i)].isNull())
            throw std::runtime_error("unreadable picture " + facePicturePath(control.id).toStdString());
    }
    // A second pass, so every source is loaded before any copy takes its picture, whatever their
    // order in the table.
    for (const auto& control : zelvora::kControls)
        if (control.picture == PictureKind::Copy) pictures_[index(control.id)] = pictures_[index(control.copyOf)];
}

void FaceScene::setDigit(int position, int digit) {
    static constexpr std::array<ControlId, 4> kPositions = {ControlId::Im_NumPos1, ControlId::Im_NumPos2,
                                                            ControlId::Im_NumPos3, ControlId::Im_NumPos4};
    // .at throws for positions outside 1 to 4. Digit pictures are taken from consecutive indices
    // after Im_Num0, so digit 7 uses index(Im_Num0)+7. A -1 leaves a null image, which render
    // skips.
    const ControlId target = kPositions.at(static_cast<size_t>(position - 1));
    pictures_[index(target)] =
        digit < 0 ? QImage() : pictures_[index(static_cast<ControlId>(zelvora::index(ControlId::Im_Num0) + digit))];
}

QImage FaceScene::render() const {
    QImage out(zelvora::kFaceWidth, zelvora::kFaceHeight, QImage::Format_RGB32);
    out.fill(Qt::white);
    for (const auto& control : zelvora::kControls) {
        const QImage& picture = pictures_[index(control.id)];
        if (!shown_[index(control.id)] || picture.isNull()) continue;
        // The left-out colour is worked out per picture from its drawing kind. Transparent
        // controls skip pixels that match it.
        const QRgb leftOut = zelvora::desktop::leftOutColour(picture, zelvora::desktop::drawnKind(control));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb colour = picture.pixel(x, y);
                if (control.transparent && zelvora::desktop::isLeftOut(colour, leftOut)) continue;
                const int fx = control.left + x, fy = control.top + y;
                // Pixels outside the face are dropped rather than written.
                if (fx >= 0 && fy >= 0 && fx < out.width() && fy < out.height()) out.setPixel(fx, fy, colour);
            }
    }
    return out;
}

}  // namespace artgen

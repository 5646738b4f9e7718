#include "compositor.h"

#include <stdexcept>

namespace artgen {
namespace {

using zelvora::ControlId;
using zelvora::PictureKind;

// The kind of picture a control draws, following copies to their source.
PictureKind drawnKind(const zelvora::ControlInfo& control) {
    return control.picture == PictureKind::Copy ? zelvora::controlInfo(control.copyOf).picture : control.picture;
}

}  // namespace

FaceScene::FaceScene(const AssetFiles& files) {
    for (int i = 0; i < zelvora::kControlCount; ++i) {
        const auto& control = zelvora::kControls[static_cast<size_t>(i)];
        shown_[static_cast<size_t>(i)] = control.shownAtLoad;
        if (!control.ownsPicture()) continue;
        const auto file = files.find(facePicturePath(i));
        if (file == files.end())
            throw std::runtime_error("missing picture " + facePicturePath(i).toStdString());
        pictures_[static_cast<size_t>(i)] = QImage::fromData(file->second).convertToFormat(QImage::Format_RGB32);
        if (pictures_[static_cast<size_t>(i)].isNull())
            throw std::runtime_error("unreadable picture " + facePicturePath(i).toStdString());
    }
    for (const auto& control : zelvora::kControls)
        if (control.picture == PictureKind::Copy) pictures_[index(control.id)] = pictures_[index(control.copyOf)];
}

void FaceScene::setDigit(int position, int digit) {
    static constexpr std::array<ControlId, 4> kPositions = {ControlId::Im_NumPos1, ControlId::Im_NumPos2,
                                                            ControlId::Im_NumPos3, ControlId::Im_NumPos4};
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
        // Readout positions hold a copy of a digit: a two-colour picture.
        const PictureKind kind = control.picture == PictureKind::None ? PictureKind::TwoColour : drawnKind(control);
        const QRgb leftOut = kind == PictureKind::FullColour ? picture.pixel(0, picture.height() - 1) : qRgb(255, 255, 255);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb colour = picture.pixel(x, y);
                if (control.transparent && colour == leftOut) continue;
                const int fx = control.left + x, fy = control.top + y;
                if (fx >= 0 && fy >= 0 && fx < out.width() && fy < out.height()) out.setPixel(fx, fy, colour);
            }
    }
    return out;
}

}  // namespace artgen

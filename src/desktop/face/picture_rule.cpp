/*
 * Turns a screen density into a picture set, names each control's picture file at a scale, and
 * applies the drawing rule that makes a picture's left-out colour transparent. leaveOutColour
 * picks that colour once per picture through leftOutColour, then tests every pixel with isLeftOut,
 * which compares RGB only.
 */
#include "desktop/face/picture_rule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zelvora::desktop {

int pictureScaleFor(double ratio) {
    // A hair above a whole number is that number: 1.0000001 is no reason for the 2x set.
    const int up = static_cast<int>(std::ceil(ratio - 1e-6));
    // A ratio of 1.5 gives ceil(1.499999) = 2; 0.5 gives 1, and 4.0 gives 4, which the clamp
    // brings down to 3.
    return std::clamp(up, kSmallestPictureScale, kLargestPictureScale);
}

QString scaledFileName(const QString& fileName, int scale) {
    if (scale == 1) return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("@%1x").arg(scale);
    return dot < 0 ? fileName + suffix : fileName.left(dot) + suffix + fileName.mid(dot);
}

QString facePictureFile(ControlId owner, int scale) {
    const ControlInfo& control = controlInfo(owner);
    const QString name = QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size()));
    return scaledFileName(
        name + (control.picture == PictureKind::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp")), scale);
}

PictureKind drawnKind(const ControlInfo& control) {
    switch (control.picture) {
    case PictureKind::Copy: return controlInfo(control.copyOf).picture;
    case PictureKind::None: return PictureKind::TwoColour;
    default: return control.picture;
    }
}

QRgb leftOutColour(const QImage& picture, PictureKind kind) {
    if (kind == PictureKind::TwoColour || picture.isNull()) return qRgb(255, 255, 255);
    return picture.pixel(0, picture.height() - 1);
}

QImage leaveOutColour(const QImage& picture, PictureKind kind) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // A picture that cannot be converted comes back as the null image, untouched.
    if (image.isNull()) return image;
    const QRgb leftOut = leftOutColour(image, kind);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (isLeftOut(line[x], leftOut)) line[x] = 0;
    }
    // Left-out pixels become 0, transparent black, which is the same value premultiplied; the loop
    // works on plain ARGB32 and converts only afterwards.
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace zelvora::desktop

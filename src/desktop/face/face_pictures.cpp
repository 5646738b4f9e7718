#include "face_pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zelvora::desktop {

QString FacePictures::fileName(ControlId owner) {
    const ControlSpec& control = controlSpec(owner);
    const char* extension = control.picture == PictureKind::Jpeg ? ".jpg" : ".bmp";
    return QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())) + extension;
}

QImage leaveOutColour(const QImage& picture, PictureKind kind) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return image;
    const QRgb leftOut = kind == PictureKind::TwoColour ? qRgb(255, 255, 255) : image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00ffffffu) == (leftOut & 0x00ffffffu)) line[x] = 0;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {
QString describeKind(PictureKind kind) {
    switch (kind) {
    case PictureKind::Jpeg: return "a JPEG picture";
    case PictureKind::TwoColour: return "a two-colour (1 bit per pixel) bitmap";
    case PictureKind::FullColour: return "a full-colour (24 bits per pixel) bitmap";
    default: return "a picture";
    }
}

// The JPEG decoder makes up the rest of a cut file (grey) and only says so on
// standard error. Its entropy-coded data never holds the end-of-image marker
// (0xFF bytes in it are stuffed), so a whole file has one after its last
// start-of-scan marker.
bool jpegIsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return bytes.lastIndexOf("\xFF\xD9") > bytes.lastIndexOf("\xFF\xDA");
}

QImage readPicture(const QString& path, const ControlSpec& control) {
    if (!QFileInfo::exists(path)) throw PictureError(("Cannot load the picture " + path + ": the file is missing").toStdString());
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(("Cannot load the picture " + path + ": " + reader.errorString()).toStdString());
    const bool formatFits = control.picture == PictureKind::TwoColour ? image.depth() == 1
                            : control.picture == PictureKind::FullColour ? image.depth() >= 24 && !image.hasAlphaChannel()
                                                                        : format == "jpeg";
    if (format == "jpeg" && !jpegIsComplete(path))
        throw PictureError(("Cannot load the picture " + path + ": the file is damaged or incomplete").toStdString());
    if (!formatFits)
        throw PictureError(("Cannot use the picture " + path + ": it must be " + describeKind(control.picture)).toStdString());
    if (image.width() != control.width || image.height() != control.height)
        throw PictureError(QString("Cannot use the picture %1: it is %2 x %3 pixels, the control is %4 x %5")
                               .arg(path)
                               .arg(image.width())
                               .arg(image.height())
                               .arg(control.width)
                               .arg(control.height)
                               .toStdString());
    return image;
}
}  // namespace

FacePictures FacePictures::load(const QString& folder) {
    FacePictures pictures;
    for (const ControlSpec& control : kControls) {
        if (!control.ownsPicture()) continue;
        const QImage image = readPicture(folder + "/" + fileName(control.id), control);
        Prepared& prepared = pictures.pictures_[static_cast<size_t>(index(control.id))];
        prepared.opaque = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        prepared.transparent = leaveOutColour(image, control.picture);
    }
    return pictures;
}

const QImage& FacePictures::drawn(ControlId owner, bool transparent) const {
    const Prepared& prepared = pictures_[static_cast<size_t>(index(owner))];
    return transparent ? prepared.transparent : prepared.opaque;
}

}  // namespace zelvora::desktop

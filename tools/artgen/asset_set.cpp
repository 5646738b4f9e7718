#include "asset_set.h"

#include "bmp_writer.h"
#include "cue_synth.h"
#include "desktop_icons.h"
#include "face/controls.h"
#include "face_painter.h"
#include "pixel_art.h"
#include "segment_pictures.h"
#include "shell_pictures.h"
#include "wav_writer.h"

#include <QBuffer>
#include <stdexcept>

namespace artgen {
namespace {

using zelvora::ControlId;
using zelvora::PictureKind;

constexpr int kFaceJpegQuality = 92;

void requireSize(const QImage& image, const zelvora::ControlInfo& control) {
    if (image.width() != control.width || image.height() != control.height)
        throw std::logic_error("picture of " + std::string(control.name) + " is not the size of its control");
}

QByteArray encodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", quality))
        throw std::runtime_error("the JPEG encoder is not available");
    return bytes;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("the PNG encoder is not available");
    return bytes;
}

}  // namespace

QString facePicturePath(int controlIndex) {
    const auto& control = zelvora::kControls[static_cast<size_t>(controlIndex)];
    const QString name = QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size()));
    return QStringLiteral("face/") + name + (control.picture == PictureKind::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
}

AssetFiles buildAssets() {
    AssetFiles files;
    const QByteArray faceJpeg = encodeJpeg(paintFace(ButtonLook::Pressed), kFaceJpegQuality);
    // Full-colour segments are cut from the face as the program will show it:
    // the decoded JPEG, not the picture before compression.
    const QImage decodedFace = QImage::fromData(faceJpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    if (decodedFace.isNull()) throw std::runtime_error("the JPEG decoder is not available");
    const QImage brightFace = paintFace(ButtonLook::Bright);

    for (int i = 0; i < zelvora::kControlCount; ++i) {
        const auto& control = zelvora::kControls[static_cast<size_t>(i)];
        if (!control.ownsPicture()) continue;
        QByteArray bytes;
        if (control.id == ControlId::Im_Base) {
            bytes = faceJpeg;
        } else if (control.picture == PictureKind::Jpeg) {
            bytes = encodeJpeg(brightFace.copy(control.left, control.top, control.width, control.height), kFaceJpegQuality);
        } else if (control.picture == PictureKind::TwoColour) {
            const QImage picture = twoColourSegment(control.id);
            requireSize(picture, control);
            bytes = encodeTwoColourBmp(picture, control.id == ControlId::Im_Building2B ? kStroke : kInk, kPaper);
        } else {
            const QImage picture = fullColourSegment(control.id, decodedFace);
            requireSize(picture, control);
            bytes = encodeFullColourBmp(picture);
        }
        files[facePicturePath(i)] = bytes;
    }

    files[QStringLiteral("icon/Zelvora16.png")] = encodePng(iconPicture(16));
    files[QStringLiteral("icon/Zelvora32.png")] = encodePng(iconPicture(32));
    files.merge(desktopIconFiles());
    files[QStringLiteral("shell/Im_Piccina.jpg")] = encodeJpeg(boxPhotograph(brightFace), 90);
    files[QStringLiteral("shell/Im_Foto.jpg")] = encodeJpeg(banner(), 90);

    files[QStringLiteral("SOUND/START.WAV")] = encodeMonoPcm16Wav(startCue(), kCueSampleRate);
    files[QStringLiteral("SOUND/DANGER.WAV")] = encodeMonoPcm16Wav(dangerCue(), kCueSampleRate);
    files[QStringLiteral("SOUND/MISS.WAV")] = encodeMonoPcm16Wav(missCue(), kCueSampleRate);
    files[QStringLiteral("SOUND/BAR.WAV")] = encodeMonoPcm16Wav(barCue(), kCueSampleRate);
    return files;
}

}  // namespace artgen

/*
 * Builds every asset file in memory as a map from relative path to bytes. For each scale from
 * smallest to largest, it paints the face, stores it as JPEG, and encodes one file per control
 * that owns a picture, choosing the encoding by the control's picture kind. It then adds the two
 * icon sizes and the two shell pictures for that scale. Desktop icon files and the four sound
 * cues, made once rather than per scale, are added last.
 */
#include "asset_set.h"

#include "cue_synth.h"
#include "desktop_icons.h"
#include "core/face/controls.h"
#include "desktop/face/picture_rule.h"
#include "face_painter.h"
#include "picture_files.h"
#include "pixel_art.h"
#include "segment_pictures.h"
#include "shell_pictures.h"

#include <stdexcept>

namespace artgen {
namespace {

using zelvora::ControlId;
using zelvora::PictureKind;
using zelvora::desktop::kLargestPictureScale;
using zelvora::desktop::kSmallestPictureScale;
using zelvora::desktop::scaledFileName;

// JPEG qualities passed to encodeJpeg: one for the face and its crops, one for the shell pictures.
constexpr int kFaceJpegQuality = 92;
constexpr int kShellJpegQuality = 90;

// Throws when a generated picture is not the control's size times the scale. For example, a 20 by
// 10 control at scale 2 must be 40 by 20.
void requireSize(const QImage& image, const zelvora::ControlInfo& control, int scale) {
    if (image.width() != control.width * scale || image.height() != control.height * scale)
        throw std::logic_error("picture of " + std::string(control.name) + " is not the size of its control");
}

// The face, its controls and the shell pictures at one scale.
void addPictures(AssetFiles& files, int scale) {
    // The pressed-look face is the one saved as Im_Base and the one full-colour segments are cut
    // from. The bright face feeds the Jpeg control crops and the box photograph.
    const QByteArray faceJpeg = encodeJpeg(paintFace(ButtonLook::Pressed, scale), kFaceJpegQuality);
    // Full-colour segments are cut from the face as the program will show it:
    // the decoded JPEG, not the picture before compression.
    const QImage decodedFace = QImage::fromData(faceJpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    // fromData returns a null image when no JPEG reader is present, which would leave nothing to
    // cut segments from.
    if (decodedFace.isNull()) throw std::runtime_error("the JPEG decoder is not available");
    const QImage brightFace = paintFace(ButtonLook::Bright, scale);

    for (const auto& control : zelvora::kControls) {
        if (!control.ownsPicture()) continue;
        QByteArray bytes;
        if (control.id == ControlId::Im_Base) {
            bytes = faceJpeg;
        } else if (control.picture == PictureKind::Jpeg) {
            // A crop of the bright face at the control's rectangle, scaled.
            bytes = encodeJpeg(brightFace.copy(control.left * scale, control.top * scale, control.width * scale,
                                               control.height * scale),
                               kFaceJpegQuality);
        } else if (control.picture == PictureKind::TwoColour) {
            const QImage picture = twoColourSegment(control.id, scale);
            requireSize(picture, control, scale);
            // Im_Building2B uses kStroke as its ink colour; all others use kInk. Any pixel not
            // exactly the ink colour is encoded as paper.
            bytes = encodeTwoColourBmp(picture, control.id == ControlId::Im_Building2B ? kStroke : kInk, kPaper);
        } else {
            const QImage picture = fullColourSegment(control.id, decodedFace, scale);
            requireSize(picture, control, scale);
            bytes = encodeFullColourBmp(picture);
        }
        // The key comes from facePicturePath, the same function the compositor uses to look these
        // files up.
        files[facePicturePath(control.id, scale)] = bytes;
    }

    for (int size : {16, 32})
        files[QStringLiteral("icon/") + scaledFileName(QStringLiteral("Zelvora%1.png").arg(size), scale)] =
            encodePng(iconPicture(size, scale));
    files[QStringLiteral("shell/") + scaledFileName(QStringLiteral("Im_Piccina.jpg"), scale)] =
        encodeJpeg(boxPhotograph(brightFace, scale), kShellJpegQuality);
    files[QStringLiteral("shell/") + scaledFileName(QStringLiteral("Im_Foto.jpg"), scale)] =
        encodeJpeg(banner(scale), kShellJpegQuality);
}

}  // namespace

QString facePicturePath(ControlId owner, int scale) {
    return QStringLiteral("face/") + zelvora::desktop::facePictureFile(owner, scale);
}

AssetFiles buildAssets() {
    AssetFiles files;
    // Both scale bounds are included.
    for (int scale = kSmallestPictureScale; scale <= kLargestPictureScale; ++scale) addPictures(files, scale);
    // std::map::merge leaves any path already present untouched, so a desktop icon file with a
    // clashing path would not replace a picture made above.
    files.merge(desktopIconFiles());
    files[QStringLiteral("SOUND/START.WAV")] = encodeMonoPcm16Wav(startCue(), kCueSampleRate);
    files[QStringLiteral("SOUND/DANGER.WAV")] = encodeMonoPcm16Wav(dangerCue(), kCueSampleRate);
    files[QStringLiteral("SOUND/MISS.WAV")] = encodeMonoPcm16Wav(missCue(), kCueSampleRate);
    files[QStringLiteral("SOUND/BAR.WAV")] = encodeMonoPcm16Wav(barCue(), kCueSampleRate);
    return files;
}

}  // namespace artgen

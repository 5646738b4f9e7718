// What the program, the art generator and the tests agree on about the face
// pictures: the file of each picture at each scale, and the drawing rule
// that leaves a transparent control's background out.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include "core/face/controls.h"

namespace zelvora::desktop {

// The picture sets: 1x, and the sets drawn for screens of 2 and 3 device
// pixels per pixel.
inline constexpr int kSmallestPictureScale = 1;
inline constexpr int kLargestPictureScale = 3;

// The set to draw from for a density of `ratio` device pixels per picture
// pixel: rounded up, so the set is at least as dense as the screen, and at
// most the largest set.
int pictureScaleFor(double ratio);

// "Im_Foto.jpg" at scale 2 is "Im_Foto@2x.jpg"; at scale 1 the name itself.
QString scaledFileName(const QString& fileName, int scale);

// The file of a control's own picture, relative to the face folder:
// "Im_Heli1.bmp", "Im_Base@3x.jpg".
QString facePictureFile(ControlId owner, int scale = 1);

// The kind of picture a control draws: copies draw their source's kind, and
// the readout positions draw digits, which are two-colour.
PictureKind drawnKind(const ControlInfo& control);

// The colour the drawing rule leaves out of a picture of `kind`: white for
// two-colour pictures, the bottom-left pixel's colour for full-colour ones.
QRgb leftOutColour(const QImage& picture, PictureKind kind);

// Whether `pixel` is left out when `leftOut` is; alpha does not count.
inline bool isLeftOut(QRgb pixel, QRgb leftOut) { return (pixel & 0x00ffffffu) == (leftOut & 0x00ffffffu); }

// The drawing rule on one picture: its left-out colour made transparent
// (ARGB32 premultiplied).
QImage leaveOutColour(const QImage& picture, PictureKind kind);

}  // namespace zelvora::desktop

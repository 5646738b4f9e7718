// Windows bitmap files written byte by byte, so that the colour depth and the
// palette are exactly what the face needs (an image library may widen them).
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace artgen {

// 1 bit per pixel. Pixels whose colour is `ink` get palette entry 0, all
// others entry 1 (`paper`).
QByteArray encodeTwoColourBmp(const QImage& image, QRgb ink, QRgb paper);

// 24 bits per pixel, no palette.
QByteArray encodeFullColourBmp(const QImage& image);

}  // namespace artgen

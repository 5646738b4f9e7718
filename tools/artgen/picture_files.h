// Picture and sound files encoded by the image library and libsndfile, with
// the colour depth, palette and resolution the device's files have.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace artgen {

// A 1-bit BMP: pixels whose colour is `ink` get palette entry 0, all others
// entry 1 (`paper`).
QByteArray encodeTwoColourBmp(const QImage& image, QRgb ink, QRgb paper);

// A 24-bit BMP, no palette.
QByteArray encodeFullColourBmp(const QImage& image);

QByteArray encodeJpeg(const QImage& image, int quality);
QByteArray encodePng(const QImage& image);

// A mono 16-bit PCM WAV file.
QByteArray encodeMonoPcm16Wav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace artgen

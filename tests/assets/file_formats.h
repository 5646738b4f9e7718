// Readers for the headers of the committed files, written apart from the
// generator so that the tests do not trust its writers.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace assettest {

QString assetPath(const QString& relative);
QByteArray readAsset(const QString& relative);

struct BmpHeader {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int compression = -1;
    std::vector<QRgb> palette;
};
std::optional<BmpHeader> readBmpHeader(const QByteArray& bytes);

struct WavFile {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};
std::optional<WavFile> readWav(const QByteArray& bytes);

}  // namespace assettest

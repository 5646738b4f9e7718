/*
 * Reads the committed assets from the directory named by ZELVORA_ASSET_DIR and parses only what
 * the tests check in BMP and WAV files. The helpers u32 and u16 pull little-endian integers out of
 * a byte array. readBmpHeader takes the fixed header fields and the palette that lies between the
 * info header and the pixel data. readWav walks the RIFF chunks to collect the format fields and
 * the 16-bit samples. Both parsers return nullopt when the bytes do not hold what they need.
 */
#include "file_formats.h"

#include <QFile>

namespace assettest {
namespace {

// Builds the value from byte at+3 down to byte at, so bytes 28 00 00 00 give 40. The caller must
// keep at+3 inside b.
std::uint32_t u32(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t u16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

}  // namespace

QString assetPath(const QString& relative) { return QStringLiteral(ZELVORA_ASSET_DIR "/") + relative; }

// An unopenable file gives an empty array, which the tests report as missing.
QByteArray readAsset(const QString& relative) {
    QFile file(assetPath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<BmpHeader> readBmpHeader(const QByteArray& bytes) {
    // 54 bytes cover the 14-byte file header and a 40-byte info header. The info-header size
    // stored at offset 14 must be at least 40 so that every field read below exists.
    if (bytes.size() < 54 || !bytes.startsWith("BM") || u32(bytes, 14) < 40) return std::nullopt;
    BmpHeader header;
    header.width = static_cast<std::int32_t>(u32(bytes, 18));
    header.height = static_cast<std::int32_t>(u32(bytes, 22));
    header.bitsPerPixel = u16(bytes, 28);
    header.compression = static_cast<int>(u32(bytes, 30));
    // The palette runs from the end of the info header to the pixel offset stored at 10. With a
    // 40-byte header and pixels at 62, the entries sit at 54 and 58, which gives two colours.
    const qsizetype paletteStart = 14 + u32(bytes, 14);
    const qsizetype pixelStart = u32(bytes, 10);
    if (pixelStart > bytes.size() || paletteStart > pixelStart) return std::nullopt;
    // Each entry is stored as blue, green, red, then an unused byte, so the bytes are taken in
    // reverse.
    for (qsizetype at = paletteStart; at + 4 <= pixelStart; at += 4)
        header.palette.push_back(qRgb(static_cast<std::uint8_t>(bytes[at + 2]),
                                      static_cast<std::uint8_t>(bytes[at + 1]), static_cast<std::uint8_t>(bytes[at])));
    return header;
}

std::optional<WavFile> readWav(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    WavFile wav;
    bool haveFormat = false, haveData = false;
    // Each chunk has a 4-byte id and a 4-byte size. A chunk that runs past the end rejects the
    // whole file.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wav.format = u16(bytes, body);
            wav.channels = u16(bytes, body + 2);
            wav.sampleRate = static_cast<int>(u32(bytes, body + 4));
            wav.bitsPerSample = u16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Samples are always read as 16-bit, whatever bitsPerSample says, and an odd last byte
            // is dropped.
            for (qsizetype i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(u16(bytes, body + i)));
            haveData = true;
        }
        // An odd-sized chunk is followed by a pad byte, so a 7-byte chunk at 12 puts the next one
        // at 12 + 8 + 7 + 1 = 28.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return wav;
}

}  // namespace assettest

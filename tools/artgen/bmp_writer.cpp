/*
 * Writes uncompressed Windows bitmaps byte by byte. Each file has a 14-byte file header, a 40-byte
 * info header, an optional palette of 4-byte entries, then pixel rows from bottom to top, each
 * padded to a multiple of 4 bytes. All multi-byte fields are little-endian. The two-colour and
 * full-colour encoders share putHeaders and rowStride, so the header sizes always agree with the
 * rows that follow.
 */
#include "bmp_writer.h"

#include <cstdint>

namespace artgen {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dpi

// Little-endian: low byte first.
void putU16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void putU32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((v >> shift) & 0xFF));
}

// Bits rounded up to whole 32-bit words, then bytes. For width 10 at 1 bit: (10+31)/32 = 1 word,
// so 4 bytes. At 24 bits: 271/32 = 8 words, so 32 bytes, holding 30 bytes of pixels and 2 of
// padding.
int rowStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

void putHeaders(QByteArray& out, const QImage& image, int bitsPerPixel, int paletteEntries) {
    const int stride = rowStride(image.width(), bitsPerPixel);
    // The pixel data starts after the headers and palette: 14+40+2*4 = 62 for two colours, 54 with
    // no palette.
    const auto pixelOffset = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4);
    const auto pixelBytes = static_cast<std::uint32_t>(stride * image.height());
    out.append("BM", 2);
    // File size, then a reserved zero word, then the pixel offset.
    putU32(out, pixelOffset + pixelBytes);
    putU32(out, 0);
    putU32(out, pixelOffset);
    putU32(out, kInfoHeaderSize);
    putU32(out, static_cast<std::uint32_t>(image.width()));
    putU32(out, static_cast<std::uint32_t>(image.height()));  // positive: rows stored bottom-up
    // One plane, then the bit depth.
    putU16(out, 1);
    putU16(out, static_cast<std::uint16_t>(bitsPerPixel));
    putU32(out, 0);  // no compression
    putU32(out, pixelBytes);
    putU32(out, static_cast<std::uint32_t>(kPixelsPerMetre));
    putU32(out, static_cast<std::uint32_t>(kPixelsPerMetre));
    // Number of palette entries used; the following 0 marks every colour as important.
    putU32(out, static_cast<std::uint32_t>(paletteEntries));
    putU32(out, 0);
}

// Palette entries are stored blue, green, red, then a zero byte.
void putPaletteEntry(QByteArray& out, QRgb colour) {
    out.append(static_cast<char>(qBlue(colour)));
    out.append(static_cast<char>(qGreen(colour)));
    out.append(static_cast<char>(qRed(colour)));
    out.append('\0');
}

}  // namespace

QByteArray encodeTwoColourBmp(const QImage& image, QRgb ink, QRgb paper) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    putHeaders(out, rgb, 1, 2);
    putPaletteEntry(out, ink);
    putPaletteEntry(out, paper);
    const int stride = rowStride(rgb.width(), 1);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            // Only the RGB bits are compared, ignoring alpha. Ink pixels keep bit 0, palette entry
            // 0; all others set bit 1, with the leftmost pixel in the high bit of each byte.
            const bool isInk = (rgb.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF);
            if (!isInk) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

QByteArray encodeFullColourBmp(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    putHeaders(out, rgb, 24, 0);
    const int stride = rowStride(rgb.width(), 24);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // Stored blue, green, red; the padding bytes at the end of the row stay zero.
            row[3 * x] = static_cast<char>(qBlue(p));
            row[3 * x + 1] = static_cast<char>(qGreen(p));
            row[3 * x + 2] = static_cast<char>(qRed(p));
        }
        out.append(row);
    }
    return out;
}

}  // namespace artgen

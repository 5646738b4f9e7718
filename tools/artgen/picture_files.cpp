/*
 * Turns pictures and sample buffers into file bytes entirely in memory. Pictures go through Qt's
 * image writers into a QBuffer. Sound goes through libsndfile's virtual I/O, whose callbacks read
 * and write a MemoryFile. BMPs are stamped with a fixed resolution, and the 1-bit BMP has its row
 * padding zeroed after encoding so equal pictures give equal bytes. Encoder and WAV failures are
 * thrown as std::runtime_error.
 */
#include "picture_files.h"

#include <QBuffer>
#include <sndfile.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

constexpr int kDotsPerMetre = 3780;  // 96 dpi, as the device's files say

QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // save reports a missing format or a failed write only by returning false; this turns that
    // into an exception naming the format.
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("the ") + format + " encoder is not available");
    return bytes;
}

// libsndfile writes through these into a byte array.
struct MemoryFile {
    // position may lie past the end of bytes after a seek; a later write grows bytes to reach it.
    QByteArray bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<MemoryFile*>(user)->bytes.size(); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // SEEK_SET, or any other whence value, counts from 0. The new position is returned.
    const sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
    file->position = base + offset;
    return file->position;
}

sf_count_t memoryRead(void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // A read starting at or past the end copies 0 bytes rather than a negative count.
    const sf_count_t available = std::max<sf_count_t>(0, file->bytes.size() - file->position);
    const sf_count_t n = std::min(count, available);
    std::memcpy(ptr, file->bytes.constData() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t end = file->position + count;
    // bytes grows only when a write runs past its end, so a write after a backward seek overwrites
    // in place and a write at the end appends.
    if (end > file->bytes.size()) file->bytes.resize(static_cast<qsizetype>(end));
    std::memcpy(file->bytes.data() + file->position, ptr, static_cast<size_t>(count));
    file->position = end;
    return count;
}

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// Bitmaps carry the device's resolution rather than the image library's default.
QImage withDeviceResolution(QImage image) {
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    return image;
}

std::uint32_t readU32(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    // Little-endian: the byte at at + 3 is shifted in first, so the bytes 3E 00 00 00 give 62.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The image library leaves the padding after each row of a 1-bit bitmap
// unset; zeroed here so that the same picture always gives the same file.
void clearRowPadding(QByteArray& bmp, int width, int height) {
    // Each 1-bit row uses ceil(width / 8) bytes and is padded to a multiple of 4. Width 13 gives 2
    // used bytes and a stride of 4, so bytes 2 and 3 of every row are zeroed.
    const int used = (width + 7) / 8;
    const int stride = ((width + 31) / 32) * 4;
    // Offset 10 of the BMP file header holds where the pixel array starts.
    const auto pixels = static_cast<int>(readU32(bmp, 10));
    for (int row = 0; row < height; ++row)
        for (int i = used; i < stride; ++i) bmp[pixels + row * stride + i] = '\0';
}

}  // namespace

QByteArray encodeTwoColourBmp(const QImage& image, QRgb ink, QRgb paper) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mono = withDeviceResolution(QImage(rgb.size(), QImage::Format_Mono));
    // Index 0 is ink and 1 is paper. The fill starts every pixel at 0 before the loop sets each
    // one.
    mono.setColorTable({ink, paper});
    mono.fill(0u);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            mono.setPixel(x, y, (rgb.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF) ? 0u : 1u);
    QByteArray bmp = encode(mono, "BMP");
    clearRowPadding(bmp, mono.width(), mono.height());
    return bmp;
}

QByteArray encodeFullColourBmp(const QImage& image) {
    return encode(withDeviceResolution(image.convertToFormat(QImage::Format_RGB32)), "BMP");
}

QByteArray encodeJpeg(const QImage& image, int quality) {
    // JPEG keeps no alpha, so the picture is flattened to RGB32 first; unlike the BMPs, it is not
    // given the device's resolution.
    return encode(image.convertToFormat(QImage::Format_RGB32), "JPG", quality);
}

QByteArray encodePng(const QImage& image) { return encode(image, "PNG"); }

QByteArray encodeMonoPcm16Wav(const std::vector<std::int16_t>& samples, int sampleRate) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    // With no handle, sf_strerror(nullptr) gives the error of the failed open.
    if (sound == nullptr) throw std::runtime_error(std::string("cannot make a WAV file: ") + sf_strerror(nullptr));
    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_write_short(sound, samples.data(), frames);
    // The error text is taken before sf_close, after which the handle must not be used.
    const std::string error = sf_strerror(sound);
    sf_close(sound);
    if (written != frames) throw std::runtime_error("cannot write the WAV samples: " + error);
    // bytes is taken after sf_close, so anything libsndfile writes while closing is included.
    return file.bytes;
}

}  // namespace artgen

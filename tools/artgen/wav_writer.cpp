/*
 * Builds a whole WAV file in memory: a 44-byte RIFF header for one-channel 16-bit PCM, then the
 * samples. The two helpers write every multi-byte field low byte first.
 */
#include "wav_writer.h"

namespace artgen {
namespace {

void putU16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void putU32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

QByteArray encodeMonoPcm16Wav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    // Two bytes per sample: 1000 samples give 2000 data bytes and a RIFF size of 2036, the file
    // length minus the 8 bytes of tag and size.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    QByteArray out;
    out.append("RIFF", 4);
    putU32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, kChannels);
    putU32(out, static_cast<std::uint32_t>(sampleRate));
    putU32(out, static_cast<std::uint32_t>(sampleRate) * kBlockAlign);
    putU16(out, kBlockAlign);
    putU16(out, kBits);
    out.append("data", 4);
    putU32(out, dataBytes);
    // The cast keeps the two's-complement bits, so −1 is written as FF FF.
    for (std::int16_t s : samples) putU16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace artgen

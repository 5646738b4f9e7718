// Mono 16-bit PCM WAV files: a RIFF header and the samples, little-endian.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace artgen {

QByteArray encodeMonoPcm16Wav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace artgen

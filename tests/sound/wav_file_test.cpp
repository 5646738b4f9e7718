/*
 * Checks loadWavFile against WAV files made in a temporary folder. Broken ones are built with
 * libsndfile, cut with resize_file or laid out byte by byte, and each must be refused with an
 * error naming the quoted file and every expected reason. Readable ones in several encodings must
 * come back as 16-bit samples at their own rate. Stereo is expected to be averaged down to one
 * channel, and 16-bit samples must come back unchanged.
 */
#include "desktop/sound/wav_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;
using soundtest::TempDir;
using ::testing::HasSubstr;

// Appends value as two bytes, low byte first, as RIFF's little-endian fields need: 0x1234 gives
// 0x34 and then 0x12.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Four bytes, little-endian, written as two 16-bit halves with the low half first.
void put32(std::string& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A WAV file laid out by hand, to describe encodings no writer produces.
std::string wavBytes(unsigned formatTag, const std::string& fmtExtra, const std::string& data) {
    // The fixed 16-byte fmt fields: mono 16-bit at 22050 Hz, with 2-byte blocks and a matching
    // 44100 bytes per second.
    std::string fmt;
    put16(fmt, formatTag);
    put16(fmt, 1);      // channels
    put32(fmt, 22050);  // sample rate
    put32(fmt, 44100);  // bytes per second
    put16(fmt, 2);      // block align
    put16(fmt, 16);     // bits per sample
    // Any extra format bytes follow, and the fmt chunk size below counts them.
    fmt += fmtExtra;
    std::string body = "WAVEfmt ";
    put32(body, static_cast<unsigned>(fmt.size()));
    body += fmt + "data";
    put32(body, static_cast<unsigned>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts everything after its own field: with 2 extra bytes and 2000 data bytes,
    // fmt is 18 bytes and the body is 4+4+4+18+4+4+2000 = 2038.
    put32(file, static_cast<unsigned>(body.size()));
    return file + body;
}

// One second of tone at 22050 Hz: 44100 bytes of sound data.
fs::path writeGoodWav(const fs::path& file) {
    // One second at 22050 Hz is 22050 16-bit samples, or 44100 data bytes; the cut cases below
    // take the header to be 44 bytes.
    soundtest::writeToneWav(file, 22050, {{440, 1.0}}, 8000);
    return file;
}

std::string quoted(const fs::path& path) { return '"' + path.string() + '"'; }

struct BrokenFileCase {
    const char* name;
    // Lays out the case under the folder and returns the file to load.
    std::function<fs::path(const fs::path&)> make;
    std::vector<std::string> reason;  // fragments the error must hold
};

class BrokenWavFile : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenWavFile, IsRefusedWithATextNamingTheFileAndTheReason) {
    TempDir dir;
    // Each case builds its own layout in a fresh folder.
    const fs::path file = GetParam().make(dir.path());

    const WavLoadResult result = loadWavFile(file);

    EXPECT_FALSE(result.sound.has_value());
    // Whatever the reason, the error must name the file in quotes.
    EXPECT_THAT(result.error, HasSubstr(quoted(file)));
    for (const std::string& fragment : GetParam().reason) {
        EXPECT_THAT(result.error, HasSubstr(fragment));
    }
}

// 2000 zero bytes: 1000 silent 16-bit samples for the hand-made files.
const std::string kSilence(2000, '\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWavFile,
    ::testing::Values(
        BrokenFileCase{"MissingFolder",
                       [](const fs::path& dir) { return dir / "SOUND" / "START.WAV"; },
                       {"the folder \"", "/SOUND\" does not exist"}},
        BrokenFileCase{"MissingFile",
                       [](const fs::path& dir) {
                           // The folder exists this time, so the error must be about the file
                           // itself.
                           fs::create_directory(dir / "SOUND");
                           return dir / "SOUND" / "START.WAV";
                       },
                       {"the file does not exist"}},
        BrokenFileCase{"FolderInsteadOfFile",
                       [](const fs::path& dir) {
                           fs::create_directory(dir / "START.WAV");
                           return dir / "START.WAV";
                       },
                       {"it is a folder, not a file"}},
        // A pipe would block a reader that tried it: refused before opening.
        BrokenFileCase{"Pipe",
                       [](const fs::path& dir) {
                           mkfifo((dir / "START.WAV").c_str(), 0600);
                           return dir / "START.WAV";
                       },
                       {"it is not a regular file"}},
        // A good file's header with a huge file behind it: refused by its size
        // before anything is read (a sparse file, so it takes no disk).
        BrokenFileCase{"FarTooLarge",
                       [](const fs::path& dir) {
                           const fs::path file = writeGoodWav(dir / "START.WAV");
                           // 64 MiB, twice the limit named in the expected message.
                           fs::resize_file(file, 64u * 1024 * 1024);
                           return file;
                       },
                       {"the file is larger than 32 MiB"}},
        BrokenFileCase{"TextFile",
                       [](const fs::path& dir) {
                           soundtest::writeBytes(dir / "START.WAV", "These are notes, not a recording.\n");
                           return dir / "START.WAV";
                       },
                       {"it is not a sound file"}},
        BrokenFileCase{"EmptyFile",
                       [](const fs::path& dir) {
                           // An empty file gets the same answer as a text file.
                           soundtest::writeBytes(dir / "START.WAV", "");
                           return dir / "START.WAV";
                       },
                       {"it is not a sound file"}},
        BrokenFileCase{"UnknownFormatTag",
                       [](const fs::path& dir) {
                           // The two zero bytes declare an extension of zero length after the 16
                           // fixed fields.
                           soundtest::writeBytes(dir / "START.WAV", wavBytes(0x1234, std::string(2, '\0'), kSilence));
                           return dir / "START.WAV";
                       },
                       {"its sound encoding is not supported"}},
        BrokenFileCase{"ExtensibleWithUnknownSubformat",
                       [](const fs::path& dir) {
                           std::string extra;
                           // The 22-byte extension is 2 bytes of valid bits, 4 of channel mask and
                           // a 16-byte subformat, filled here with 16 characters that match no
                           // known subformat.
                           put16(extra, 22);  // extension size
                           put16(extra, 16);  // valid bits
                           put32(extra, 4);   // channel mask
                           extra += "ZELVORA-SUBTYPE!";
                           soundtest::writeBytes(dir / "START.WAV", wavBytes(0xFFFE, extra, kSilence));
                           return dir / "START.WAV";
                       },
                       {"its sound encoding is not supported"}},
        BrokenFileCase{"DataCutShort",
                       [](const fs::path& dir) {
                           const fs::path file = writeGoodWav(dir / "START.WAV");
                           // The 44-byte header stays, with 20000 of the 44100 data bytes; these
                           // are the numbers the message must quote.
                           fs::resize_file(file, 44 + 20000);
                           return file;
                       },
                       {"the file is truncated", "announces 44100 bytes", "only 20000 are there"}},
        BrokenFileCase{"HeaderWithoutData",
                       [](const fs::path& dir) {
                           const fs::path file = writeGoodWav(dir / "START.WAV");
                           // Only the header is left, so 0 data bytes are there.
                           fs::resize_file(file, 44);
                           return file;
                       },
                       {"the file is truncated", "only 0 are there"}},
        BrokenFileCase{"FarTooLong",
                       [](const fs::path& dir) {
                           // 61 seconds of zeros at 8000 Hz, 488000 samples, one second over the
                           // limit.
                           soundtest::writeWav16(dir / "START.WAV", 8000, std::vector<std::int16_t>(61 * 8000));
                           return dir / "START.WAV";
                       },
                       {"the sound is longer than 60 seconds"}},
        BrokenFileCase{"TooManyChannels",
                       [](const fs::path& dir) {
                           // 90 zero values in 9 channels make 10 frames; only the channel count
                           // is at fault.
                           soundtest::writeWav(dir / "START.WAV", 22050, 9, SF_FORMAT_PCM_16, std::vector<double>(90));
                           return dir / "START.WAV";
                       },
                       {"it has 9 sound channels; 1 to 8 are supported"}},
        BrokenFileCase{"SampleRateOutOfRange",
                       [](const fs::path& dir) {
                           // 200000 Hz, with a valid channel count and encoding.
                           soundtest::writeWav(dir / "START.WAV", 200000, 1, SF_FORMAT_PCM_16, std::vector<double>(90));
                           return dir / "START.WAV";
                       },
                       {"its sample rate of 200000 Hz is not supported"}},
        BrokenFileCase{"PathLongerThanTheSystemTakes",
                       [](const fs::path& dir) {
                           fs::path file = dir;
                           // Twenty 250-character parts make a path of over 5000 characters; the
                           // folders are never created.
                           for (int i = 0; i < 20; ++i) file /= std::string(250, 'd');
                           return file / "START.WAV";
                       },
                       {"its path is too long"}},
        BrokenFileCase{"CutInsideTheHeader",
                       [](const fs::path& dir) {
                           const fs::path file = writeGoodWav(dir / "START.WAV");
                           // 30 bytes stop inside the 44-byte header.
                           fs::resize_file(file, 30);
                           return file;
                       },
                       {"the file is damaged"}}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& param) { return std::string(param.param.name); });

// A sine of amplitude 0.6 with a period of 37 samples, kept inside -1 to 1 so that no encoding
// clips it.
std::vector<double> testSignal(std::size_t frames) {
    std::vector<double> values(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        values[i] = 0.6 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 37.0);
    }
    return values;
}

struct EncodingCase {
    const char* name;
    int subtype;
    int tolerance;  // in 16-bit steps: the encoding's own rounding (8-bit steps are 256)
};

class ReadableWavFile : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ReadableWavFile, IsReadAsSixteenBitSamplesAtItsOwnRate) {
    TempDir dir;
    const std::vector<double> values = testSignal(1000);
    // 1000 mono frames at 11025 Hz in the case's encoding.
    soundtest::writeWav(dir.path() / "CUE.WAV", 11025, 1, GetParam().subtype, values);

    const WavLoadResult result = loadWavFile(dir.path() / "CUE.WAV");

    ASSERT_TRUE(result.sound.has_value()) << result.error;
    EXPECT_EQ(result.sound->sampleRate, 11025);
    ASSERT_EQ(result.sound->samples.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each sample must be the written value scaled by 32767, within the encoding's tolerance:
        // 0.6 reads near 19660.
        ASSERT_NEAR(result.sound->samples[i], values[i] * 32767.0, GetParam().tolerance) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadableWavFile,
    ::testing::Values(EncodingCase{"Pcm16", SF_FORMAT_PCM_16, 1}, EncodingCase{"PcmU8", SF_FORMAT_PCM_U8, 400},
                      EncodingCase{"Pcm24", SF_FORMAT_PCM_24, 2}, EncodingCase{"Float", SF_FORMAT_FLOAT, 2},
                      EncodingCase{"Double", SF_FORMAT_DOUBLE, 2}),
    [](const ::testing::TestParamInfo<EncodingCase>& param) { return std::string(param.param.name); });

TEST(WavFile, ALongPathThatTheSystemTakesIsRead) {
    TempDir dir;
    fs::path folder = dir.path();
    for (int i = 0; i < 5; ++i) folder /= std::string(200, 'f');  // about 1,040 characters
    fs::create_directories(folder);
    // The file is written at a short path, then moved into the deep folder.
    fs::rename(writeGoodWav(dir.path() / "START.WAV"), folder / "START.WAV");

    const WavLoadResult result = loadWavFile(folder / "START.WAV");

    ASSERT_TRUE(result.sound.has_value()) << result.error;
    // One second at 22050 Hz: 22050 samples.
    EXPECT_EQ(result.sound->samples.size(), 22050u);
}

TEST(WavFile, SixteenBitSamplesComeBackExactly) {
    TempDir dir;
    // Both 16-bit extremes and a few ordinary values, all of which must survive unchanged.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 12345, -2222};
    soundtest::writeWav16(dir.path() / "CUE.WAV", 8000, samples);

    const WavLoadResult result = loadWavFile(dir.path() / "CUE.WAV");

    ASSERT_TRUE(result.sound.has_value()) << result.error;
    EXPECT_EQ(result.sound->samples, samples);
}

TEST(WavFile, StereoIsMixedDownToTheAverageOfItsChannels) {
    TempDir dir;
    // Left, right pairs in 16-bit steps of 1/32768.
    const std::vector<double> interleaved{1000 / 32768.0, 3000 / 32768.0, -4000 / 32768.0, 0.0, 0.5, 0.5};
    soundtest::writeWav(dir.path() / "CUE.WAV", 22050, 2, SF_FORMAT_PCM_16, interleaved);

    const WavLoadResult result = loadWavFile(dir.path() / "CUE.WAV");

    ASSERT_TRUE(result.sound.has_value()) << result.error;
    ASSERT_EQ(result.sound->samples.size(), 3u);
    // Each pair is averaged: (1000+3000)/2 = 2000, (-4000+0)/2 = -2000, and (0.5+0.5)/2 = 0.5,
    // which is 16384 steps.
    EXPECT_NEAR(result.sound->samples[0], 2000, 1);
    EXPECT_NEAR(result.sound->samples[1], -2000, 1);
    EXPECT_NEAR(result.sound->samples[2], 16384, 1);
}

}  // namespace
}  // namespace zelvora::desktop

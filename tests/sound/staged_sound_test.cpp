// The program's sound in its two stages, with the modules the build made:
// cues are opened against the check module before the windows appear, and
// the audio output is loaded afterwards. The suites run under the same CTest
// set-ups as the output's own (qt_sound_output_test.cpp): NoSoundDevice with
// no server, RealAudio* under run_with_private_pulse.sh.
#include "desktop/sound/staged_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "monitor_recorder.h"
#include "signal_analysis.h"
#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using soundtest::pumpEvents;
using soundtest::TempDir;
using ::testing::HasSubstr;

constexpr const char* kStartPath = ".\\SOUND\\START.WAV";
constexpr const char* kBarPath = ".\\SOUND\\BAR.WAV";
// Tone amplitude in 16-bit sample units, about a third of full scale; the thresholds for a heard
// tone below are fractions of it.
constexpr double kAmplitude = 10000;

// Two cues that differ in rate and frequency, so a recording can tell which one sounds: 500 Hz at
// 22050 Hz for START, 2900 Hz at 44100 Hz for BAR, two seconds each.
void writeCues(const fs::path& dir) {
    fs::create_directories(dir / "SOUND");
    soundtest::writeToneWav(dir / "SOUND" / "START.WAV", 22050, {{500, 2.0}}, kAmplitude);
    soundtest::writeToneWav(dir / "SOUND" / "BAR.WAV", 44100, {{2900, 2.0}}, kAmplitude);
}

// The check module comes from ZELVORA_SOUND_CHECK_MODULE, both for the background load and as its
// path; outputModule defaults to the built output module and can name another.
std::unique_ptr<StagedSound> stagedSound(const fs::path& dir, const fs::path& outputModule = ZELVORA_SOUND_MODULE) {
    // Loaded on a thread as the program does, checking the server there.
    return std::make_unique<StagedSound>(loadSoundCheckInBackground(ZELVORA_SOUND_CHECK_MODULE),
                                         ZELVORA_SOUND_CHECK_MODULE, outputModule, std::vector<fs::path>{dir});
}

// Runs the event loop until the output has arrived, at most a few seconds.
bool outputArrives(const StagedSound& sound) {
    // 100 rounds of 50 ms bound the wait to about five seconds.
    for (int i = 0; i < 100 && sound.output() == nullptr; ++i) pumpEvents(50ms);
    return sound.output() != nullptr;
}

TEST(NoSoundDevice, EveryOpenSaysSoBeforeTheWindowsAndNoOutputIsLoaded) {
    // The test only applies when the environment has no sound server, which this variable
    // declares.
    if (std::getenv("ZELVORA_EXPECT_NO_SOUND_SERVER") == nullptr) {
        GTEST_SKIP() << "needs PULSE_SERVER naming a missing server and ZELVORA_EXPECT_NO_SOUND_SERVER (set by CTest)";
    }
    TempDir dir;
    writeCues(dir.path());
    const auto sound = stagedSound(dir.path());

    const auto error = sound->open(Cue::Start, kStartPath);

    ASSERT_TRUE(error.has_value());
    // The file is named in quotes, followed by a colon and the reason.
    EXPECT_THAT(*error, HasSubstr('"' + (dir.path() / "SOUND" / "START.WAV").string() + "\": "));
    EXPECT_THAT(*error, HasSubstr("No sound device: the sound server cannot be reached ("));
    sound->openStream();
    // Events are pumped so that a load started by openStream would have had time to finish.
    pumpEvents(200ms);
    EXPECT_EQ(sound->output(), nullptr) << "with no cue that can sound, the output is never loaded";
    // Play, stop and rewind on a cue whose open failed must not crash.
    sound->play(Cue::Start);
    sound->stop(Cue::Start);
    sound->rewind(Cue::Start);
}

class RealAudioStaged : public ::testing::Test {
protected:
    void SetUp() override {
        // Set only under the private server script; without it the fixture skips before writing
        // any cue.
        if (std::getenv("ZELVORA_NULL_SINK") == nullptr) {
            GTEST_SKIP() << "needs the private sound server of run_with_private_pulse.sh (set up by CTest)";
        }
        writeCues(dir_.path());
    }

    TempDir dir_;
};

struct ArrivalCase {
    const char* name;
    bool streamOpenedFirst;  // as the program does once its windows are up
};

class RealAudioStagedArrival : public RealAudioStaged, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(RealAudioStagedArrival, CuesOpenWithoutTheOutputAndSoundOnceItIsThere) {
    const auto sound = stagedSound(dir_.path());
    ASSERT_FALSE(sound->open(Cue::Start, kStartPath).has_value());
    ASSERT_FALSE(sound->open(Cue::Bar, kBarPath).has_value());
    EXPECT_EQ(sound->output(), nullptr) << "opening loads no output";
    // Recording starts before any play, at 44100 Hz, the rate later given to toneAmplitude.
    soundtest::MonitorRecorder recorder(44100);
    ASSERT_FALSE(recorder.start().has_value());

    // In one case the stream is opened and the output awaited first; in the other, the first play
    // happens before any output exists.
    if (GetParam().streamOpenedFirst) {
        sound->openStream();
        ASSERT_TRUE(outputArrives(*sound));
    }
    sound->play(Cue::Bar);  // without the output yet, the play waits for it
    // Right after the play, the output is already set in both cases.
    ASSERT_NE(sound->output(), nullptr);
    // A short pause lets the cue start before the 300 ms recording.
    pumpEvents(150ms);
    const std::vector<std::int16_t> heard = recorder.recordFor(300ms);

    // Only the second half of the recording is measured, leaving out its start.
    const auto slice = std::span(heard).subspan(heard.size() / 2);
    // BAR must read above 5000 at 2900 Hz, and START below 500 at 500 Hz.
    EXPECT_GT(soundtest::toneAmplitude(slice, 2900, recorder.rate()), kAmplitude / 2);
    EXPECT_LT(soundtest::toneAmplitude(slice, 500, recorder.rate()), kAmplitude / 20) << "only the cue played sounds";
}

INSTANTIATE_TEST_SUITE_P(Arrival, RealAudioStagedArrival,
                         ::testing::Values(ArrivalCase{"LoadedAfterTheWindows", true},
                                           ArrivalCase{"FirstPlayBeforeItArrived", false}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(RealAudioStaged, AFileThatIsNoSoundFailsItsOwnOpenAtOnce) {
    const fs::path bar = dir_.path() / "SOUND" / "BAR.WAV";
    // Only BAR is overwritten; START stays a good tone, so its open must still succeed.
    soundtest::writeBytes(bar, "not a sound");
    const auto sound = stagedSound(dir_.path());

    EXPECT_FALSE(sound->open(Cue::Start, kStartPath).has_value());
    const auto error = sound->open(Cue::Bar, kBarPath);

    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr(bar.string()));
}

TEST_F(RealAudioStaged, AnOutputModuleThatCannotBeLoadedLeavesTheCuesSilentAndSaysSo) {
    const fs::path missing = dir_.path() / "no-such-module.so";
    const auto sound = stagedSound(dir_.path(), missing);
    ASSERT_FALSE(sound->open(Cue::Start, kStartPath).has_value()) << "the check alone decides the open";

    ::testing::internal::CaptureStderr();
    sound->openStream();
    const bool arrived = outputArrives(*sound);
    sound->play(Cue::Start);
    const std::string said = ::testing::internal::GetCapturedStderr();

    // The output still arrives though its module could not be loaded, and the failure is told on
    // stderr instead.
    EXPECT_TRUE(arrived);
    EXPECT_THAT(said, HasSubstr("the sound module \"" + missing.string() + "\" cannot be loaded"));
    EXPECT_THAT(said, HasSubstr("The program goes on without this sound."));
}

}  // namespace
}  // namespace zelvora::desktop

// The desktop sound output against real sound systems. The suites run in
// separate processes, set up by CTest:
//  - NoSoundDevice: PulseAudio only, with PULSE_SERVER naming a server that
//    does not exist;
//  - AlsaOnly: SDL's ALSA output, its default device ALSA's null device;
//  - RealAudio: under run_with_private_pulse.sh, recording the null output;
//  - OutputLoss: after RealAudio on the same server, which it kills half-way
//    and then starts again.
#include "desktop/sdl/sdl_sound_output.h"

#include <dlfcn.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "desktop/sdl/sdl_module_loader.h"
#include "desktop/sdl/program_sound.h"
#include "monitor_recorder.h"
#include "signal_analysis.h"
#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using soundtest::MonitorRecorder;
using soundtest::pumpEvents;
using soundtest::TempDir;
using soundtest::toneAmplitude;
using soundtest::ToneSegment;
using ::testing::HasSubstr;

constexpr const char* kStartPath = ".\\SOUND\\START.WAV";

constexpr double kAmplitude = 10000;
constexpr double kHeard = kAmplitude / 2;  // a tone at least this strong sounds
constexpr double kQuiet = 100;             // a recording this faint is silence

// The tone's strength in the strongest 50 ms stretch of what was heard: a
// gap in the sound (a buffer filled late on a busy machine) lowers a measure
// over the whole window, but not this one.
double peakToneLevel(std::span<const std::int16_t> heard, double frequency, int rate) {
    const auto slice = static_cast<std::size_t>(rate / 20);
    double peak = 0;
    for (std::size_t from = 0; from + slice <= heard.size(); from += slice / 2) {
        peak = std::max(peak, toneAmplitude(heard.subspan(from, slice), frequency, rate));
    }
    return peak;
}

struct CueFiles {
    std::vector<ToneSegment> start{{500, 2.0}};
    std::vector<ToneSegment> danger{{1300, 2.0}};
    std::vector<ToneSegment> miss{{2100, 2.0}};
    std::vector<ToneSegment> bar{{2900, 2.0}};
};

// Files at several rates, so each one passes through the conversion to the mix rate.
void writeCueFiles(const fs::path& dir, const CueFiles& cues) {
    fs::create_directories(dir / "SOUND");
    soundtest::writeToneWav(dir / "SOUND" / "START.WAV", 22050, cues.start, kAmplitude);
    soundtest::writeToneWav(dir / "SOUND" / "DANGER.WAV", 11025, cues.danger, kAmplitude);
    soundtest::writeToneWav(dir / "SOUND" / "MISS.WAV", 44100, cues.miss, kAmplitude);
    soundtest::writeToneWav(dir / "SOUND" / "BAR.WAV", 48000, cues.bar, kAmplitude);
}

// The cue files read as the program reads them, handed to the output decoded.
void openAll(SdlSoundOutput& output, const fs::path& dir) {
    const std::pair<Cue, const char*> cues[] = {
        {Cue::Start, "START.WAV"}, {Cue::Danger, "DANGER.WAV"}, {Cue::Miss, "MISS.WAV"}, {Cue::Bar, "BAR.WAV"}};
    for (const auto& [cue, name] : cues) {
        const fs::path file = dir / "SOUND" / name;
        WavLoadResult loaded = loadWavFile(file);
        ASSERT_TRUE(loaded.sound.has_value()) << loaded.error;
        output.load(cue, std::move(*loaded.sound), file);
    }
}

// Start: half a second low, then a high tone; which one sounds tells where it plays from.
CueFiles twoPartStart() {
    CueFiles cues;
    cues.start = {{500, 0.5}, {1500, 1.5}};
    return cues;
}

TEST(NoSoundDevice, NoSoundSystemAtAllIsToldAtTheFirstOpenAndSdlIsNeverLoaded) {
    if (std::getenv("ZELVORA_EXPECT_NO_SOUND_SERVER") == nullptr) {
        GTEST_SKIP() << "needs PULSE_SERVER naming a missing server and ZELVORA_EXPECT_NO_SOUND_SERVER (set by CTest)";
    }
    TempDir dir;
    writeCueFiles(dir.path(), {});
    SdlModuleLoader modules({ZELVORA_SDL_MODULE});
    ProgramSound output({dir.path()}, modules);

    const auto error = output.open(Cue::Start, kStartPath);

    ASSERT_TRUE(error.has_value());
    // The box names the file where it lies, as every other message does, and the reason.
    EXPECT_THAT(*error, HasSubstr('"' + (dir.path() / "SOUND" / "START.WAV").string() + "\": "));
    EXPECT_THAT(*error, HasSubstr("No sound device: the sound system cannot be reached ("));
    // The device never calls the other operations on a player that failed
    // to open; should anything else do so, they do nothing.
    output.start();
    output.play(Cue::Start);
    output.stop(Cue::Start);
    output.rewind(Cue::Start);
    pumpEvents(50ms);
    EXPECT_EQ(dlopen(ZELVORA_SDL_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the SDL module was not loaded for nothing";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio was not started for nothing";
}

// A server's socket that nothing answers on: the quick look finds a sound
// system, SDL then cannot open it. The cues open; the first opening tells
// the same message once, and nothing sounds.
TEST(NoSoundDevice, ASoundSystemThatSeemedThereButCannotBeOpenedIsToldOnceByTheOpening) {
    if (std::getenv("ZELVORA_EXPECT_NO_SOUND_SERVER") == nullptr) {
        GTEST_SKIP() << "needs PULSE_SERVER naming a missing server and ZELVORA_EXPECT_NO_SOUND_SERVER (set by CTest)";
    }
    TempDir dir;
    writeCueFiles(dir.path(), {});
    const fs::path socketPath = dir.path() / "silent-server";
    const int silent = soundtest::bindUnixSocket(socketPath);
    ASSERT_GE(silent, 0);
    setenv("PULSE_SERVER", ("unix:" + socketPath.string()).c_str(), 1);
    SdlSoundOutput output;
    std::vector<std::string> told;
    output.setUnavailableListener([&](const std::string& text) { told.push_back(text); });

    ASSERT_NO_FATAL_FAILURE(openAll(output, dir.path()));
    output.openDevice();
    for (int i = 0; i < 100 && told.empty(); ++i) pumpEvents(50ms);
    output.play(Cue::Start);
    pumpEvents(50ms);

    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], HasSubstr('"' + (dir.path() / "SOUND" / "START.WAV").string() + "\": "));
    EXPECT_THAT(told[0], HasSubstr("No sound device: "));
    EXPECT_FALSE(output.deviceOpen());
    EXPECT_FALSE(output.isSounding(Cue::Start));
    ::close(silent);
}

TEST(AlsaOnly, TheCuesPlayOnTheNullDevice) {
    if (std::getenv("ZELVORA_ALSA_ONLY") == nullptr) {
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=alsa and ZELVORA_ALSA_ONLY (set by CTest)";
    }
    // ALSA reads the user's configuration from HOME: the default device is
    // ALSA's null device, which takes whatever it is given at once.
    TempDir home;
    soundtest::writeBytes(home.path() / ".asoundrc", "pcm.!default {\n  type null\n}\n");
    setenv("HOME", home.path().c_str(), 1);
    TempDir dir;
    writeCueFiles(dir.path(), {});
    SdlSoundOutput output;
    output.setCloseAfter(200ms);

    ASSERT_NO_FATAL_FAILURE(openAll(output, dir.path()));
    output.play(Cue::Start);
    EXPECT_EQ(audioDriverName(), "alsa");
    // The null device takes the two seconds of the cue far sooner: it may
    // have taken them all by the time this looks.
    const bool started = output.isSounding(Cue::Start) || output.position(Cue::Start) > 0;
    for (int i = 0; i < 40 && output.isSounding(Cue::Start); ++i) pumpEvents(50ms);
    const bool playedOut = !output.isSounding(Cue::Start);
    for (int i = 0; i < 40 && output.deviceOpen(); ++i) pumpEvents(50ms);

    EXPECT_TRUE(started);
    EXPECT_TRUE(playedOut) << "the device took the whole cue";
    EXPECT_FALSE(output.deviceOpen()) << "closed once silent";
}

class RealAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("ZELVORA_NULL_SINK") == nullptr) {
            GTEST_SKIP() << "needs the private sound server of run_with_private_pulse.sh (set up by CTest)";
        }
    }

    // Opens the four cues and starts recording the server's output before
    // anything plays (a recording also keeps the null output running at a
    // short latency, as a sound card would). The device is opened as the
    // program does, after the cues, and waited for.
    void openCues(const CueFiles& cues = {}) {
        writeCueFiles(dir_.path(), cues);
        output_ = std::make_unique<SdlSoundOutput>();
        ASSERT_NO_FATAL_FAILURE(openAll(*output_, dir_.path()));
        output_->openDevice();
        ASSERT_TRUE(output_->awaitDevice());
        recorder_ = recorderAt(output_->mixRate());
        ASSERT_NE(recorder_, nullptr);
    }

    // One recording of the server's output serves every test of a suite; it
    // is only started again for another mix rate. Null, with the reason
    // reported, when recording cannot start.
    static MonitorRecorder* recorderAt(int rate) {
        if (!shared_ || shared_->rate() != rate) {
            shared_ = std::make_unique<MonitorRecorder>(rate);
            if (const auto error = shared_->start()) {
                ADD_FAILURE() << *error;
                shared_.reset();
            }
        }
        return shared_.get();
    }
    static void TearDownTestSuite() { shared_.reset(); }

    // What the server plays once an operation has had time to take hold.
    std::vector<std::int16_t> listen(std::chrono::milliseconds settle = 120ms,
                                     std::chrono::milliseconds window = 250ms) {
        pumpEvents(settle);
        return recorder_->recordFor(window);
    }

    double level(const std::vector<std::int16_t>& heard, double frequency) const {
        return peakToneLevel(heard, frequency, recorder_->rate());
    }

    SdlSoundOutput& output() { return *output_; }

    TempDir dir_;
    std::unique_ptr<SdlSoundOutput> output_;
    MonitorRecorder* recorder_ = nullptr;

private:
    static inline std::unique_ptr<MonitorRecorder> shared_;
};

TEST_F(RealAudio, NothingSoundsUntilACueIsPlayed) {
    ASSERT_NO_FATAL_FAILURE(openCues());
    EXPECT_LT(soundtest::rmsLevel(listen()), kQuiet);
}

// The program opens its cues, then the device once its window is up; a cue
// played at once waits for that opening rather than being lost.
TEST_F(RealAudio, ACuePlayedWhileTheDeviceStillOpensIsHeard) {
    writeCueFiles(dir_.path(), {});
    output_ = std::make_unique<SdlSoundOutput>();
    ASSERT_NO_FATAL_FAILURE(openAll(*output_, dir_.path()));
    output().openDevice();

    output().play(Cue::Bar);
    recorder_ = recorderAt(output().mixRate());
    ASSERT_NE(recorder_, nullptr);

    EXPECT_GT(level(listen(), 2900), kHeard);
}

struct SilencingCase {
    const char* name;
    void (SdlSoundOutput::*operation)(Cue);
};

class RealAudioSilencing : public RealAudio, public ::testing::WithParamInterface<SilencingCase> {};

TEST_P(RealAudioSilencing, APlayedCueSoundsAndTheOperationSilencesIt) {
    ASSERT_NO_FATAL_FAILURE(openCues());

    output().play(Cue::Start);
    const auto playing = listen();
    (output().*GetParam().operation)(Cue::Start);
    const auto afterwards = listen(100ms);

    EXPECT_GT(level(playing, 500), kHeard);
    EXPECT_LT(soundtest::rmsLevel(afterwards), kQuiet);
}

INSTANTIATE_TEST_SUITE_P(Operations, RealAudioSilencing,
                         ::testing::Values(SilencingCase{"Stop", &SdlSoundOutput::stop},
                                           SilencingCase{"Rewind", &SdlSoundOutput::rewind}),
                         [](const ::testing::TestParamInfo<SilencingCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(RealAudio, PlayAfterStopGoesOnWhereItStoppedAndAfterRewindFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(openCues(twoPartStart()));

    output().play(Cue::Start);
    pumpEvents(700ms);
    output().stop(Cue::Start);
    const auto stopped = listen(100ms);
    output().play(Cue::Start);
    const auto resumed = listen();
    output().stop(Cue::Start);
    output().rewind(Cue::Start);
    output().play(Cue::Start);
    const auto restarted = listen();

    EXPECT_LT(soundtest::rmsLevel(stopped), kQuiet);
    EXPECT_GT(level(resumed, 1500), kHeard);
    EXPECT_LT(level(resumed, 500), kQuiet);
    EXPECT_GT(level(restarted, 500), kHeard);
    EXPECT_LT(level(restarted, 1500), kQuiet);
}

TEST_F(RealAudio, MutedTheCuesGoOnSilentlyAndUnmutedTheyAreHeardWhereTheyHaveGot) {
    ASSERT_NO_FATAL_FAILURE(openCues(twoPartStart()));

    output().setMuted(true);
    output().play(Cue::Start);
    const auto muted = listen(100ms, 300ms);
    EXPECT_TRUE(output().isSounding(Cue::Start)) << "muting leaves the cue's own state alone";
    pumpEvents(300ms);
    output().setMuted(false);
    const auto unmuted = listen(50ms);

    EXPECT_LT(soundtest::rmsLevel(muted), kQuiet);
    EXPECT_GT(level(unmuted, 1500), kHeard) << "the cue moved on while muted";
    EXPECT_LT(level(unmuted, 500), kQuiet);
}

TEST_F(RealAudio, PlayWhileTheCueSoundsNeitherRestartsItNorAddsASecondVoice) {
    CueFiles cues;
    cues.start = {{500, 0.5}, {1500, 0.5}};
    ASSERT_NO_FATAL_FAILURE(openCues(cues));

    output().play(Cue::Start);
    pumpEvents(650ms);
    output().play(Cue::Start);
    const auto goingOn = listen(50ms, 200ms);
    pumpEvents(200ms);
    const auto afterTheEnd = listen(50ms, 200ms);

    EXPECT_GT(level(goingOn, 1500), kHeard);
    EXPECT_LT(level(goingOn, 1500), 1.5 * kAmplitude);  // one voice, not two
    EXPECT_LT(level(goingOn, 500), kQuiet);
    EXPECT_LT(soundtest::rmsLevel(afterTheEnd), kQuiet);
}

TEST_F(RealAudio, ACueThatPlayedToItsEndPlaysAgainFromItsStart) {
    CueFiles cues;
    cues.miss = {{2100, 0.25}};
    ASSERT_NO_FATAL_FAILURE(openCues(cues));

    output().play(Cue::Miss);
    pumpEvents(500ms);
    const auto ended = listen(0ms);
    const bool soundingAtTheEnd = output().isSounding(Cue::Miss);
    output().play(Cue::Miss);
    const auto again = listen(80ms, 120ms);

    EXPECT_FALSE(soundingAtTheEnd);
    EXPECT_LT(soundtest::rmsLevel(ended), kQuiet);
    EXPECT_GT(level(again, 2100), kHeard);
}

TEST_F(RealAudio, TwoCuesSoundTogetherEachFromItsOwnPosition) {
    ASSERT_NO_FATAL_FAILURE(openCues(twoPartStart()));

    output().play(Cue::Start);
    pumpEvents(700ms);
    output().play(Cue::Danger);
    const auto both = listen();
    output().stop(Cue::Start);
    const auto dangerOnly = listen();

    EXPECT_GT(level(both, 1500), kHeard);
    EXPECT_GT(level(both, 1300), kHeard);
    EXPECT_LT(level(both, 500), kQuiet);
    EXPECT_GT(level(dangerOnly, 1300), kHeard);
    EXPECT_LT(level(dangerOnly, 1500), kQuiet);
}

TEST_F(RealAudio, AllFourCuesMix) {
    ASSERT_NO_FATAL_FAILURE(openCues());

    for (Cue cue : {Cue::Start, Cue::Danger, Cue::Miss, Cue::Bar}) {
        output().play(cue);
    }
    const auto heard = listen();

    for (double frequency : {500.0, 1300.0, 2100.0, 2900.0}) {
        EXPECT_GT(level(heard, frequency), kHeard) << frequency << " Hz";
    }
}

TEST_F(RealAudio, MutingSilencesTheSoundWhileTheCueGoesOn) {
    ASSERT_NO_FATAL_FAILURE(openCues(twoPartStart()));

    output().play(Cue::Start);
    output().setMuted(true);
    const auto muted = listen();
    pumpEvents(300ms);
    const bool soundingWhileMuted = output().isSounding(Cue::Start);
    output().setMuted(false);
    const auto unmuted = listen();

    EXPECT_LT(soundtest::rmsLevel(muted), kQuiet);
    EXPECT_TRUE(soundingWhileMuted);
    EXPECT_GT(level(unmuted, 1500), kHeard) << "heard from where the cue has got to";
    // A cue held back while muted would sound its low half now at full
    // strength; a busy machine may leave a faint tail of it in the window.
    EXPECT_LT(level(unmuted, 500), kHeard / 4) << "the cue went on while muted";
}

TEST_F(RealAudio, ASilentDeviceIsClosedAndTheNextPlayOpensItAgain) {
    ASSERT_NO_FATAL_FAILURE(openCues());
    output().setCloseAfter(300ms);
    output().play(Cue::Bar);
    pumpEvents(100ms);
    output().stop(Cue::Bar);
    pumpEvents(800ms);
    EXPECT_FALSE(output().deviceOpen());

    output().play(Cue::Start);
    const auto playing = listen();

    EXPECT_TRUE(output().deviceOpen());
    EXPECT_GT(level(playing, 500), kHeard);
}

bool serverAnswers() { return std::system("pactl info >/dev/null 2>&1") == 0; }

TEST(OutputLoss, AServerThatGoesAwaySilencesTheSoundOnceToldAndALaterPlayBringsItBack) {
    const char* serverPid = std::getenv("ZELVORA_PULSE_SERVER_PID");
    const char* restart = std::getenv("ZELVORA_PULSE_RESTART");
    if (serverPid == nullptr || restart == nullptr) {
        GTEST_SKIP() << "needs the private sound server of run_with_private_pulse.sh (set up by CTest)";
    }
    TempDir dir;
    CueFiles cues;
    cues.bar = {{2900, 10.0}};
    writeCueFiles(dir.path(), cues);
    SdlSoundOutput output;
    std::vector<std::string> notices;
    output.setLossListener([&](const std::string& notice) { notices.push_back(notice); });
    output.setRetryAfter(200ms);
    ASSERT_NO_FATAL_FAILURE(openAll(output, dir.path()));
    output.play(Cue::Bar);
    pumpEvents(200ms);
    ASSERT_TRUE(output.isSounding(Cue::Bar));

    ASSERT_EQ(kill(static_cast<pid_t>(std::atoi(serverPid)), SIGKILL), 0);
    // The game goes on calling the cues meanwhile; none of them may block.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!output.outputLost() && std::chrono::steady_clock::now() < deadline) {
        output.stop(Cue::Danger);
        output.rewind(Cue::Danger);
        output.play(Cue::Danger);
        pumpEvents(20ms);
    }
    ASSERT_TRUE(output.outputLost());
    EXPECT_FALSE(output.isSounding(Cue::Bar));
    // Plays while no server is there try again now and then, and fail quietly.
    for (int i = 0; i < 20; ++i) {
        output.play(Cue::Start);
        pumpEvents(50ms);
    }
    EXPECT_FALSE(output.isSounding(Cue::Start));
    EXPECT_TRUE(output.isOpen(Cue::Start));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("the sound output went away"));

    ASSERT_EQ(std::system(restart), 0);
    deadline = std::chrono::steady_clock::now() + 10s;
    while (!serverAnswers() && std::chrono::steady_clock::now() < deadline) pumpEvents(100ms);
    MonitorRecorder recorder(output.mixRate());
    ASSERT_FALSE(recorder.start().has_value());
    deadline = std::chrono::steady_clock::now() + 20s;
    while (output.outputLost() && std::chrono::steady_clock::now() < deadline) {
        output.play(Cue::Bar);
        pumpEvents(100ms);
    }
    output.play(Cue::Bar);
    pumpEvents(150ms);
    const auto heard = recorder.recordFor(250ms);

    EXPECT_FALSE(output.outputLost());
    EXPECT_GT(peakToneLevel(heard, 2900, recorder.rate()), kHeard);
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
}  // namespace zelvora::desktop

// The program's sound before and without its SDL module: the cues are read
// at their open, handed to the module once it is loaded, and a module that
// cannot be loaded is told once, naming why. The module here is a recording
// stand-in (recording_sdl_module.cpp), loaded as the program loads its own.
#include "desktop/sdl/program_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;
using soundtest::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The stand-in's record of calls, once it is loaded.
std::vector<std::string>& recordedCalls() {
    void* handle = dlopen(ZELVORA_RECORDING_MODULE, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr) << "the recording module is loaded";
    auto calls = reinterpret_cast<std::vector<std::string>* (*)()>(dlsym(handle, "recorded_sdl_calls"));
    dlclose(handle);
    return *calls();
}

class ProgramSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A sound server elsewhere: the look before the module says "maybe".
        setenv("PULSE_SERVER", "tcp:sound-server.invalid", 1);
        fs::create_directories(dir_.path() / "SOUND");
        soundtest::writeToneWav(dir_.path() / "SOUND" / "START.WAV", 22050, {{500, 0.1}}, 8000);
        soundtest::writeToneWav(dir_.path() / "SOUND" / "MISS.WAV", 11025, {{900, 0.2}}, 8000);
    }
    void TearDown() override { unsetenv("PULSE_SERVER"); }

    TempDir dir_;
};

TEST_F(ProgramSoundTest, CuesOpenedBeforeTheModuleAreHandedToItWithTheMuteAndPlayWaitsForIt) {
    SdlModuleLoader modules({dir_.path() / "missing.so", ZELVORA_RECORDING_MODULE});
    ProgramSound sound({dir_.path()}, modules);
    ASSERT_EQ(sound.open(Cue::Start, ".\\SOUND\\START.WAV"), std::nullopt);
    ASSERT_EQ(sound.open(Cue::Miss, ".\\SOUND\\MISS.WAV"), std::nullopt);
    sound.setMuted(true);
    sound.stop(Cue::Start);  // nothing to reach yet: the module is not asked for

    sound.play(Cue::Start);   // before start(): the module is loaded and waited for
    sound.play(Cue::Danger);  // never opened: not passed on
    sound.rewind(Cue::Miss);
    sound.start();  // already there: nothing more

    EXPECT_EQ(modules.problem(), "");
    EXPECT_THAT(recordedCalls(), ElementsAre("make sound", "muted", "load Start 2205 START.WAV",
                                             "load Miss 2205 MISS.WAV", "open device", "play Start", "rewind Miss"));
    recordedCalls().clear();
}

TEST_F(ProgramSoundTest, ACueOpenedOnceTheModuleIsThereGoesStraightToIt) {
    SdlModuleLoader modules({ZELVORA_RECORDING_MODULE});
    ProgramSound sound({dir_.path()}, modules);
    sound.start();
    ASSERT_EQ(sound.open(Cue::Miss, ".\\SOUND\\MISS.WAV"), std::nullopt);

    EXPECT_THAT(recordedCalls(), ElementsAre("make sound", "unmuted", "open device", "load Miss 2205 MISS.WAV"));
    recordedCalls().clear();
}

// Changes the working directory for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDirectory() { fs::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous_;
};

TEST_F(ProgramSoundTest, DevicePathsAreFoundFromTheWorkingDirectoryWhateverTheirCase) {
    TempDir work;
    fs::create_directories(work.path() / "sound");
    soundtest::writeToneWav(work.path() / "sound" / "start.wav", 22050, {{500, 0.1}}, 8000);
    const WorkingDirectory inDir(work.path());
    SdlModuleLoader modules({ZELVORA_RECORDING_MODULE});
    ProgramSound sound(std::vector<fs::path>(1), modules);  // the one folder: the working directory

    const auto startError = sound.open(Cue::Start, ".\\SOUND\\START.WAV");
    const auto dangerError = sound.open(Cue::Danger, ".\\SOUND\\DANGER.WAV");
    sound.play(Cue::Start);

    EXPECT_FALSE(startError.has_value()) << *startError;
    ASSERT_TRUE(dangerError.has_value());
    EXPECT_THAT(*dangerError, HasSubstr('"' + (work.path() / "sound" / "DANGER.WAV").string() + '"'));
    EXPECT_THAT(*dangerError, HasSubstr("the file does not exist"));
    EXPECT_THAT(recordedCalls(),
                ElementsAre("make sound", "unmuted", "load Start 2205 start.wav", "open device", "play Start"));
    recordedCalls().clear();
}

struct MissingModuleCase {
    const char* what;
    std::string fileContent;  // empty: no file at all
    const char* problem;
    const char* copyOf = nullptr;  // a file to put there instead
};

class MissingModule : public ProgramSoundTest, public ::testing::WithParamInterface<MissingModuleCase> {};

TEST_P(MissingModule, IsToldOnceNamingTheFirstCueAndWhyAndNothingSounds) {
    const fs::path module = dir_.path() / "lib" / "zelvora-sdl.so";
    fs::create_directories(module.parent_path());
    if (GetParam().copyOf != nullptr)
        fs::copy_file(GetParam().copyOf, module);
    else if (!GetParam().fileContent.empty())
        soundtest::writeBytes(module, GetParam().fileContent);
    SdlModuleLoader modules({module});
    ProgramSound sound({dir_.path()}, modules);
    std::vector<std::string> told;
    sound.setUnavailableListener([&](const std::string& text) { told.push_back(text); });
    ASSERT_EQ(sound.open(Cue::Start, ".\\SOUND\\START.WAV"), std::nullopt);

    sound.start();
    ASSERT_EQ(modules.load(), nullptr);
    sound.play(Cue::Start);
    sound.stop(Cue::Start);

    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], HasSubstr('"' + (dir_.path() / "SOUND" / "START.WAV").string() + "\": "));
    EXPECT_THAT(told[0], HasSubstr("No sound device: the program's sound module cannot be loaded ("));
    EXPECT_THAT(told[0], HasSubstr(GetParam().problem));
    // Later opens say the same at once.
    const auto later = sound.open(Cue::Miss, ".\\SOUND\\MISS.WAV");
    ASSERT_TRUE(later.has_value());
    EXPECT_THAT(*later, HasSubstr("sound module cannot be loaded"));
}

INSTANTIATE_TEST_SUITE_P(Modules, MissingModule,
                         ::testing::Values(MissingModuleCase{"None", "", "there is no zelvora-sdl.so in \""},
                                           MissingModuleCase{"Damaged", "not a shared object", "zelvora-sdl.so"},
                                           // A shared object, but not one of this program's.
                                           MissingModuleCase{"Foreign", "",
                                                             "is not this program's version of the module",
                                                             ZELVORA_FOREIGN_LIBRARY}),
                         [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace zelvora::desktop

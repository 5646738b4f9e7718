// The program's side of the sound modules: a module that cannot be used
// leaves the program running without sound, every open saying why.
#include "desktop/sound/sound_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/sound/sound_module_entry.h"
#include "desktop/sound/staged_sound.h"
#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kStartPath = ".\\SOUND\\START.WAV";

struct UnusableModuleCase {
    const char* name;
    const char* fileText;  // written as the module; null: no file at all
    const char* reason;
};

class UnusableSoundModule : public ::testing::TestWithParam<UnusableModuleCase> {};

TEST_P(UnusableSoundModule, EveryOpenFailsNamingTheCueFileAndTheModule) {
    const UnusableModuleCase& c = GetParam();
    soundtest::TempDir dir;
    const fs::path module = dir.path() / "zelvora-sound.so";
    if (c.fileText != nullptr) soundtest::writeBytes(module, c.fileText);

    // The output made from it, and the program's sound with it as its check.
    const std::unique_ptr<DesktopSound> sounds[] = {
        SoundModule::load(module)->makeOutput({dir.path()}),
        std::make_unique<StagedSound>(std::future<std::shared_ptr<SoundCheck>>{}, module, module,
                                      std::vector<fs::path>{dir.path()})};
    for (const std::unique_ptr<DesktopSound>& sound : sounds) {
        sound->chooseNow();
        const auto error = sound->open(Cue::Start, kStartPath);
        sound->openStream();

        ASSERT_TRUE(error.has_value());
        EXPECT_THAT(*error, HasSubstr("Cannot play the sound file \"" + (dir.path() / "SOUND" / "START.WAV").string()));
        EXPECT_THAT(*error, HasSubstr("No sound device: the sound module \"" + module.string() + "\" " + c.reason));
        EXPECT_THAT(*error, Not(HasSubstr("(" + module.string()))) << "the path is named once";
        // The device goes on; nothing it asks of a failed player does harm.
        sound->play(Cue::Start);
        sound->stop(Cue::Start);
        sound->rewind(Cue::Start);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableSoundModule,
                         ::testing::Values(UnusableModuleCase{"Missing", nullptr, "cannot be loaded ("},
                                           UnusableModuleCase{"NotALibrary", "not a library", "cannot be loaded ("}),
                         [](const ::testing::TestParamInfo<UnusableModuleCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(SoundModuleLookup, TheModuleBesideTheProgramComesFirstElseTheInstalledPlace) {
    soundtest::TempDir dir;
    const fs::path program = dir.path() / "bin";
    fs::create_directories(program);
    for (const char* file : {kSoundModuleFile, kSoundCheckModuleFile}) {
        const fs::path installed = findSoundModule(program, file);
        EXPECT_EQ(installed.filename(), file);
        EXPECT_NE(installed.parent_path(), program) << "with no module anywhere, the install's place is named";

        soundtest::writeBytes(program / file, "x");
        EXPECT_EQ(findSoundModule(program, file), program / file);
    }
}

}  // namespace
}  // namespace zelvora::desktop

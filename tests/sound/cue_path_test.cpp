/*
 * Checks how a device-style cue path becomes a real file path under a temporary folder.
 * resolveCuePath matches each part of the path against what exists, ignoring case but preferring
 * the exact spelling. locateCueFile tries several folders in order. Each case writes placeholder
 * files, builds the folders, and compares the result with an expected path relative to the
 * temporary folder, both made lexically normal.
 */
#include "desktop/sound/cue_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound_files.h"

namespace zelvora::desktop {
namespace {

namespace fs = std::filesystem;

// One resolution case. The device path may use backslashes and a leading dot, as the cases show.
struct PathCase {
    const char* name;
    std::vector<std::string> onDisk;  // files under the folder
    std::string devicePath;           // "{dir}" stands for the folder
    std::string base;                 // relative to the folder
    std::string expected;             // relative to the folder
};

class CuePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(CuePath, FindsTheFileTheDeviceMeans) {
    const PathCase& c = GetParam();
    soundtest::TempDir dir;
    for (const std::string& file : c.onDisk) {
        // Parent folders are created first, so nested files such as SOUND/START.WAV can be
        // written.
        fs::create_directories((dir.path() / file).parent_path());
        soundtest::writeBytes(dir.path() / file, "x");
    }
    // The base folder is created even when it holds no files, so cases based in "app" or
    // "elsewhere" must leave it to find the sound.
    fs::create_directories(dir.path() / c.base);
    std::string devicePath = c.devicePath;
    // The five characters of "{dir}" are replaced with the temporary folder's absolute path. This
    // lets the AbsolutePath case ignore its base folder.
    if (const auto at = devicePath.find("{dir}"); at != std::string::npos) {
        devicePath.replace(at, 5, dir.path().string());
    }

    const fs::path resolved = resolveCuePath(devicePath, dir.path() / c.base);

    // Normalizing makes dir/app/../sound/start.wav, from the ParentFolder case, compare equal to
    // dir/sound/start.wav.
    EXPECT_EQ(resolved, (dir.path() / c.expected).lexically_normal());
}

// With no exact match, the first spelling by byte order wins: "Start.wav" comes before "start.WAV"
// because 'S' sorts before 's'. When only the file is absent, the folder's spelling on disk is
// kept and the file name stays as written, giving sound/START.WAV.
INSTANTIATE_TEST_SUITE_P(
    Cases, CuePath,
    ::testing::Values(
        PathCase{"ExactSpelling", {"SOUND/START.WAV"}, ".\\SOUND\\START.WAV", "", "SOUND/START.WAV"},
        PathCase{"LowerCaseOnDisk", {"sound/start.wav"}, ".\\SOUND\\START.WAV", "", "sound/start.wav"},
        PathCase{"MixedCaseOnDisk", {"Sound/Start.Wav"}, ".\\SOUND\\START.WAV", "", "Sound/Start.Wav"},
        PathCase{"ExactSpellingWinsOverOtherCases",
                 {"SOUND/start.wav", "SOUND/START.WAV"},
                 ".\\SOUND\\START.WAV",
                 "",
                 "SOUND/START.WAV"},
        PathCase{"SeveralOtherCasesTakeTheFirstByName",
                 {"SOUND/start.WAV", "SOUND/Start.wav"},
                 ".\\SOUND\\START.WAV",
                 "",
                 "SOUND/Start.wav"},
        PathCase{"MissingFileKeptAsWritten", {"sound/other.wav"}, ".\\SOUND\\START.WAV", "", "sound/START.WAV"},
        PathCase{"MissingFolderKeptAsWritten", {}, ".\\SOUND\\START.WAV", "", "SOUND/START.WAV"},
        PathCase{"ForwardSlashesAndNoDot", {"sound/start.wav"}, "SOUND/START.WAV", "", "sound/start.wav"},
        PathCase{"ParentFolder", {"sound/start.wav"}, "..\\SOUND\\START.WAV", "app", "sound/start.wav"},
        PathCase{"AbsolutePath", {"sound/start.wav"}, "{dir}/SOUND/START.WAV", "elsewhere", "sound/start.wav"}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

struct SearchCase {
    const char* name;
    std::vector<std::string> onDisk;   // files under the folder
    std::vector<std::string> folders;  // searched in this order, relative to the folder
    std::string expected;              // relative to the folder
};

class CueSearch : public ::testing::TestWithParam<SearchCase> {};

// The working directory's files come first, the program's own otherwise; a
// file found nowhere is named where the program's own should be.
TEST_P(CueSearch, TakesTheFirstFolderThatHasTheFile) {
    const SearchCase& c = GetParam();
    soundtest::TempDir dir;
    // Folders are created even when empty, and passed in the case's order, which is the search
    // order.
    std::vector<fs::path> folders;
    for (const std::string& folder : c.folders) {
        fs::create_directories(dir.path() / folder);
        folders.push_back(dir.path() / folder);
    }
    for (const std::string& file : c.onDisk) {
        fs::create_directories((dir.path() / file).parent_path());
        soundtest::writeBytes(dir.path() / file, "x");
    }

    // A folder named START.WAV in work is passed over for the file in data. When no folder has the
    // file, the result is the path as written under the last folder, data/SOUND/START.WAV.
    EXPECT_EQ(locateCueFile(".\\SOUND\\START.WAV", folders), (dir.path() / c.expected).lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CueSearch,
    ::testing::Values(
        SearchCase{"FirstFolderWins",
                   {"work/SOUND/START.WAV", "data/SOUND/START.WAV"},
                   {"work", "data"},
                   "work/SOUND/START.WAV"},
        SearchCase{
            "SecondFolderWhenTheFirstLacksIt", {"data/sound/start.wav"}, {"work", "data"}, "data/sound/start.wav"},
        SearchCase{"AFolderOfThatNameIsNoFile",
                   {"work/SOUND/START.WAV/x", "data/SOUND/START.WAV"},
                   {"work", "data"},
                   "data/SOUND/START.WAV"},
        SearchCase{"NowhereNamesTheLastFolder", {"work/SOUND/OTHER.WAV"}, {"work", "data"}, "data/SOUND/START.WAV"}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zelvora::desktop

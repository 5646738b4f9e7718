// What the program settles before its windows: the command line, where its
// own files are, and how its sound stream is named to the sound server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "desktop/app/command_line.h"
#include "desktop/app/data_location.h"
#include "desktop/app/sound_identity.h"

namespace zelvora::desktop {
namespace {

// One run of readCommandLine. An empty exitStatus, as with no arguments, means no exit is asked
// for; otherwise the program exits with that status.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    std::optional<int> exitStatus;
    const char* outputPart;  // in standard output, or nothing when empty
    const char* errorPart;   // in standard error, or nothing when empty
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, RunsPrintsOrRefuses) {
    const CommandLineCase& c = GetParam();
    // The first element stands for the program's own path, as argv[0] does, so only the elements
    // after it are cases' arguments.
    QStringList arguments{QStringLiteral("/usr/games/zelvora")};
    arguments << c.arguments;

    const CommandLine line = readCommandLine(arguments);

    EXPECT_EQ(line.exitStatus, c.exitStatus);
    if (*c.outputPart)
        EXPECT_TRUE(line.output.contains(QString::fromUtf8(c.outputPart))) << line.output.toStdString();
    else
        EXPECT_TRUE(line.output.isEmpty()) << line.output.toStdString();
    if (*c.errorPart)
        EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.errorPart))) << line.error.toStdString();
    else
        EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
}

// Help and version exit 0 and write only to standard output. Every refusal exits 2 and writes only
// to standard error. The lambda turns each case's name into its test name, so names must stay
// unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(CommandLineCase{"NoArguments", {}, std::nullopt, "", ""},
                      CommandLineCase{"Help", {"--help"}, 0, "Usage: zelvora [options]\n", ""},
                      CommandLineCase{"ShortHelp", {"-h"}, 0, "--version", ""},
                      CommandLineCase{"Version", {"--version"}, 0, "Zelvora Simulator " ZELVORA_VERSION "\n", ""},
                      CommandLineCase{"ShortVersion", {"-v"}, 0, ZELVORA_VERSION, ""},
                      CommandLineCase{
                          "UnknownLongOption", {"--fullscreen"}, 2, "", "zelvora: Unknown option 'fullscreen'"},
                      CommandLineCase{"UnknownShortOption", {"-x"}, 2, "", "Try 'zelvora --help'"},
                      CommandLineCase{"QtsHelpAllIsNotOffered", {"--help-all"}, 2, "", "Unknown option 'help-all'"},
                      CommandLineCase{"ValueForAFlag", {"--version=2"}, 2, "", "zelvora: "},
                      CommandLineCase{"AFileName", {"game.sav"}, 2, "", "unexpected argument 'game.sav'"},
                      CommandLineCase{"AFileNameAfterHelp", {"--help", "x"}, 2, "", "unexpected argument 'x'"},
                      CommandLineCase{"HelpNamesTheReplayOption", {"--help"}, 0, "--replay <FILE>", ""},
                      CommandLineCase{"ReplayWithoutItsFile", {"--replay"}, 2, "", "Missing value after '--replay'"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& param) { return std::string(param.param.name); });

// The replay file name is kept as one argument, space included, and does not cause an exit.
// Without --replay, replayFile stays empty.
TEST(CommandLineReplayTest, TheReplayFileIsTakenAsGiven) {
    const CommandLine line = readCommandLine({"zelvora", "--replay", "my game.scenario"});
    EXPECT_FALSE(line.exitStatus);
    EXPECT_EQ(line.replayFile, QStringLiteral("my game.scenario"));
    EXPECT_FALSE(readCommandLine({"zelvora"}).replayFile);
}

// A tree of folders with the pictures' folder where a case puts it.
class DataFolders {
public:
    // The temporary folder and everything made inside it are removed when the object is destroyed,
    // so each block in the tests below starts from an empty tree.
    DataFolders() { EXPECT_TRUE(root_.isValid()); }
    // cleanPath normalises the joined path, so it compares as a plain string with the folders that
    // findDataLocation returns.
    QString path(const QString& relative) const { return QDir::cleanPath(root_.path() + '/' + relative); }
    // A case's pictures live in assets/face under the given folder; mkpath creates every folder on
    // the way.
    void withPictures(const QString& relative) const { EXPECT_TRUE(QDir().mkpath(path(relative) + "/assets/face")); }

private:
    QTemporaryDir root_;
};

// The folder passed to findDataLocation stands for the program's own folder. The installed data
// folder sits at ZELVORA_DATA_FROM_BINDIR relative to it.
TEST(DataLocationTest, TheProgramsOwnFolderFirstThenTheInstalledFolderBesideIt) {
    const QString installed = QStringLiteral("games/" ZELVORA_DATA_FROM_BINDIR);
    {
        DataFolders tree;  // the build tree, or a copied program folder
        tree.withPictures("games");
        tree.withPictures(installed);
        // With pictures in both folders, the program's own folder wins.
        EXPECT_EQ(findDataLocation(tree.path("games")).folder, tree.path("games"));
    }
    {
        DataFolders tree;  // an installed tree, wherever it was moved
        tree.withPictures(installed);
        const DataLocation data = findDataLocation(tree.path("games"));
        EXPECT_EQ(data.folder, tree.path(installed));
        // Both assets() and readme() are built by appending to folder.
        EXPECT_EQ(data.assets(), tree.path(installed) + "/assets");
        EXPECT_EQ(data.readme(), tree.path(installed) + "/readme.txt");
    }
    {
        DataFolders tree;  // no pictures anywhere: the messages name the installed folder
        ASSERT_TRUE(QDir().mkpath(tree.path("games")));
        EXPECT_EQ(findDataLocation(tree.path("games")).folder, tree.path(installed));
    }
}

TEST(DataLocationTest, SoundsComeFromTheWorkingDirectoryFirstThenTheDataFolder) {
    // The space in the folder name is kept as is. The order of soundFolders is the order in which
    // sounds are searched.
    const DataLocation data{QStringLiteral("/opt/zelvora data")};
    const std::vector<std::filesystem::path> folders = data.soundFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_TRUE(folders[0].empty()) << "the working directory, as it is when the sounds are opened";
    EXPECT_EQ(folders[1], std::filesystem::path("/opt/zelvora data"));
}

TEST(SoundIdentityTest, NamesTheProgramAndKeepsTheUsersOwnOverridesLast) {
    // With no user text, the override gives the app id both as application id and as icon name,
    // and sets the media role to game.
    const QByteArray ours = soundPropertiesOverride({});
    EXPECT_EQ(ours, QByteArray("application.id='" ZELVORA_APP_ID "' application.icon_name='" ZELVORA_APP_ID
                               "' media.role='game'"));
    // Text that is only spaces adds nothing. Any other text is appended after ours with one space,
    // so the user's setting comes last.
    EXPECT_EQ(soundPropertiesOverride("  "), ours);
    EXPECT_EQ(soundPropertiesOverride("media.role=music"), ours + " media.role=music");
}

// What the user typed is echoed with its control characters, and the mark
// of bytes that were no UTF-8 text, escaped: they cannot act on a terminal.
TEST(CommandLineEcho, WhatTheUserTypedIsShownEscaped) {
    const struct {
        QString argument;
        const char* shown;
    } cases[] = {
        {QString::fromUtf8("--zoom=1\x1b[31m\xc2\x9b\t"), "--zoom 1\\x1b[31m\\x9b\\x09: the zoom must be"},
        {QString::fromUtf8("a\xff\x07"), "unexpected argument 'a\\ufffd\\x07'"},
        {QString::fromUtf8("--\x1b]0;title\x07"), "Unknown option '\\x1b]0;title\\x07'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = readCommandLine({QStringLiteral("/usr/games/zelvora"), c.argument});
        // Every one of these arguments is refused with status 2.
        EXPECT_EQ(line.exitStatus, 2);
        EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.shown))) << line.error.toStdString();
        EXPECT_TRUE(line.error.endsWith(QLatin1Char('\n'))) << "its own line ends stay";
    }
}

}  // namespace
}  // namespace zelvora::desktop

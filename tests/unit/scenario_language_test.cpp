// How the scenario runner reports what it cannot understand and what
// does not hold.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace zelvora::scenario {
namespace {

// These cue lengths are shared by every run in this file. A scenario's cuelength line can override
// one, as the Start cue set to 300 ms in the passing-file test shows.
const CueLengths kLengths{1000, 700, 1200, 120};

// Holds both the structured result and the exact text the runner wrote, so a test can check either
// one.
struct Outcome {
    FileResult result;
    std::string output;
};

// Every text runs under the name t.scenario, so each message it reports begins with "t.scenario:".
Outcome run(const std::string& text) {
    std::ostringstream out;
    const FileResult result = runScenarioText("t.scenario", text, kLengths, out);
    return {result, out.str()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The file ran to its end, without a line it could not understand, and made
// this many checks, of which this many failed.
::testing::AssertionResult ranToTheEnd(const Outcome& o, int checks, int failed) {
    // It succeeds only with no error and exact counts. For example, ranToTheEnd(o, 4, 2) needs
    // four checks run with two of them failed. On failure it prints the runner's whole output.
    if (!o.result.error && o.result.checks == checks && o.result.failedChecks == failed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << failed << " of " << checks << " checks failed, got "
                                         << o.result.failedChecks << " of " << o.result.checks
                                         << (o.result.error ? " and an error" : "") << ":\n"
                                         << o.output;
}

TEST(ScenarioLanguageTest, LinesItCannotUnderstandFailTheFileWithTheirLineNumber) {
    struct Case {
        std::string text;
        const char* message;  // expected in the output, after "t.scenario:LINE: error: "
        int line;
    };
    // Range edges are tested on both sides: a counter may hold up to 1000000000000000 in size, and
    // an add that steps one past it fails with the new value. A 70000-byte line goes over the
    // 65536-byte limit.
    const std::vector<Case> cases{
        {"start\nhover Im_Base\n", "unknown command: hover", 2},
        {"# comment\n\nfly\n", "unknown command: fly", 3},
        {"down Puls_Snooze\n", "unknown control: Puls_Snooze", 1},
        {"down Im_Heli1\n", "a segment never receives the mouse: Im_Heli1", 1},
        {"move Im_Man3 1 1 left\n", "a segment never receives the mouse: Im_Man3", 1},
        {"down Im_Base sideways\n", "unknown mouse button: sideways", 1},
        {"move Im_Base 1 1 right\n", "move takes only 'left' as its button", 1},
        {"expect shown Im_Helicopter\n", "unknown control or window: Im_Helicopter", 1},
        {"expect running TimerAlarm\n", "unknown timer: TimerAlarm", 1},
        {"expect Lives 3\n", "unknown variable: Lives", 1},
        {"expect DangerCount[5] 0\n", "unknown variable: DangerCount[5]", 1},
        {"expect sounding Siren\n", "unknown cue: Siren", 1},
        {"expect cues Open:Siren\n", "bad cue operation: Open:Siren", 1},
        {"expect cues Pause:Start\n", "bad cue operation: Pause:Start", 1},
        {"cuelength Horn 100\n", "unknown cue: Horn", 1},
        {"menu PM_9Options\n", "unknown menu item: PM_9Options", 1},
        {"draws 5\n", "window out of range: 5", 1},
        {"draws 0\n", "window out of range: 0", 1},
        {"draws two\n", "not a number for window: two", 1},
        {"key down 256\n", "key code out of range: 256", 1},
        {"key down Enter\n", "not a number for key code: Enter", 1},
        {"wait -5\n", "wait out of range: -5", 1},
        {"wait 10ms\n", "not a number for wait: 10ms", 1},
        {"time 24:00:00\n", "time out of range: 24:00:00", 1},
        {"time 10:60:00\n", "time out of range: 10:60:00", 1},
        {"time ten\n", "bad time: ten", 1},
        {"time 10:00:00.5\n", "bad time: 10:00:00.5 (milliseconds take three digits)", 1},
        {"time 10:00:00.5000\n", "bad time: 10:00:00.5000 (milliseconds take three digits)", 1},
        {"screen 0 600\n", "screen width out of range: 0", 1},
        {"expect readout 1 2 3 x\n", "bad readout digit: x", 1},
        {"expect readout 1 2 3\n", "usage: expect readout A B C D, or expect readout N", 1},
        {"expect readout 10000\n", "readout out of range: 10000", 1},
        {"expect readout -10\n", "readout out of range: -10", 1},
        {"expect readout ten\n", "not a number for readout: ten", 1},
        {"expect quit maybe\n", "usage: expect quit true|false", 1},
        {"start\nscreen 800 600\n", "set-up command after start-up: screen", 2},
        {"wait 10\nnosound\n", "set-up command after start-up: nosound", 2},
        {"expect Mode 0\ntime 10:00:00\n", "set-up command after start-up: time", 2},
        {"start\nstart\n", "set-up command after start-up: start", 2},
        {"expect InGame maybe\n", "usage: expect InGame true|false", 1},
        {"expect Score lots\n", "not a number for Score: lots", 1},
        {"dump everything\n", "dump takes no arguments", 1},
        {"stored HiScore=A 10\n", "bad store name: HiScore=A", 1},
        {"stored Hi\x01Score 10\n", "bad store name: Hi\\x01Score", 1},
        {"start\nend\n", "end without repeat", 2},
        {"repeat 2\nwait 1\n", "repeat without end", 1},
        {"repeat 2 3\nend\n", "usage: repeat N", 1},
        {"repeat many\nend\n", "not a number for repeat: many", 1},
        {"repeat 1000001\nend\n", "repeat out of range: 1000001", 1},
        {"repeat 2\nend now\n", "end takes no arguments", 2},
        {"start\nplay " + std::string(70000, 'x') + "\n", "the line is longer than 65536 bytes", 2},
        {"wait $gap\n", "unknown counter: $gap", 1},
        {"set gap 10\nwait $gaps\n", "unknown counter: $gaps", 2},
        {"set gap 10\nstored HiscoreA $Gap\n", "unknown counter: $Gap", 2},
        {"repeat $times\nend\n", "unknown counter: $times", 1},
        {"add gap 10\n", "unknown counter: gap", 1},
        {"set gap ten\n", "not a number for gap: ten", 1},
        {"set gap 10\nadd gap 1.5\n", "not a number for gap: 1.5", 2},
        {"set gap 1000000000000001\n", "gap out of range: 1000000000000001", 1},
        {"set gap 1000000000000000\nadd gap 1\n", "gap out of range: 1000000000000001", 2},
        {"set gap -1000000000000000\nadd gap -1\n", "gap out of range: -1000000000000001", 2},
        {"set gap\n", "usage: set NAME N", 1},
        {"add gap 1 2\n", "usage: add NAME N", 1},
        {"set 2nd 5\n", "bad counter name: 2nd", 1},
        {"set gap 10\nset $gap 5\n", "bad counter name: $gap", 2},
        {"set gap -5\nwait $gap\n", "wait out of range: -5", 2},
        {"set n 2\nrepeat $n $n\nend\n", "usage: repeat N", 2},
        {"set gap 1\nscreen 800 600\nwait $gap\nset gap 2\nscreen 800 600\n", "set-up command after start-up: screen",
         5},
    };
    // Every case must end in an error, fail the file, print the exact error line and print the
    // FAILED summary.
    for (const auto& c : cases) {
        const Outcome o = run(c.text);
        EXPECT_TRUE(o.result.error) << c.text;
        EXPECT_FALSE(o.result.passed) << c.text;
        // This builds the exact line expected in the output, in the form "t.scenario:LINE: error:
        // MESSAGE".
        const std::string line = "t.scenario:" + std::to_string(c.line) + ": error: " + c.message + "\n";
        EXPECT_TRUE(contains(o.output, line)) << "expected «" << line << "» in:\n" << o.output;
        EXPECT_TRUE(contains(o.output, "t.scenario: FAILED")) << o.output;
    }
}

TEST(ScenarioLanguageTest, AFailedCheckDoesNotStopTheFile) {
    const Outcome o =
        run("start\n"
            "expect Mode 3\n"           // fails
            "expect readout 1 2 3 4\n"  // fails
            "play\n"
            "expect readout 8 8 8 8\n"  // holds: the lines after the failures still ran
            "expect hidden SplashForm\n");
    EXPECT_TRUE(ranToTheEnd(o, 4, 2));
    EXPECT_FALSE(o.result.passed);
    EXPECT_TRUE(contains(o.output, "t.scenario:2: expected Mode 3, got 0\n")) << o.output;
    // Before play the readout shows no digits, and each blank position is printed as an
    // underscore.
    EXPECT_TRUE(contains(o.output, "t.scenario:3: expected readout 1 2 3 4, got _ _ _ _\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario: FAILED (2 of 4 checks)\n")) << o.output;
}

// Each of the four names is counted as its own check. Im_Base and Form1 hold while Im_Heli1 and
// AboutForm fail, so the result is two failed out of four.
TEST(ScenarioLanguageTest, EachNameOfAMultiNameCheckIsOneCheck) {
    const Outcome o = run("expect shown Im_Base Im_Heli1 Form1 AboutForm\n");
    EXPECT_TRUE(ranToTheEnd(o, 4, 2));
    EXPECT_TRUE(contains(o.output, "t.scenario:1: expected Im_Heli1 shown, got hidden\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario:1: expected AboutForm shown, got hidden\n")) << o.output;
}

TEST(ScenarioLanguageTest, FailuresBeforeAnErrorAreStillReported) {
    const Outcome o = run("expect Mode 1\nexpect bogus\n");
    EXPECT_TRUE(o.result.error);
    EXPECT_TRUE(contains(o.output, "t.scenario:1: expected Mode 1, got 0\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario:2: error: ")) << o.output;
}

// It shows that extra spaces and trailing comments are allowed and that the store check finds
// HiscoreB under the name hiscoreb. 23:59:58.500 plus 2001 ms goes past midnight to a readout of 1
// 2 0 0 with Im_TimePM hidden. With Start set to 300 ms, the cue is still sounding after 299 ms
// and silent one millisecond later.
TEST(ScenarioLanguageTest, APassingFileReportsItsChecks) {
    const Outcome o =
        run("# set-up first, then start is implied by the first event\n"
            "time 23:59:58.500\n"
            "screen 800 600\n"
            "stored HiscoreB   250 \n"
            "cuelength Start 300\n"
            "play   # comments end lines\n"
            "expect window 120 80\n"
            "expect HiscoreB 250\n"
            "expect store hiscoreb 250\n"
            "wait 2001\n"
            "expect readout 1 2 0 0\n"
            "expect hidden Im_TimePM\n"
            "down Puls_GameA\n"
            "expect cues Open:Start Open:Danger Open:Miss Open:Bar Stop:Start Stop:Danger Stop:Miss Stop:Bar "
            "Rewind:Start Rewind:Danger Rewind:Miss Rewind:Bar Play:Start\n"
            "wait 299\n"
            "expect sounding Start\n"
            "wait 1\n"
            "expect silent Start\n"
            "expect cues\n"
            "key down F2\n"
            "expect opened .\\readme.txt\n"
            "expect opened\n");
    // There are 11 checks, one for each expect line. A passing file prints only the single "ok"
    // line, with no per-check output.
    EXPECT_TRUE(o.result.passed) << o.output;
    EXPECT_EQ(o.result.checks, 11);
    EXPECT_EQ(o.output, "t.scenario: ok (11 checks)\n");
}

// Each check runs on a device just after start, so each one fails with a message that names both
// the expected and the found value.
TEST(ScenarioLanguageTest, CheckMessagesNameWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* check;
        const char* message;
    };
    const std::vector<Case> cases{
        {"expect running TimerACL", "expected TimerACL running, got stopped"},
        {"expect interval TimerClock 1", "expected interval of TimerClock 1, got 500"},
        {"expect cues Play:Start", "expected cues [Play:Start], got [Open:Start Open:Danger Open:Miss Open:Bar]"},
        {"expect sounding Bar", "expected Bar sounding, got silent"},
        {"expect store HiScoreA 10", "expected store HiScoreA '10', got none"},
        {"expect window 0 0", "expected window 0 0, got -600 -500"},
        {"expect errors 1", "expected errors 1, got 0"},
        {"expect opened .\\readme.txt", "expected opened [.\\readme.txt], got []"},
        {"expect quit true", "expected quit true, got false"},
        {"expect InGame true", "expected InGame true, got false"},
        {"expect readout 7", "expected readout 0 0 0 7, got _ _ _ _"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(std::string("start\n") + c.check + "\n");
        EXPECT_FALSE(o.result.error) << c.check;
        EXPECT_EQ(o.result.failedChecks, 1) << c.check;
        EXPECT_TRUE(contains(o.output, std::string("t.scenario:2: ") + c.message + "\n")) << o.output;
    }
}

// Every case must be refused before its contents are read, and its output must be exactly one
// error line giving the reason.
TEST(ScenarioLanguageTest, OnlyRegularFilesOfBoundedSizeAreReadAndOtherwiseTheReasonIsGiven) {
    // Adding the process id keeps test runs that happen at the same time from sharing a folder.
    const std::string folder = ::testing::TempDir() + "scenario_files_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // A pipe with no writer would block any read, so the runner has to refuse it by its file type.
    const std::string pipe = folder + "/pipe.scenario";  // no writer: reading it would block
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = folder + "/huge.scenario";  // sparse, so it costs no disk
    { std::ofstream(huge) << "start\n"; }
    // 64u << 20 is 64 MiB; one more byte puts the file just over the limit.
    std::filesystem::resize_file(huge, (64u << 20) + 1);
    const std::string link = folder + "/zero.scenario";
    // The link points to a device. The runner follows the link and refuses the device instead of
    // reading zeros from it without end.
    std::filesystem::create_symlink("/dev/zero", link);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder + "/missing.scenario", "the file does not exist"},
        {folder, "it is a folder, not a file"},
        {pipe, "it is not a regular file (a device, a pipe or a socket)"},
        {link, "it is not a regular file (a device, a pipe or a socket)"},
        {huge, "it is larger than 64 MiB"},
        {folder + "/missing/x.scenario", "the file does not exist"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        const FileResult result = runScenarioFile(c.path, kLengths, out);
        EXPECT_TRUE(result.error) << c.path;
        EXPECT_FALSE(result.passed) << c.path;
        EXPECT_EQ(out.str(), c.path + ": error: " + c.reason + "\n");
    }
    std::filesystem::remove_all(folder);
}

// The escape and bell bytes in an unknown command are printed as \x1b and \x07, and the check
// below makes sure no raw escape byte reaches the output.
TEST(ScenarioLanguageTest, ControlCharactersFromTheFileAreShownEscaped) {
    const Outcome o = run("\x1b]0;TITLE\x07\n");
    EXPECT_TRUE(contains(o.output, "t.scenario:1: error: unknown command: \\x1b]0;TITLE\\x07\n")) << o.output;
    // The string literal is split because a hex escape takes all the hex digits that follow, so
    // \x9bb would be read as one escape. The two bytes \xc2\x9b encode a single control character,
    // which the dump shows as \x9b.
    const Outcome c1 =
        run("stored Note a\xc2\x9b"
            "b\ndump\n");
    EXPECT_TRUE(contains(c1.output, "note='a\\x9bb'")) << c1.output;
    EXPECT_FALSE(contains(o.output + c1.output, "\x1b")) << o.output;
    // Bytes that are no UTF-8 text are escaped too; UTF-8 text stays as it is.
    const Outcome bytes = run("w\xc3\xa4rt\xff\xe2\x82\n");
    // \xc3\xa4 is a valid UTF-8 sequence and stays as raw bytes, while \xff and the cut-off
    // \xe2\x82 are escaped byte by byte.
    EXPECT_TRUE(contains(bytes.output, "unknown command: w\xc3\xa4rt\\xff\\xe2\\x82\n")) << bytes.output;
}

TEST(ScenarioLanguageTest, AfterExitNothingReachesTheDevice) {
    // Both the menu item and the Esc key are tested as ways to exit. After either one, timers,
    // cues and presses must leave the device's variables exactly as they were at the exit.
    for (const char* exit : {"menu PM_8Exit", "key down Esc"}) {
        const Outcome o = run(std::string("play\n"
                                          "wait 2000\n"
                                          "down Puls_GameA\n"
                                          "up Puls_GameA\n") +
                              exit +
                              "\n"
                              "expect quit true\n"
                              "wait 60000\n"  // no tick: the game neither spawns nor ends
                              "expect TickCount 1\n"
                              "expect running TimerAvvio\n"
                              "expect sounding Start\n"
                              "down Puls_ACL\n"  // no press reaches the device
                              "key down left\n"
                              "expect HeliPos 5\n"
                              "expect InGame true\n"
                              "expect shown Im_Heli5\n"
                              "dump\n");
        EXPECT_TRUE(o.result.passed) << exit << "\n" << o.output;
        // The dump reports virtual time 2000 + 60000 = 62000 ms, even though the device did
        // nothing during that time.
        EXPECT_TRUE(contains(o.output, " at 62000 ms\n")) << o.output;  // the virtual clock still advanced
    }
}

// Blocks can nest and are run line by line. Three passes of two InGame checks give 6 checks,
// HeliPos 2 gives 7, repeat 0 runs nothing, and the two HeliPos 7 checks give 9, both of which
// fail.
TEST(ScenarioLanguageTest, ARepeatedBlockRunsItsLinesThatManyTimes) {
    const Outcome o =
        run("play\n"
            "wait 2000\n"
            "down Puls_GameA\n"
            "up Puls_GameA\n"
            "repeat 3   # three steps left\n"
            "  key down left\n"
            "  key up left\n"
            "  repeat 2\n"
            "    expect InGame true\n"
            "  end\n"
            "end\n"
            "expect HeliPos 2\n"
            "repeat 0\n"
            "  expect HeliPos 1\n"
            "end\n"
            "repeat 2\n"
            "  expect HeliPos 7\n"
            "end\n");
    EXPECT_TRUE(ranToTheEnd(o, 9, 2));
    // A failure inside a block names the line of the file.
    EXPECT_TRUE(contains(o.output, "t.scenario:17: expected HeliPos 7, got 2\n")) << o.output;
}

// A word that starts with $ is replaced by the counter's value; the first word of a line, a $
// inside a word and any text after # are left as written. In the third case height = 800 - 200 =
// 600, and width then becomes 800 + 600 = 1400.
TEST(ScenarioLanguageTest, ACounterStandsForItsValueInTheLaterWordsOfALine) {
    struct Case {
        const char* text;
        int checks;
    };
    const Case cases[] = {
        // Counters neither start the device nor need it: set-up may follow.
        {"set width 800\nadd width 200\nscreen $width 600\nplay\nexpect window 220 80\n", 1},
        // The text of a set-up command and of a store check, word by word.
        {"set best 120\nstored Note $best   points\nstored HiscoreB $best\nplay\n"
         "expect store Note $best   points\nexpect store Note 120   points\nexpect HiscoreB $best\n",
         3},
        // A counter set from another, and negative steps.
        {"set width 800\nset height $width\nadd height -200\nadd width $height\nscreen $width $height\nplay\n"
         "expect window 420 80\n",
         1},
        // A `$` inside a word, and the comment, are left as written.
        {"set n 5\nstored Note 5$ $n # $unknown\nexpect store Note 5$ 5\n", 1},
        // A readout number is shown with leading zeros.
        {"set best 120\nstored HiscoreA $best\nplay\nwait 2000\ndown Puls_GameA\nexpect readout $best\n"
         "expect readout 0 1 2 0\nup Puls_GameA\nexpect readout 0\nexpect readout 0000\n",
         4},
    };
    // Every case must pass with the exact number of checks listed, so a substitution that failed
    // to happen would show up either as a failed check or as a wrong count.
    for (const auto& c : cases) {
        const Outcome o = run(c.text);
        EXPECT_TRUE(o.result.passed) << c.text << "\n" << o.output;
        EXPECT_EQ(o.result.checks, c.checks) << c.text;
    }
}

// Counters keep their values from one pass to the next: position goes 5, 3, 1, while steps is set
// back to 0 and reaches 2 on each pass. That gives two checks per pass plus the final one, 5 in
// all, and the two Mode checks fail.
TEST(ScenarioLanguageTest, CountersCarryTheirValuesFromOnePassOfARepeatedBlockToTheNext) {
    const Outcome o =
        run("set passes 2\n"
            "set position 5\n"
            "play\n"
            "wait 2000\n"
            "down Puls_GameA\n"
            "up Puls_GameA\n"
            "repeat $passes\n"
            "  set steps 0\n"  // set anew each pass
            "  repeat 2\n"
            "    key down left\n"
            "    key up left\n"
            "    add position -1\n"
            "    add steps 1\n"
            "  end\n"
            "  expect HeliPos $position\n"  // 3, then 1
            "  expect Mode $steps\n"        // fails: Mode is 1 in a game
            "end\n"
            "expect HeliPos $position\n");
    EXPECT_TRUE(ranToTheEnd(o, 5, 2));
    // A failure names the value, on the line of the file.
    EXPECT_TRUE(contains(o.output, "t.scenario:16: expected Mode 2, got 1\nt.scenario:16: expected Mode 2, got 1\n"))
        << o.output;
}

// After 1600 ms more, TickCount is 1 again and MenWaiting is still 1, so the spawn placed no man
// and the run went on.
TEST(ScenarioLanguageTest, ASpawnWithEveryWindowLitDoesNotHang) {
    // PLAY during a game lights every segment, the four men included, with
    // one man counted: the next spawn finds no free window and places none.
    const Outcome o =
        run("play\nwait 2000\ndown Puls_GameB\nup Puls_GameB\nwait 4550\nexpect TickCount 24\n"
            "play\nexpect shown Im_Man1 Im_Man2 Im_Man3 Im_Man4\nexpect MenWaiting 1\n"
            "wait 1600\nexpect TickCount 1\nexpect MenWaiting 1\n");
    EXPECT_TRUE(o.result.passed) << o.output;
}

// Two nested blocks of 1000000 passes each would far exceed the limit of 10000000 lines. Each pass
// counts toward the limit, so a block with an empty body is stopped as well.
TEST(ScenarioLanguageTest, ARunawayFileIsStopped) {
    // Each pass of a block counts, so empty blocks are stopped as well.
    for (const char* body : {"wait 0\n", ""}) {
        SCOPED_TRACE(body);
        const Outcome o = run(std::string("repeat 1000000\nrepeat 1000000\n") + body + "end\nend\n");
        EXPECT_TRUE(o.result.error);
        EXPECT_TRUE(contains(o.output, ": error: the file runs more than 10000000 lines\n")) << o.output;
    }
}

// Each case must be stopped with its reason on the line that went over a limit, and firstFailure
// must name that same line.
TEST(ScenarioLanguageTest, ASmallFileThatAsksForLongWorkIsStoppedAtItsLineWithTheReason) {
    struct Case {
        std::string text;
        Limits limits;
        const char* message;  // after "t.scenario:LINE: error: "
        int line;
    };
    // The rest of these Limits keep their default values; only the field set here is lowered for
    // the case that uses it.
    Limits fewTicks;
    fewTicks.deviceTicks = 100;
    Limits fewWords;
    fewWords.wordsRun = 1000;
    const Case cases[] = {
        {"play\nwait 2000\ndown Puls_Time\nwait 1099511627776\n",
         {},
         "the waits add up to more than 604800000 ms of virtual time",
         4},
        {"repeat 8\n  wait 86400000\nend\n", {}, "the waits add up to more than 604800000 ms of virtual time", 2},
        {"play\nwait 100000\n", fewTicks,
         "the device's timers tick more than 100 times (a held TIME button ticks every millisecond)", 2},
        {"repeat 1000\nexpect shown Im_Base Im_Base\nend\n", fewWords, "the file runs more than 1000 words", 2},
        {"repeat 2000\ndump\nend\n", {}, "the file runs more than 100000000 words", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ostringstream out;
        const FileResult result = runScenarioText("t.scenario", c.text, kLengths, out, c.limits);
        EXPECT_TRUE(result.error);
        const std::string line = "t.scenario:" + std::to_string(c.line) + ": error: " + c.message + "\n";
        EXPECT_TRUE(contains(out.str(), line)) << "expected «" << line << "» in:\n" << out.str().substr(0, 300);
        ASSERT_TRUE(result.firstFailure);
        EXPECT_EQ(result.firstFailure->line, c.line);
    }
    // A day with the clock running is far within them.
    const Outcome day = run("play\nwait 2000\nrepeat 24\n  wait 3600000\nend\nexpect InGame false\n");
    EXPECT_TRUE(day.result.passed) << day.output;
}

TEST(ScenarioLanguageTest, ANulByteInALineIsShownEscapedNotTakenForItsEnd) {
    // Passing the length 10 keeps the NUL byte and the rest of the line; built from the pointer
    // alone, the string would end at the NUL.
    const Outcome o = run(std::string("wait\0 100\n", 10));
    EXPECT_TRUE(contains(o.output, "t.scenario:1: error: unknown command: wait\\x00\n")) << o.output;
}

// A file whose first line says it is a replay is held to what a recorded
// game is; without that line the same text is a scenario like any other.
TEST(ScenarioLanguageTest, AFileThatSaysItIsAReplayButHoldsNoGameFails) {
    // The header's first line marks the file as a replay. Without that line, an empty file or a
    // file of comments passes; with it, the file must check something and must not repeat a block.
    const std::string header = "# Zelvora Simulator replay\n# score 990\n";
    const struct {
        std::string text;
        bool passes;
        const char* reason;
    } cases[] = {
        {"", true, ""},
        {"# score 990\n", true, ""},
        {header, false, "t.scenario: not a replay: it holds nothing but comments"},
        {header + "start\nplay\nwait 100\n", false, "t.scenario: not a replay: it checks nothing"},
        {header + "start\nrepeat 2\nwait 1\nend\nexpect Score 0\n", false, "repeats a block"},
        {header + "start\nwait 100\nexpect Score 0\n", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = run(c.text);
        EXPECT_EQ(o.result.passed, c.passes) << o.output;
        EXPECT_TRUE(contains(o.output, c.reason)) << o.output;
    }
}

TEST(ScenarioLanguageTest, ALineThatCannotBeRunIsReportedOnlyWhenItIsReached) {
    // Nothing of a block run no time runs, its lines that cannot be run included.
    const Outcome o = run("repeat 0\n  fly\n  repeat 2\n    hover\n  end\nend\nrepeat 1\nend\nexpect Mode 0\n");
    EXPECT_TRUE(ranToTheEnd(o, 1, 0));
    const Outcome reached = run("repeat 1\n  fly\n  expect Mode 0\nend\nexpect Mode 0\n");
    EXPECT_TRUE(contains(reached.output, "t.scenario:2: error: unknown command: fly\n")) << reached.output;
    EXPECT_EQ(reached.result.checks, 0);
    // The first failure, with its parts, is the structured result too.
    const Outcome failed = run("expect Score 20\nexpect Mode 1\n");
    ASSERT_TRUE(failed.result.firstFailure);
    // firstFailure splits the first failed check into its parts, and message holds the same text
    // that was printed.
    const Failure& first = *failed.result.firstFailure;
    EXPECT_EQ(first.file, "t.scenario");
    EXPECT_EQ(first.line, 1);
    EXPECT_EQ(first.check, "Score");
    EXPECT_EQ(first.expected, "20");
    EXPECT_EQ(first.got, "0");
    EXPECT_EQ(first.message, "t.scenario:1: expected Score 20, got 0");
}

TEST(ScenarioLanguageTest, BlocksNestedTooDeepAreRefusedAtTheirLine) {
    std::string deep;
    for (int i = 0; i < 40000; ++i) deep += "repeat 1\n";
    for (int i = 0; i < 40000; ++i) deep += "end\n";
    const Outcome o = run(deep);
    EXPECT_TRUE(o.result.error);
    EXPECT_TRUE(contains(o.output, "t.scenario:101: error: repeat blocks are nested more than 100 deep\n"))
        << o.output.substr(0, 300);

    // Exactly 100 levels are allowed, and the file runs to its end with no checks.
    std::string allowed;
    for (int i = 0; i < 100; ++i) allowed += "repeat 1\n";
    allowed += "wait 1\n";
    for (int i = 0; i < 100; ++i) allowed += "end\n";
    EXPECT_TRUE(ranToTheEnd(run(allowed), 0, 0));
}

// 10:00:57.999 + 2001 ms = 10:01:00.000, so the readout shows 1 0 0 1. Starting one millisecond
// earlier, at 10:00:57.998, the same wait ends at 10:00:59.999 and the readout still shows 1 0 0
// 0.
TEST(ScenarioLanguageTest, MillisecondsOfTheStartTimeCount) {
    // 10:00:57.999 at virtual time 0: the first clock tick, 2001 ms later, falls in 10:01.
    const Outcome late = run("time 10:00:57.999\nplay\nwait 2001\nexpect readout 1 0 0 1\n");
    EXPECT_TRUE(late.result.passed) << late.output;
    const Outcome early = run("time 10:00:57.998\nplay\nwait 2001\nexpect readout 1 0 0 0\n");
    EXPECT_TRUE(early.result.passed) << early.output;
}

}  // namespace
}  // namespace zelvora::scenario

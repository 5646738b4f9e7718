// How the scenario runner reports what it cannot understand and what
// does not hold.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario.h"

namespace zelvora::scenario {
namespace {

const CueLengths kLengths{1000, 700, 1200, 120};

struct Outcome {
    FileResult result;
    std::string output;
};

Outcome run(const std::string& text) {
    std::ostringstream out;
    const FileResult result = runScenarioText("t.scenario", text, kLengths, out);
    return {result, out.str()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ScenarioLanguageTest, LinesItCannotUnderstandFailTheFileWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;  // expected in the output, after "t.scenario:LINE: error: "
        int line;
    };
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
        {"expect readout 1 2 3\n", "usage: expect readout A B C D", 1},
        {"expect quit maybe\n", "usage: expect quit true|false", 1},
        {"start\nscreen 800 600\n", "set-up command after start-up: screen", 2},
        {"wait 10\nnosound\n", "set-up command after start-up: nosound", 2},
        {"expect Mode 0\ntime 10:00:00\n", "set-up command after start-up: time", 2},
        {"start\nstart\n", "set-up command after start-up: start", 2},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.text);
        EXPECT_TRUE(o.result.error) << c.text;
        EXPECT_FALSE(o.result.passed) << c.text;
        const std::string line = "t.scenario:" + std::to_string(c.line) + ": error: " + c.message + "\n";
        EXPECT_TRUE(contains(o.output, line)) << "expected «" << line << "» in:\n" << o.output;
        EXPECT_TRUE(contains(o.output, "t.scenario: FAILED")) << o.output;
    }
}

TEST(ScenarioLanguageTest, AFailedCheckDoesNotStopTheFile) {
    const Outcome o = run(
        "start\n"
        "expect Mode 3\n"           // fails
        "expect readout 1 2 3 4\n"  // fails
        "play\n"
        "expect readout 8 8 8 8\n"  // holds: the lines after the failures still ran
        "expect hidden SplashForm\n");
    EXPECT_FALSE(o.result.error);
    EXPECT_FALSE(o.result.passed);
    EXPECT_EQ(o.result.checks, 4);
    EXPECT_EQ(o.result.failedChecks, 2);
    EXPECT_TRUE(contains(o.output, "t.scenario:2: expected Mode 3, got 0\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario:3: expected readout 1 2 3 4, got _ _ _ _\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario: FAILED (2 of 4 checks)\n")) << o.output;
}

TEST(ScenarioLanguageTest, EachNameOfAMultiNameCheckIsOneCheck) {
    const Outcome o = run("expect shown Im_Base Im_Heli1 Form1 AboutForm\n");
    EXPECT_EQ(o.result.checks, 4);
    EXPECT_EQ(o.result.failedChecks, 2);
    EXPECT_TRUE(contains(o.output, "t.scenario:1: expected Im_Heli1 shown, got hidden\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario:1: expected AboutForm shown, got hidden\n")) << o.output;
}

TEST(ScenarioLanguageTest, FailuresBeforeAnErrorAreStillReported) {
    const Outcome o = run("expect Mode 1\nexpect bogus\n");
    EXPECT_TRUE(o.result.error);
    EXPECT_TRUE(contains(o.output, "t.scenario:1: expected Mode 1, got 0\n")) << o.output;
    EXPECT_TRUE(contains(o.output, "t.scenario:2: error: ")) << o.output;
}

TEST(ScenarioLanguageTest, APassingFileReportsItsChecks) {
    const Outcome o = run(
        "# set-up first, then start is implied by the first event\n"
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
    EXPECT_TRUE(o.result.passed) << o.output;
    EXPECT_EQ(o.result.checks, 11);
    EXPECT_EQ(o.output, "t.scenario: ok (11 checks)\n");
}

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
    };
    for (const auto& c : cases) {
        const Outcome o = run(std::string("start\n") + c.check + "\n");
        EXPECT_FALSE(o.result.error) << c.check;
        EXPECT_EQ(o.result.failedChecks, 1) << c.check;
        EXPECT_TRUE(contains(o.output, std::string("t.scenario:2: ") + c.message + "\n")) << o.output;
    }
}

TEST(ScenarioLanguageTest, AFileThatCannotBeReadIsAnErrorOfThatFile) {
    for (const std::string& path : {std::string("/nonexistent/dir/x.scenario"), ::testing::TempDir()}) {
        std::ostringstream out;
        const FileResult result = runScenarioFile(path, kLengths, out);
        EXPECT_TRUE(result.error) << path;
        EXPECT_FALSE(result.passed) << path;
        EXPECT_TRUE(contains(out.str(), path + ": error: cannot read the file")) << out.str();
    }
}

TEST(ScenarioLanguageTest, MillisecondsOfTheStartTimeCount) {
    // 10:00:57.999 at virtual time 0: the first clock tick, 2001 ms later, falls in 10:01.
    const Outcome late = run("time 10:00:57.999\nplay\nwait 2001\nexpect readout 1 0 0 1\n");
    EXPECT_TRUE(late.result.passed) << late.output;
    const Outcome early = run("time 10:00:57.998\nplay\nwait 2001\nexpect readout 1 0 0 0\n");
    EXPECT_TRUE(early.result.passed) << early.output;
}

}  // namespace
}  // namespace zelvora::scenario

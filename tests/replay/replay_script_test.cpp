// A replay as verification and playback read it: the scenario language's
// one reader and one executor, so that the runner, verification and the
// player agree on every line; and a clear refusal of what no recorded game
// holds.
#include <gtest/gtest.h>

#include <sstream>

#include "replay/replay_check.h"
#include "scenario/simulated_sound.h"
#include "replay/replay_run.h"
#include "scenario/execution.h"
#include "scenario/scenario.h"

namespace zelvora::replay {
namespace {

// A short game as the recorder writes it; `setUp` and `body` add lines.
std::string replayWith(const std::string& setUp, const std::string& body = "") {
    return "# Zelvora Simulator replay\n# game A\ntime 09:59:57.900\nscreen 1920 1080\nstored HiscoreA 120\n"
           "stored HiscoreB 0\n" +
           setUp +
           "start\nplay\nwait 2100\ndown Puls_GameA left 3 4\ndraws 2\nwait 90\nup Puls_GameA left\n"
           "key down left\nwait 40\nkey up left\n" +
           body + "wait 5000\nexpect Score 0\nexpect Chances 2\nexpect InGame true\nexpect HiscoreA 120\n";
}

struct Verdicts {
    bool runner;
    std::string runnerOutput;
    Verdict playback;
};

Verdicts bothVerdicts(const std::string& text) {
    std::ostringstream out;
    const bool runner = scenario::runScenarioText("r.scenario", text, scenario::kRecordedCueLengths, out).passed;
    return {runner, out.str(), verifyReplayText("r.scenario", text)};
}

TEST(ReplayReading, TheRunnerAndPlaybackGiveTheSameVerdictOnTheFormsTheyOnceReadApart) {
    const struct {
        const char* form;
        std::string text;
        bool passes;
    } cases[] = {
        {"milliseconds of the start time in three digits", replayWith("time 09:59:57.900\n"), true},
        {"milliseconds of the start time in one digit", replayWith("time 09:59:57.9\n"), false},
        {"a stored text kept as written", replayWith("stored Note  two   words \n", "expect store Note two   words\n"),
         true},
        {"a stored text re-joined", replayWith("stored Note  two   words\n", "expect store Note two words\n"), false},
        {"a wait longer than a day", "start\nwait 90000000\nplay\nwait 2100\nexpect InGame false\n", true},
        {"a wait past the file's virtual time", replayWith("", "wait 1099511627776\n"), false},
        {"dump", replayWith("", "dump\n"), true},
        {"nosound", replayWith("nosound\n", "expect errors 1\n"), true},
        {"cuelength", replayWith("cuelength Start 5\n", "expect silent Start\n"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const Verdicts v = bothVerdicts(c.text);
        EXPECT_EQ(v.runner, c.passes) << v.runnerOutput;
        EXPECT_EQ(v.playback.reproduces, c.passes) << v.playback.firstFailure;
        if (!c.passes) {
            // The same first failure, word for word.
            EXPECT_EQ(v.runnerOutput.substr(0, v.runnerOutput.find('\n')), v.playback.firstFailure);
            continue;
        }
        // Played in uneven steps, it ends where a run at once ends.
        const VerifiedReplay verified = verifyReplay("r.scenario", c.text);
        ASSERT_TRUE(verified.script);
        scenario::Execution whole("r.scenario", *verified.script, scenario::kRecordedCueLengths, nullptr);
        whole.runToEnd();
        scenario::SilentOutput sound;
        ReplayRun run(verified.script, sound);
        for (std::int64_t t = 0; !run.finished(); t += 37) run.runTo(t);
        EXPECT_EQ(run.now(), run.length());
        EXPECT_EQ(run.now(), whole.device().now());
        EXPECT_EQ(run.device().state().HeliPos, whole.device().state().HeliPos);
        EXPECT_EQ(run.device().state().InGame, whole.device().state().InGame);
    }
}

TEST(ReplayReading, VerificationNamesTheFirstFailingCheckByItsParts) {
    const Verdict v = verifyReplayText("r.scenario", replayWith("", "expect Score 20\nexpect Chances 0\n"));
    EXPECT_FALSE(v.reproduces);
    EXPECT_EQ(v.firstFailure, "r.scenario:17: expected Score 20, got 0");
    EXPECT_EQ(v.line, 17);
    EXPECT_EQ(v.check, "Score");
    EXPECT_EQ(v.expected, "20");
    EXPECT_EQ(v.got, "0");
    EXPECT_EQ(v.checks, 6);

    const Verdict nul = verifyReplayText("r.scenario", replayWith("", std::string("wait\0 100\n", 10)));
    EXPECT_EQ(nul.firstFailure, "r.scenario:17: error: unknown command: wait\\x00");
    EXPECT_EQ(nul.check, "");
}

TEST(ReplayReading, WhatNoRecordedGameHoldsIsRefusedBeforeItRuns) {
    const struct {
        std::string text;
        const char* refusal;
    } cases[] = {
        {"", "it holds nothing but comments"},
        {"# Zelvora Simulator replay\n# game A\n\n   # indented\n", "it holds nothing but comments"},
        {"start\nplay\nwait 2100\n", "it checks nothing"},
        {replayWith("", "repeat 3\nwait 1\nend\n"), "line 17 repeats a block, which a recorded game never does"},
        {replayWith("set gap 5\n"), "line 7 uses a counter, which a recorded game never does"},
        {replayWith("", "wait $gap\n"), "line 17 uses a counter, which a recorded game never does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const VerifiedReplay verified = verifyReplay("r.scenario", c.text);
        EXPECT_FALSE(verified.verdict.reproduces);
        EXPECT_FALSE(verified.script);
        EXPECT_EQ(verified.verdict.refusal, c.refusal);
        EXPECT_EQ(verified.verdict.firstFailure, std::string("r.scenario: not a replay: ") + c.refusal);
    }
}

}  // namespace
}  // namespace zelvora::replay

/*
 * Decides whether scenario text is a replay that the device reproduces. verifyReplay reads the
 * text once into a shared Script. It refuses the text when replayRefusal names anything a recorded
 * game never holds. Otherwise it runs the script to its end on a fresh Execution, with recorded
 * cue lengths and no report stream, and copies the run's result into the Verdict. verifyReplayText
 * keeps only that verdict, and verifyReplayFile first reads the file through the scenario reader.
 */
#include "replay/replay_check.h"

#include "scenario/execution.h"
#include "scenario/scenario.h"

namespace zelvora::replay {

namespace {

Verdict refused(const std::string& name, int line, const std::string& reason) {
    Verdict verdict;
    verdict.refusal = reason;
    verdict.line = line;
    verdict.firstFailure = scenario::printable(name + ": not a replay: " + reason);
    return verdict;
}

}  // namespace

VerifiedReplay verifyReplay(const std::string& name, const std::string& text) {
    auto script = std::make_shared<scenario::Script>(scenario::readScript(text));
    VerifiedReplay verified;
    if (const std::string refusal = replayRefusal(*script); !refusal.empty()) {
        verified.verdict = refused(name, 0, refusal);
        return verified;
    }
    // With no stream the runner reports nothing as it goes, so the only message that leaves the
    // run is the first failure copied below.
    scenario::Execution run(name, *script, scenario::kRecordedCueLengths, nullptr);
    run.runToEnd();
    const scenario::FileResult result = run.finish();
    Verdict& verdict = verified.verdict;
    verdict.reproduces = result.passed;
    verdict.checks = result.checks;
    if (result.firstFailure) {
        verdict.firstFailure = result.firstFailure->message;
        verdict.line = result.firstFailure->line;
        verdict.check = result.firstFailure->check;
        verdict.expected = result.firstFailure->expected;
        verdict.got = result.firstFailure->got;
    }
    // The steps are handed on only when every check held, so a refused or failing replay gives a
    // null script and cannot be played.
    if (verdict.reproduces) verified.script = std::move(script);
    return verified;
}

Verdict verifyReplayText(const std::string& name, const std::string& text) { return verifyReplay(name, text).verdict; }

Verdict verifyReplayFile(const std::string& path) {
    const scenario::FileText file = scenario::readScenarioFile(path);
    if (file.error) {
        Verdict verdict;
        verdict.firstFailure = scenario::printable(path + ": error: " + *file.error);
        return verdict;
    }
    return verifyReplayText(path, file.text);
}

}  // namespace zelvora::replay

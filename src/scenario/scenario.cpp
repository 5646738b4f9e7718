#include "scenario/scenario.h"

#include <ostream>

#include "scenario/execution.h"
#include "scenario/script.h"

namespace zelvora::scenario {

namespace {

// A file that says it is a replay (its first line is the one every replay
// begins with) is held to what a recorded game is: a text of comments only
// passes as a scenario, never as a replay.
std::optional<FileResult> refusedAsReplay(const std::string& name, std::string_view text, const Script& script,
                                          std::ostream& out) {
    const std::string first(kReplayFirstLine);
    if (!text.starts_with(first + "\n") && !text.starts_with(first + "\r\n")) return std::nullopt;
    const std::string refusal = replayRefusal(script);
    if (refusal.empty()) return std::nullopt;
    const std::string message = printable(name + ": not a replay: " + refusal);
    out << message << "\n" << printable(name) << ": FAILED (not a replay)\n";
    FileResult result;
    result.error = true;
    result.firstFailure = Failure{name, 0, {}, {}, {}, message};
    return result;
}

}  // namespace

FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out, const Limits& limits) {
    const Script script = readScript(text);
    if (auto refused = refusedAsReplay(name, text, script, out)) return *refused;
    Execution run(name, script, lengths, &out, limits);
    run.runToEnd();
    return run.finish();
}

std::string replayRefusal(const Script& script) {
    if (script.layout) return {};  // the runner gives the reason at its line
    if (script.steps.empty()) return "it holds nothing but comments";
    bool checks = false;
    for (const scenario::Step& step : script.steps) {
        switch (step.op) {
        case Op::Repeat:
        case Op::End: return "line " + std::to_string(step.line) + " repeats a block, which a recorded game never does";
        case Op::Set:
        case Op::Add:
        case Op::WithCounters:
            return "line " + std::to_string(step.line) + " uses a counter, which a recorded game never does";
        // Nothing past it runs: the runner names what is wrong with it.
        case Op::Unreadable: return {};
        default: checks = checks || (step.op >= Op::ExpectShown && step.op <= Op::ExpectVariable);
        }
    }
    return checks ? std::string() : "it checks nothing";
}

FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out) {
    FileText file = readScenarioFile(path);
    if (file.error) {
        out << printable(path + ": error: " + *file.error) << "\n";
        FileResult result;
        result.error = true;
        result.firstFailure = Failure{path, 0, {}, {}, {}, printable(path + ": error: " + *file.error)};
        return result;
    }
    const Script script = readScript(file.text);
    if (auto refused = refusedAsReplay(path, file.text, script, out)) return *refused;
    // The text is no longer needed once read: only the steps stay.
    std::string().swap(file.text);
    Execution run(path, script, lengths, &out);
    run.runToEnd();
    return run.finish();
}

}  // namespace zelvora::scenario

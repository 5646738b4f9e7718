#include "replay/replay_check.h"

#include <sstream>

#include "scenario/scenario.h"

namespace zelvora::replay {

namespace {

// A replay checks no cue, so the cue lengths only have to be plausible.
constexpr scenario::CueLengths kCueLengths{1000, 700, 1200, 120};

Verdict verdictOf(const scenario::FileResult& result, const std::string& output) {
    Verdict verdict;
    verdict.reproduces = result.passed;
    verdict.checks = result.checks;
    if (!result.passed) {
        // The runner prints failures first and its closing line last.
        std::istringstream lines(output);
        std::getline(lines, verdict.firstFailure);
    }
    return verdict;
}

}  // namespace

Verdict verifyReplayFile(const std::string& path) {
    std::ostringstream out;
    const auto result = scenario::runScenarioFile(path, kCueLengths, out);
    return verdictOf(result, out.str());
}

Verdict verifyReplayText(const std::string& name, const std::string& text) {
    std::ostringstream out;
    const auto result = scenario::runScenarioText(name, text, kCueLengths, out);
    return verdictOf(result, out.str());
}

}  // namespace zelvora::replay

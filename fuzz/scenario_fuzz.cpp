// The scenario runner on arbitrary text: it reports what it cannot
// understand and never crashes, whatever its repeated blocks and counters
// ask for: the lines a text may run are capped low, so that deep nesting,
// large counts and empty blocks all reach the runner's bounds quickly. Long
// waits only cost time, so texts that ask for them are passed over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "scenario/scenario.h"

namespace {

// A wait beyond a minute of virtual time, or one given by a counter, whose
// value a repeated `add` can make as large as it likes.
bool asksForLongWaits(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, count;
        words >> command >> count;
        if (command == "wait" && (count.size() > 5 || count.find('$') != std::string::npos)) return true;
    }
    return false;
}

constexpr zelvora::scenario::Limits kLimits{20000, 200000, 3600000, 200000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (asksForLongWaits(text)) return -1;
    std::ostringstream out;
    const auto result =
        zelvora::scenario::runScenarioText("fuzz.scenario", text, zelvora::scenario::kRecordedCueLengths, out, kLimits);
    // A file that stops with an error says where, in the one form for it.
    if (result.error && out.str().find("fuzz.scenario:") == std::string::npos) {
        std::fprintf(stderr, "an error without its place:\n%s\n", out.str().c_str());
        std::abort();
    }
    return 0;
}

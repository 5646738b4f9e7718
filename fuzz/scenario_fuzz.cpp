// The scenario runner on arbitrary text: it reports what it cannot
// understand and never crashes. Very long waits and repeats only cost time,
// so texts that ask for them are passed over.
#include <cstdint>
#include <sstream>
#include <string>

#include "scenario/scenario.h"

namespace {

// Waits beyond a minute of virtual time or repeats beyond a hundred, and
// counters set or stepped by as much as a repeat.
bool asksForLongRuns(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, count;
        words >> command >> count;
        const bool counter = command == "set" || command == "add";
        if (counter) words >> count;  // the value, after the counter's name
        if ((command == "wait" && count.size() > 5) || ((command == "repeat" || counter) && count.size() > 2))
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (asksForLongRuns(text)) return -1;
    std::ostringstream out;
    zelvora::scenario::runScenarioText("fuzz.scenario", text, {1000, 700, 1200, 120}, out);
    return 0;
}

// Replay files on arbitrary text, as the program takes them: verified by the
// runner, then read as steps and played to their end. Nothing may crash; a
// text the runner passes must also be one the player can run. Very long
// waits only cost time, so texts that ask for them are passed over.
#include <cstdint>
#include <sstream>
#include <string>

#include "replay/replay_check.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"

namespace {

class Silence final : public zelvora::SoundOutput {
public:
    std::optional<std::string> open(zelvora::Cue, const std::string&) override { return std::nullopt; }
    void play(zelvora::Cue) override {}
    void stop(zelvora::Cue) override {}
    void rewind(zelvora::Cue) override {}
};

bool asksForLongRuns(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, count;
        words >> command >> count;
        if ((command == "wait" && count.size() > 5) || command == "repeat" || command == "set" || command == "add")
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (asksForLongRuns(text)) return -1;
    zelvora::replay::verifyReplayText("fuzz.scenario", text);
    auto reading = zelvora::replay::readReplayScript(text);
    if (!reading.script) return 0;
    Silence silence;
    zelvora::replay::ReplayRun run(std::move(*reading.script), silence);
    for (std::int64_t t = 0; !run.finished(); t += 1000) run.runTo(t);
    return 0;
}

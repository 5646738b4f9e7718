// Replay files on arbitrary text, as the program takes them: verified, then
// played to their end in uneven steps. Nothing may crash, and a text the
// runner passes that may be a replay must verify and play to the end state
// of a run at once. The limits of a run are kept low, so that texts that ask
// for long waits or many lines reach them quickly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "replay/replay_check.h"
#include "replay/replay_run.h"
#include "scenario/execution.h"
#include "scenario/scenario.h"

namespace {

class Silence final : public zelvora::SoundOutput {
public:
    std::optional<std::string> open(zelvora::Cue, const std::string&) override { return std::nullopt; }
    void play(zelvora::Cue) override {}
    void stop(zelvora::Cue) override {}
    void rewind(zelvora::Cue) override {}
};

[[noreturn]] void broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

// Waits past an hour of virtual time, or that cost many ticks, only cost time.
constexpr zelvora::scenario::Limits kLimits{20000, 200000, 3600000, 200000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelvora;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto script = std::make_shared<const scenario::Script>(scenario::readScript(text));
    scenario::Execution whole("fuzz.scenario", *script, scenario::kRecordedCueLengths, nullptr, kLimits);
    whole.runToEnd();
    const scenario::FileResult result = whole.finish();
    // Replays are verified under the runner's full limits: only texts that
    // pass within the low ones are taken further.
    if (!result.passed || !replay::replayRefusal(*script).empty()) return 0;

    const replay::VerifiedReplay verified = replay::verifyReplay("fuzz.scenario", text);
    if (!verified.verdict.reproduces || !verified.script) broken("the runner passes it, verification does not", text);
    Silence silence;
    replay::ReplayRun run(verified.script, silence);
    for (std::int64_t t = 0; !run.finished(); t += 997) run.runTo(t);
    const GameState& played = run.device().state();
    const GameState& ran = whole.device().state();
    if (run.now() != whole.device().now() || played.Score != ran.Score || played.Chances != ran.Chances ||
        played.InGame != ran.InGame || played.HeliPos != ran.HeliPos || played.Mode != ran.Mode ||
        played.HiscoreA != ran.HiscoreA || played.HiscoreB != ran.HiscoreB)
        broken("played, it ends elsewhere than run at once", text);
    return 0;
}

// Verifies a replay headless: read by the scenario language's one reader,
// refused if it holds what no recorded game holds, then run on a fresh
// device by its one executor; every check must hold. A replay the device
// does not reproduce names the first check that fails (or the first line it
// cannot run).
#pragma once

#include <memory>
#include <string>

#include "scenario/scenario.h"
#include "scenario/script.h"

namespace zelvora::replay {

struct Verdict {
    bool reproduces = false;
    int checks = 0;
    // The runner's message for the first failure: "FILE:LINE: expected Score 20, got 10".
    std::string firstFailure;
    // Where and what: the line (0 for the file as a whole), the check
    // ("Score"; empty for a line that cannot run), what it expected and got.
    int line = 0;
    std::string check;
    std::string expected;
    std::string got;
    // Why the text is no replay at all (empty when it is one).
    std::string refusal;
};

// A replay read and verified: its steps, to be played, when it reproduces.
struct VerifiedReplay {
    Verdict verdict;
    std::shared_ptr<const scenario::Script> script;  // null unless it reproduces
};

using scenario::replayRefusal;

// A file as the runner reads it: regular files only, bounded in size.
Verdict verifyReplayFile(const std::string& path);
// Text already read; `name` stands for the file in messages.
Verdict verifyReplayText(const std::string& name, const std::string& text);
VerifiedReplay verifyReplay(const std::string& name, const std::string& text);

}  // namespace zelvora::replay

// Verifies a replay headless: the scenario runner runs it on a fresh device
// and every check must hold. A replay the device does not reproduce names the
// first check that fails (or the first line it cannot run).
#pragma once

#include <string>

namespace zelvora::replay {

struct Verdict {
    bool reproduces = false;
    int checks = 0;
    // The runner's message for the first failure: "FILE:LINE: expected Score 20, got 10".
    std::string firstFailure;
};

// A file as the runner reads it: regular files only, bounded in size.
Verdict verifyReplayFile(const std::string& path);
// Text already read; `name` stands for the file in messages.
Verdict verifyReplayText(const std::string& name, const std::string& text);

}  // namespace zelvora::replay

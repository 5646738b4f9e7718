// Runs scenario files: each drives a fresh device on a virtual clock and
// checks what it shows and does.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace zelvora::scenario {

struct FileResult {
    bool passed = false;
    int checks = 0;
    int failedChecks = 0;
    bool error = false;
};

// How long each cue sounds when played from its start, in milliseconds
// (Start, Danger, Miss, Bar): the lengths of the shipped recordings.
using CueLengths = std::array<std::int64_t, 4>;

// Runs one file, printing failed checks and errors, then its closing line.
FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out);
// The same for text already read; `name` is used in the messages.
FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out);

}  // namespace zelvora::scenario

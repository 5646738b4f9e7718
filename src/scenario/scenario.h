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

// The most lines a file may run, each pass of a repeated block counting as
// one more: past it the file fails, so that no file runs for ever.
inline constexpr std::int64_t kMaxLinesRun = 10000000;

// Runs one file, printing failed checks and errors, then its closing line.
FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out);
// The same for text already read; `name` is used in the messages. A smaller
// `maxLinesRun` suits a caller that runs many texts.
FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out, std::int64_t maxLinesRun = kMaxLinesRun);

}  // namespace zelvora::scenario

// Runs scenario files: each drives a fresh device on a virtual clock and
// checks what it shows and does.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace zelvora::scenario {

struct Script;

// The first thing in a file that did not hold: a failed check, or a line the
// runner could not run (then `check` is empty and `message` gives the reason).
struct Failure {
    std::string file;
    int line = 0;
    std::string check;     // "Score", "readout", "Im_Heli1", ...; empty for an error
    std::string expected;  // as the check wrote it
    std::string got;
    std::string message;  // the runner's line: "FILE:LINE: expected Score 20, got 10"
};

struct FileResult {
    bool passed = false;
    int checks = 0;
    int failedChecks = 0;
    bool error = false;
    std::optional<Failure> firstFailure;
};

// How long each cue sounds when played from its start, in milliseconds
// (Start, Danger, Miss, Bar).
using CueLengths = std::array<std::int64_t, 4>;
// The lengths of the shipped recordings, for where they are not at hand.
inline constexpr CueLengths kRecordedCueLengths{1000, 700, 1200, 120};

// What one file may cost, so that no file, however small, runs for long: the
// lines it runs (each pass of a repeated block counting again), the words
// of those lines, its virtual time in all and the device's timer ticks (a
// held TIME button ticks every millisecond). Past any of them the file fails
// at the line that went past.
struct Limits {
    std::int64_t linesRun = 10000000;
    std::int64_t wordsRun = 100000000;
    std::int64_t virtualMs = 7LL * 24 * 3600 * 1000;
    std::int64_t deviceTicks = 20000000;
};
inline constexpr std::int64_t kMaxLinesRun = Limits{}.linesRun;

// Files are read whole, and refused above this size before they are read.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// The first line of every replay the program writes.
inline constexpr std::string_view kReplayFirstLine = "# Zelvora Simulator replay";

// Why a read scenario is no replay: a recorded game holds no repeated block,
// no counter, and at least one check; an empty text or one of comments only
// is none. Empty when it may be one.
std::string replayRefusal(const Script& script);

// Runs one file, printing failed checks and errors, then its closing line.
FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out);
// The same for text already read; `name` is used in the messages. Smaller
// limits suit a caller that runs many texts.
FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out, const Limits& limits = {});

// A file read whole, or why it cannot be: regular files only, opened without
// blocking (a pipe with no writer cannot hang the reader), of at most
// kMaxFileBytes.
struct FileText {
    std::string text;
    std::optional<std::string> error;
};
FileText readScenarioFile(const std::string& path);

}  // namespace zelvora::scenario

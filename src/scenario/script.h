// A scenario file read once into compact steps: what the runner, replay
// verification and replay playback all execute. Each line becomes one step
// of twelve bytes, with its numbers and names already resolved; the few
// lines that must be read again when they run (a line whose words name
// counters, a line the runner cannot understand) keep their text, so that
// the reason is given only if and when the line is reached, as a run
// reaches it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvora::scenario {

enum class Op : std::uint8_t {
    // Set-up.
    Start,
    Time,
    Screen,
    Stored,
    NoSound,
    CueLength,
    // Counters and blocks.
    Set,
    Add,
    Repeat,
    End,
    // Events.
    Wait,
    Play,
    Down,
    Up,
    Move,
    KeyDown,
    KeyUp,
    Menu,
    Draws,
    Dump,
    // Checks.
    ExpectShown,
    ExpectHidden,
    ExpectReadout,
    ExpectRunning,
    ExpectStopped,
    ExpectInterval,
    ExpectCues,
    ExpectSounding,
    ExpectSilent,
    ExpectStore,
    ExpectWindow,
    ExpectErrors,
    ExpectOpened,
    ExpectQuit,
    ExpectVariable,
    // A line whose later words name counters: read when it runs, their values put in.
    WithCounters,
    // A line the runner cannot understand: its reason is given when it runs.
    Unreadable,
};

// When a command may come: a set-up command only before start-up; a
// command for the running device starts it if it is not running yet; a
// counter command at any time, without starting it.
enum class When : std::uint8_t { SetUp, Running, Anytime };

struct Step {
    std::uint32_t line = 0;   // in the file, from 1
    std::uint32_t value = 0;  // a number, or where the step's arguments begin
    std::uint16_t extra = 0;  // more bits of the number, or how many arguments
    Op op = Op::Unreadable;
    // When | a flag of the op (button, up/down, held) << 2 | kRaw.
    std::uint8_t bits = 0;
};
static_assert(sizeof(Step) == 12);

// The step keeps its line's text (a Repeat whose count names a counter or
// cannot be read).
inline constexpr std::uint8_t kRaw = 0x80;

// A file whose lines cannot even be laid out (a line too long, a block not closed).
struct LayoutError {
    int line = 0;
    std::string what;
};

// A line the runner cannot understand. Its text is kept whole: a NUL byte
// from the file is shown escaped, not taken for the text's end.
struct ScriptError {
    explicit ScriptError(std::string text) : message(std::move(text)) {}
    std::string message;
};

struct Script {
    std::vector<Step> steps;
    // Arguments of the steps that have more than one number; texts are given
    // as two entries, their offset in `texts` and their length.
    std::vector<std::int32_t> args;
    std::string texts;
    std::optional<LayoutError> layout;

    std::string_view text(std::size_t argIndex) const {
        return std::string_view(texts).substr(static_cast<std::uint32_t>(args[argIndex]),
                                              static_cast<std::uint32_t>(args[argIndex + 1]));
    }
    // For a Repeat: the index of its End.
    std::uint32_t blockEnd(const Step& repeat) const { return static_cast<std::uint32_t>(args[repeat.value]); }
    // For a step that keeps its line: the line as written.
    std::string_view rawText(const Step& step) const { return text(step.value + (step.op == Op::Repeat ? 1 : 0)); }
    bool keepsText(const Step& step) const {
        return (step.bits & kRaw) != 0 || step.op == Op::WithCounters || step.op == Op::Unreadable;
    }
};

inline When whenOf(const Step& step) { return static_cast<When>(step.bits & 3); }
inline std::uint8_t flagOf(const Step& step) { return static_cast<std::uint8_t>((step.bits >> 2) & 0x1F); }

// The wait of a Wait step, in milliseconds.
inline std::int64_t waitOf(const Step& step) {
    return static_cast<std::int64_t>(step.value) | (static_cast<std::int64_t>(step.extra) << 32);
}

// Reads a whole file. The caps of a file's layout: a line's length (each is
// echoed in messages) and how deep repeated blocks nest (as deep as a
// hand-written file needs and no deeper than the runner's stack allows).
inline constexpr std::size_t kMaxLineBytes = 64u << 10;
inline constexpr std::size_t kMaxNesting = 100;
Script readScript(std::string_view text);

// Reads one line (its words separated, without its comment) into `script` as
// one step; throws ScriptError for what the runner cannot understand.
// Counters must already have been put in.
void readLineInto(Script& script, std::uint32_t line, std::string_view text);

// The words of a line, its comment left out.
void splitWords(std::string_view line, std::vector<std::string_view>& words);

// Names of what a check names that is no control: the three windows.
inline constexpr std::int32_t kWindowForm1 = -1, kWindowSplash = -2, kWindowAbout = -3;

// The text after the first `skip` words of a line, as written.
std::string_view restOfLine(std::string_view line, int skip);

// Text from a file as it goes to a terminal: control characters (NUL
// among them) and bytes that are no UTF-8 text are shown escaped.
std::string printable(std::string_view text);

}  // namespace zelvora::scenario

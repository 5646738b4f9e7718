#include "scenario/scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/app/device.h"
#include "core/platform/keys.h"
#include "scenario/simulated_device.h"
#include "core/text/ascii_text.h"

namespace zelvora::scenario {

namespace {

// A line the runner cannot understand.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file whose lines cannot even be laid out (a line too long, a block not closed).
struct LayoutError {
    int line;
    std::string what;
};

using Words = std::vector<std::string>;

// What separates words: the blanks that stream extraction skips.
constexpr const char* kBlanks = " \t\n\v\f\r";

Words splitWords(const std::string& line) {
    std::istringstream stream(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

std::int64_t parseNumber(const std::string& text, std::int64_t min, std::int64_t max, const char* what) {
    const auto value = text::readDecimal<std::int64_t>(text);
    if (!value) throw ScriptError(std::string("not a number for ") + what + ": " + text);
    if (*value < min || *value > max) throw ScriptError(std::string(what) + " out of range: " + text);
    return *value;
}

std::string joinFrom(const Words& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

// The text after the first `skip` words of a line, as written.
std::string restOfLine(const std::string& line, int skip) {
    std::string text = line.substr(0, line.find('#'));
    std::size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = text.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(pos, end - pos + 1);
}

std::string normalisedPath(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// The length of the well-formed UTF-8 sequence at text[i] that is not a
// C0 or C1 control character or DEL; 0 when none starts there.
std::size_t printableLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((at(k) & 0xC0) != 0x80) return 0;
    // No C1 control, no overlong form, no surrogate, nothing past U+10FFFF.
    if ((lead == 0xC2 && at(1) <= 0x9F) || (lead == 0xE0 && at(1) < 0xA0) || (lead == 0xED && at(1) > 0x9F) ||
        (lead == 0xF0 && at(1) < 0x90) || (lead == 0xF4 && at(1) > 0x8F))
        return 0;
    return length;
}

// Text from a file goes to a terminal: control characters (ASCII and the
// UTF-8 forms of C1) and bytes that are no UTF-8 text are shown escaped, so
// that they can neither act on it nor garble the line.
std::string printable(std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = printableLength(text, i)) {
            shown.append(text, i, length);
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        // A C1 control is shown as its code, as the ASCII ones are.
        const auto escaped = c1 ? static_cast<unsigned char>(text[++i]) : byte;
        ++i;
        shown += "\\x";
        shown += hex[escaped >> 4];
        shown += hex[escaped & 0xF];
    }
    return shown;
}

// A counter's name: a letter or `_`, then letters, digits and `_`.
bool isCounterName(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto letterOrDigit = [&](char c) { return letter(c) || (c >= '0' && c <= '9'); };
    return !name.empty() && letter(name[0]) && std::all_of(name.begin(), name.end(), letterOrDigit);
}

// The store's own rule for a name: a line "NAME=TEXT" must read back as it.
bool isStorableName(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '=' || byte < 0x20 || byte == 0x7F) return false;
    }
    return !name.empty();
}

// A file is read whole, so its size is capped; so is a line's, since each is
// echoed in messages.
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxLineBytes = 64u << 10;
// Repeated blocks may nest, as deep as a hand-written file needs and no
// deeper than the runner's stack allows; the lines they run, each pass of a
// block counting as one more, are capped so that no file runs for ever, not
// even with empty blocks.
constexpr std::int64_t kMaxRepeat = 1000000;
constexpr std::size_t kMaxNesting = 100;
// Counters stay far from the limits of their type, so that adding two never
// overflows.
constexpr std::int64_t kMaxCounter = 1000000000000000;

// Whether a word from `first` on stands for a counter's value.
bool refersToCounter(const Words& words, std::size_t first) {
    for (std::size_t i = first; i < words.size(); ++i)
        if (words[i][0] == '$') return true;
    return false;
}

struct Line {
    int number = 0;
    std::string raw;
    Words words;
    std::size_t blockEnd = 0;  // for `repeat`: the index of its `end`
};

// Splits the text into its non-blank lines and pairs each `repeat N` with
// its `end`.
std::vector<Line> readLines(const std::string& text) {
    std::vector<Line> lines;
    std::vector<std::size_t> open;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        Line line{number, text.substr(start, stop - start), {}, 0};
        start = stop + 1;
        if (line.raw.size() > kMaxLineBytes) {
            throw LayoutError{number, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"};
        }
        line.words = splitWords(line.raw);
        if (line.words.empty()) continue;
        if (line.words[0] == "repeat") {
            if (open.size() == kMaxNesting)
                throw LayoutError{number,
                                  "repeat blocks are nested more than " + std::to_string(kMaxNesting) + " deep"};
            open.push_back(lines.size());
        } else if (line.words[0] == "end") {
            if (line.words.size() != 1) throw LayoutError{number, std::string("end takes no arguments")};
            if (open.empty()) throw LayoutError{number, std::string("end without repeat")};
            lines[open.back()].blockEnd = lines.size();
            open.pop_back();
        }
        lines.push_back(std::move(line));
    }
    if (!open.empty()) throw LayoutError{lines[open.back()].number, std::string("repeat without end")};
    return lines;
}

class Run {
public:
    Run(std::string name, const CueLengths& lengths, std::ostream& out, std::int64_t maxLinesRun)
        : name_(std::move(name)), out_(out), maxLinesRun_(maxLinesRun) {
        for (int i = 0; i < kCueCount; ++i) sim_.sound.setLength(static_cast<Cue>(i), lengths[static_cast<size_t>(i)]);
    }

    FileResult execute(const std::string& text);

private:
    // Every command and check is run by a handler given the words of its line
    // and the line as written.
    using Handler = void(const Words& words, const std::string& raw);
    // When a command may come: a set-up command only before start-up; a
    // command for the running device starts it if it is not running yet; a
    // counter command at any time, without starting it.
    enum When { SetUp, Running, Anytime };
    struct Command {
        std::string_view name;
        When when;
        Handler Run::*run;
        bool namesCounter = false;  // its first argument is a counter's name, not a `$` value
    };
    struct Check {
        std::string_view name;
        Handler Run::*run;
    };
    enum class Kind { Number, Flag };
    struct Variable {
        std::string_view name;
        Kind kind;
        std::int64_t (*read)(const GameState&);
    };
    static const Command kCommands[];
    static const Check kChecks[];
    static const Variable kVariables[];

    void runLines(const std::vector<Line>& lines, std::size_t first, std::size_t last);
    void line(const Line& current);
    std::string withCounters(const std::string& raw, std::size_t first) const;
    std::string counterValue(const std::string& word) const;
    void report(const std::string& text) { out_ << printable(text) << "\n"; }
    void countLineRun() {
        if (++linesRun_ > maxLinesRun_)
            throw ScriptError("the file runs more than " + std::to_string(maxLinesRun_) + " lines");
    }
    void ensureStarted();
    // Once the application was asked to terminate, its message loop is over:
    // no input and no tick reaches the device any more.
    bool ended() const { return sim_.device->quitRequested(); }
    void check(bool ok, const std::string& failure);

    // Set-up commands.
    Handler start, time, screen, stored, nosound, cuelength;
    // `set` and `add`.
    Handler counter;
    // Events.
    Handler wait, play, press, move, key, menu, draws, expect, dump;
    // Checks.
    Handler expectShown, expectReadout, expectRunning, expectInterval, expectCues, expectSounding, expectStore,
        expectWindow, expectErrors, expectOpened, expectQuit, expectVariable;

    ControlId mouseControl(const std::string& name) const;
    MouseButton button(const std::string& name) const;
    int keyCode(const std::string& name) const;
    Cue cue(const std::string& name) const;
    TimerId timer(const std::string& name) const;
    std::string readoutDigit(int position) const;
    std::string readoutText() const;
    bool shown(const std::string& name) const;
    std::string variableText(const Variable& variable) const;

    std::string name_;
    std::ostream& out_;
    std::int64_t maxLinesRun_;
    int lineNumber_ = 0;
    std::int64_t linesRun_ = 0;
    FileResult result_;

    SimulatedDevice sim_;
    bool started_ = false;
    std::int64_t waitedAfterExit_ = 0;
    std::vector<std::string> cueLog_;
    std::size_t openedSeen_ = 0;
    std::map<std::string, std::int64_t, std::less<>> counters_;
};

const Run::Command Run::kCommands[] = {
    {"time", SetUp, &Run::time},           {"screen", SetUp, &Run::screen},       {"stored", SetUp, &Run::stored},
    {"nosound", SetUp, &Run::nosound},     {"cuelength", SetUp, &Run::cuelength}, {"start", SetUp, &Run::start},
    {"set", Anytime, &Run::counter, true}, {"add", Anytime, &Run::counter, true}, {"wait", Running, &Run::wait},
    {"play", Running, &Run::play},         {"down", Running, &Run::press},        {"up", Running, &Run::press},
    {"move", Running, &Run::move},         {"key", Running, &Run::key},           {"menu", Running, &Run::menu},
    {"draws", Running, &Run::draws},       {"expect", Running, &Run::expect},     {"dump", Running, &Run::dump},
};

const Run::Check Run::kChecks[] = {
    {"shown", &Run::expectShown},     {"hidden", &Run::expectShown},      {"readout", &Run::expectReadout},
    {"running", &Run::expectRunning}, {"stopped", &Run::expectRunning},   {"interval", &Run::expectInterval},
    {"cues", &Run::expectCues},       {"sounding", &Run::expectSounding}, {"silent", &Run::expectSounding},
    {"store", &Run::expectStore},     {"window", &Run::expectWindow},     {"errors", &Run::expectErrors},
    {"opened", &Run::expectOpened},   {"quit", &Run::expectQuit},
};

// In the order `dump` prints them.
const Run::Variable Run::kVariables[] = {
    {"Mode", Kind::Number, [](const GameState& s) -> std::int64_t { return s.Mode; }},
    {"InGame", Kind::Flag, [](const GameState& s) -> std::int64_t { return s.InGame; }},
    {"HeliEnabled", Kind::Flag, [](const GameState& s) -> std::int64_t { return s.HeliEnabled; }},
    {"MoveLatch", Kind::Flag, [](const GameState& s) -> std::int64_t { return s.MoveLatch; }},
    {"ButtonHeld", Kind::Flag, [](const GameState& s) -> std::int64_t { return s.ButtonHeld; }},
    {"Chances", Kind::Number, [](const GameState& s) -> std::int64_t { return s.Chances; }},
    {"HeliPos", Kind::Number, [](const GameState& s) -> std::int64_t { return s.HeliPos; }},
    {"Score", Kind::Number, [](const GameState& s) -> std::int64_t { return s.Score; }},
    {"ScoreAtMiss", Kind::Number, [](const GameState& s) -> std::int64_t { return s.ScoreAtMiss; }},
    {"HiscoreA", Kind::Number, [](const GameState& s) -> std::int64_t { return s.HiscoreA; }},
    {"HiscoreB", Kind::Number, [](const GameState& s) -> std::int64_t { return s.HiscoreB; }},
    {"RescueStep", Kind::Number, [](const GameState& s) -> std::int64_t { return s.RescueStep; }},
    {"TickCount", Kind::Number, [](const GameState& s) -> std::int64_t { return s.TickCount; }},
    {"SpawnPeriod", Kind::Number, [](const GameState& s) -> std::int64_t { return s.SpawnPeriod; }},
    {"MenCarried", Kind::Number, [](const GameState& s) -> std::int64_t { return s.MenCarried; }},
    {"MenWaiting", Kind::Number, [](const GameState& s) -> std::int64_t { return s.MenWaiting; }},
    {"DangerCount[1]", Kind::Number, [](const GameState& s) -> std::int64_t { return s.DangerCount[1]; }},
    {"DangerCount[2]", Kind::Number, [](const GameState& s) -> std::int64_t { return s.DangerCount[2]; }},
    {"DangerCount[3]", Kind::Number, [](const GameState& s) -> std::int64_t { return s.DangerCount[3]; }},
    {"DangerCount[4]", Kind::Number, [](const GameState& s) -> std::int64_t { return s.DangerCount[4]; }},
    {"DragX", Kind::Number, [](const GameState& s) -> std::int64_t { return s.DragX; }},
    {"DragY", Kind::Number, [](const GameState& s) -> std::int64_t { return s.DragY; }},
};

template <typename Entry, std::size_t N>
const Entry* findByName(const Entry (&table)[N], std::string_view name) {
    for (const Entry& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

FileResult Run::execute(const std::string& text) {
    try {
        runLines(readLines(text), 0, std::string::npos);
    } catch (const LayoutError& badLine) {
        lineNumber_ = badLine.line;
        report(name_ + ":" + std::to_string(lineNumber_) + ": error: " + badLine.what);
        result_.error = true;
    } catch (const ScriptError& error) {
        report(name_ + ":" + std::to_string(lineNumber_) + ": error: " + error.what());
        result_.error = true;
    }
    result_.passed = !result_.error && result_.failedChecks == 0;
    if (result_.passed)
        report(name_ + ": ok (" + std::to_string(result_.checks) + " checks)");
    else if (result_.error)
        report(name_ + ": FAILED (error at line " + std::to_string(lineNumber_) + ")");
    else
        report(name_ + ": FAILED (" + std::to_string(result_.failedChecks) + " of " + std::to_string(result_.checks) +
               " checks)");
    return result_;
}

void Run::runLines(const std::vector<Line>& lines, std::size_t first, std::size_t last) {
    last = std::min(last, lines.size());
    for (std::size_t i = first; i < last; ++i) {
        const Line& current = lines[i];
        lineNumber_ = current.number;
        countLineRun();
        if (current.words[0] == "repeat") {
            const Words words = splitWords(withCounters(current.raw, 1));
            if (words.size() != 2) throw ScriptError("usage: repeat N");
            const auto count = parseNumber(words[1], 0, kMaxRepeat, "repeat");
            for (std::int64_t k = 0; k < count; ++k) {
                runLines(lines, i + 1, current.blockEnd);
                // Its `end`, reached once a pass.
                lineNumber_ = lines[current.blockEnd].number;
                countLineRun();
            }
            i = current.blockEnd;  // its `end`
            continue;
        }
        line(current);
    }
}

void Run::line(const Line& current) {
    const std::string& name = current.words[0];
    const Command* command = findByName(kCommands, name);
    if (!command) {
        ensureStarted();
        throw ScriptError("unknown command: " + name);
    }
    if (command->when == SetUp && started_) throw ScriptError("set-up command after start-up: " + name);
    if (command->when == Running) ensureStarted();
    const std::size_t firstValue = command->namesCounter ? 2 : 1;
    if (!refersToCounter(current.words, firstValue)) {
        (this->*command->run)(current.words, current.raw);
        return;
    }
    const std::string raw = withCounters(current.raw, firstValue);
    (this->*command->run)(splitWords(raw), raw);
}

// The line as it runs: from its word `first` on, each word `$NAME` is replaced
// by the value of that counter; the rest of the line stays as written.
std::string Run::withCounters(const std::string& raw, std::size_t first) const {
    const std::string text = raw.substr(0, raw.find('#'));
    std::string expanded;
    std::size_t pos = 0;
    for (std::size_t index = 0;; ++index) {
        const std::size_t start = std::min(text.find_first_not_of(kBlanks, pos), text.size());
        expanded.append(text, pos, start - pos);
        if (start == text.size()) return expanded;
        pos = std::min(text.find_first_of(kBlanks, start), text.size());
        const std::string word = text.substr(start, pos - start);
        expanded += index >= first && word[0] == '$' ? counterValue(word) : word;
    }
}

std::string Run::counterValue(const std::string& word) const {
    const auto found = counters_.find(std::string_view(word).substr(1));
    if (found == counters_.end()) throw ScriptError("unknown counter: " + word);
    return std::to_string(found->second);
}

void Run::counter(const Words& words, const std::string&) {
    const std::string& command = words[0];
    if (words.size() != 3) throw ScriptError("usage: " + command + " NAME N");
    const std::string& name = words[1];
    if (!isCounterName(name)) throw ScriptError("bad counter name: " + name);
    const auto value = parseNumber(words[2], -kMaxCounter, kMaxCounter, name.c_str());
    if (command == "set") {
        counters_[name] = value;
        return;
    }
    const auto found = counters_.find(name);
    if (found == counters_.end()) throw ScriptError("unknown counter: " + name);
    const std::int64_t sum = found->second + value;
    if (sum < -kMaxCounter || sum > kMaxCounter) throw ScriptError(name + " out of range: " + std::to_string(sum));
    found->second = sum;
}

void Run::start(const Words& words, const std::string&) {
    if (words.size() != 1) throw ScriptError("start takes no arguments");
    ensureStarted();
}

void Run::time(const Words& words, const std::string&) {
    if (words.size() != 2) throw ScriptError("usage: time HH:MM:SS[.mmm]");
    int h = 0, m = 0, s = 0, ms = 0;
    char c1 = 0, c2 = 0;
    std::istringstream in(words[1]);
    in >> h >> c1 >> m >> c2 >> s;
    if (!in || c1 != ':' || c2 != ':') throw ScriptError("bad time: " + words[1]);
    if (in.peek() == '.') {
        in.get();
        std::string digits;
        in >> digits;
        // Always three digits: ".5" would otherwise read as 5 ms.
        if (digits.size() != 3) throw ScriptError("bad time: " + words[1] + " (milliseconds take three digits)");
        ms = static_cast<int>(parseNumber(digits, 0, 999, "milliseconds"));
    } else if (!in.eof()) {
        throw ScriptError("bad time: " + words[1]);
    }
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) throw ScriptError("time out of range: " + words[1]);
    sim_.clock.setStart(((h * 60LL + m) * 60 + s) * 1000 + ms);
}

void Run::screen(const Words& words, const std::string&) {
    if (words.size() != 3) throw ScriptError("usage: screen W H");
    sim_.desktop.width = static_cast<int>(parseNumber(words[1], 1, 100000, "screen width"));
    sim_.desktop.height = static_cast<int>(parseNumber(words[2], 1, 100000, "screen height"));
}

void Run::stored(const Words& words, const std::string& raw) {
    if (words.size() < 2) throw ScriptError("usage: stored NAME [TEXT]");
    if (!isStorableName(words[1])) throw ScriptError("bad store name: " + words[1]);
    sim_.store.writeText(words[1], restOfLine(raw, 2));
}

void Run::nosound(const Words& words, const std::string&) {
    if (words.size() != 1) throw ScriptError("nosound takes no arguments");
    sim_.sound.setMissingFolder(true);
}

void Run::cuelength(const Words& words, const std::string&) {
    if (words.size() != 3) throw ScriptError("usage: cuelength CUE MS");
    sim_.sound.setLength(cue(words[1]), parseNumber(words[2], 0, 3600000, "cue length"));
}

void Run::ensureStarted() {
    if (started_) return;
    started_ = true;
    sim_.device->cues().setListener(
        [this](CueOp op, Cue c) { cueLog_.push_back(std::string(cueOpName(op)) + ":" + std::string(cueName(c))); });
    sim_.device->start();
}

ControlId Run::mouseControl(const std::string& name) const {
    const auto id = controlByName(name);
    if (!id) throw ScriptError("unknown control: " + name);
    if (*id != ControlId::Im_Base && *id != ControlId::Im_ScreenTop && name.rfind("Puls_", 0) != 0)
        throw ScriptError("a segment never receives the mouse: " + name);
    return *id;
}

MouseButton Run::button(const std::string& name) const {
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    throw ScriptError("unknown mouse button: " + name);
}

int Run::keyCode(const std::string& name) const {
    static constexpr std::pair<std::string_view, int> kKeyNames[] = {
        {"left", kKeyLeft},     {"right", kKeyRight},   {"F1", functionKey(1)}, {"F2", functionKey(2)},
        {"F3", functionKey(3)}, {"F4", functionKey(4)}, {"Esc", kKeyEscape}};
    for (const auto& [keyName, code] : kKeyNames)
        if (keyName == name) return code;
    return static_cast<int>(parseNumber(name, 1, 255, "key code"));
}

Cue Run::cue(const std::string& name) const {
    const auto c = cueByName(name);
    if (!c) throw ScriptError("unknown cue: " + name);
    return *c;
}

TimerId Run::timer(const std::string& name) const {
    const auto t = timerByName(name);
    if (!t) throw ScriptError("unknown timer: " + name);
    return *t;
}

void Run::wait(const Words& words, const std::string&) {
    if (words.size() != 2) throw ScriptError("usage: wait MS");
    const auto milliseconds = parseNumber(words[1], 0, 1LL << 40, "wait");
    if (ended())
        waitedAfterExit_ += milliseconds;
    else
        sim_.device->advanceTo(sim_.device->now() + milliseconds);
}

void Run::play(const Words& words, const std::string&) {
    if (words.size() != 1) throw ScriptError("play takes no arguments");
    if (!ended()) sim_.device->Puls_PlayClick();
}

void Run::press(const Words& words, const std::string&) {
    const std::string& command = words[0];
    if (words.size() < 2 || words.size() > 5) throw ScriptError("usage: " + command + " CONTROL [BUTTON] [X Y]");
    const ControlId control = mouseControl(words[1]);
    std::size_t next = 2;
    MouseButton b = MouseButton::Left;
    if (words.size() == 3 || words.size() == 5) b = button(words[next++]);
    int x = 0, y = 0;
    if (words.size() - next == 2) {
        x = static_cast<int>(parseNumber(words[next], -100000, 100000, "x"));
        y = static_cast<int>(parseNumber(words[next + 1], -100000, 100000, "y"));
    } else if (words.size() != next) {
        throw ScriptError("usage: " + command + " CONTROL [BUTTON] [X Y]");
    }
    if (ended()) return;
    if (command == "down")
        sim_.device->pressControl(control, b, x, y);
    else
        sim_.device->releaseControl(control, b, x, y);
}

void Run::move(const Words& words, const std::string&) {
    if (words.size() != 4 && words.size() != 5) throw ScriptError("usage: move CONTROL X Y [left]");
    const ControlId control = mouseControl(words[1]);
    const int x = static_cast<int>(parseNumber(words[2], -100000, 100000, "x"));
    const int y = static_cast<int>(parseNumber(words[3], -100000, 100000, "y"));
    if (words.size() == 5 && words[4] != "left") throw ScriptError("move takes only 'left' as its button");
    if (!ended()) sim_.device->moveOverControl(control, x, y, words.size() == 5);
}

void Run::key(const Words& words, const std::string&) {
    if (words.size() != 3 || (words[1] != "down" && words[1] != "up")) throw ScriptError("usage: key down|up KEY");
    const int code = keyCode(words[2]);
    if (ended()) return;
    words[1] == "down" ? sim_.device->keyDown(code) : sim_.device->keyUp(code);
}

void Run::menu(const Words& words, const std::string&) {
    if (words.size() != 2) throw ScriptError("usage: menu ITEM");
    const auto item = menuItemByName(words[1]);
    if (!item) throw ScriptError("unknown menu item: " + words[1]);
    if (!ended()) sim_.device->chooseMenuItem(*item);
}

void Run::draws(const Words& words, const std::string&) {
    if (words.size() < 2) throw ScriptError("usage: draws B...");
    for (std::size_t i = 1; i < words.size(); ++i)
        sim_.random.force(static_cast<int>(parseNumber(words[i], 1, 4, "window")));
}

void Run::check(bool ok, const std::string& failure) {
    ++result_.checks;
    if (ok) return;
    ++result_.failedChecks;
    report(name_ + ":" + std::to_string(lineNumber_) + ": " + failure);
}

bool Run::shown(const std::string& name) const {
    if (name == "Form1") return sim_.device->windowShown(Window::Form1);
    if (name == "SplashForm") return sim_.device->windowShown(Window::SplashForm);
    if (name == "AboutForm") return sim_.device->windowShown(Window::AboutForm);
    const auto id = controlByName(name);
    if (!id) throw ScriptError("unknown control or window: " + name);
    return sim_.device->face().IsShown(*id);
}

std::string Run::readoutDigit(int position) const {
    const ControlId picture = sim_.device->face().pictureOf(sim_.device->segments().DigitPos[position]);
    for (int d = 0; d <= 9; ++d)
        if (picture == sim_.device->segments().Digits[d]) return std::to_string(d);
    return "_";
}

std::string Run::readoutText() const {
    return readoutDigit(1) + " " + readoutDigit(2) + " " + readoutDigit(3) + " " + readoutDigit(4);
}

std::string Run::variableText(const Variable& variable) const {
    const std::int64_t value = variable.read(sim_.device->state());
    if (variable.kind == Kind::Flag) return value ? "true" : "false";
    return std::to_string(value);
}

void Run::expect(const Words& words, const std::string& raw) {
    if (words.size() < 2) throw ScriptError("usage: expect WHAT ...");
    if (const Check* kind = findByName(kChecks, words[1])) {
        (this->*kind->run)(words, raw);
    } else {
        expectVariable(words, raw);
    }
}

void Run::expectShown(const Words& words, const std::string&) {
    const std::string& what = words[1];
    if (words.size() < 3) throw ScriptError("expect " + what + " needs a name");
    const bool wanted = what == "shown";
    for (std::size_t i = 2; i < words.size(); ++i) {
        const bool is = shown(words[i]);
        check(is == wanted, "expected " + words[i] + " " + what + ", got " + (is ? "shown" : "hidden"));
    }
}

// The readout a check names, as `readoutText` writes it: four positions, or
// one number, which a game shows as four digits with leading zeros.
std::string wantedReadout(const Words& words) {
    if (words.size() == 3) {
        const std::string number = std::to_string(parseNumber(words[2], 0, 9999, "readout"));
        const std::string digits = std::string(4 - number.size(), '0') + number;
        return {digits[0], ' ', digits[1], ' ', digits[2], ' ', digits[3]};
    }
    if (words.size() != 6) throw ScriptError("usage: expect readout A B C D, or expect readout N");
    std::string wanted;
    for (std::size_t i = 2; i < 6; ++i) {
        const std::string& w = words[i];
        if (w != "_" && (w.size() != 1 || w[0] < '0' || w[0] > '9')) throw ScriptError("bad readout digit: " + w);
        wanted += (i > 2 ? " " : "") + w;
    }
    return wanted;
}

void Run::expectReadout(const Words& words, const std::string&) {
    const std::string wanted = wantedReadout(words);
    const std::string got = readoutText();
    check(wanted == got, "expected readout " + wanted + ", got " + got);
}

void Run::expectRunning(const Words& words, const std::string&) {
    const std::string& what = words[1];
    if (words.size() < 3) throw ScriptError("expect " + what + " needs a timer");
    for (std::size_t i = 2; i < words.size(); ++i) {
        const bool running = sim_.device->timers().enabled(timer(words[i]));
        check(running == (what == "running"),
              "expected " + words[i] + " " + what + ", got " + (running ? "running" : "stopped"));
    }
}

void Run::expectInterval(const Words& words, const std::string&) {
    if (words.size() != 4) throw ScriptError("usage: expect interval TIMER MS");
    const int got = sim_.device->timers().interval(timer(words[2]));
    const auto wanted = parseNumber(words[3], 0, 1LL << 31, "interval");
    check(got == wanted, "expected interval of " + words[2] + " " + words[3] + ", got " + std::to_string(got));
}

void Run::expectCues(const Words& words, const std::string&) {
    const Words wanted(words.begin() + 2, words.end());
    for (const auto& op : wanted) {
        const auto colon = op.find(':');
        if (colon == std::string::npos || !cueOpByName(op.substr(0, colon)) || !cueByName(op.substr(colon + 1)))
            throw ScriptError("bad cue operation: " + op);
    }
    check(wanted == cueLog_, "expected cues [" + joinFrom(wanted, 0) + "], got [" + joinFrom(cueLog_, 0) + "]");
    cueLog_.clear();
}

void Run::expectSounding(const Words& words, const std::string&) {
    const std::string& what = words[1];
    if (words.size() < 3) throw ScriptError("expect " + what + " needs a cue");
    for (std::size_t i = 2; i < words.size(); ++i) {
        const bool sounding = sim_.sound.isSounding(cue(words[i]));
        check(sounding == (what == "sounding"),
              "expected " + words[i] + " " + what + ", got " + (sounding ? "sounding" : "silent"));
    }
}

void Run::expectStore(const Words& words, const std::string& raw) {
    if (words.size() < 4) throw ScriptError("usage: expect store NAME TEXT|none");
    const auto got = sim_.store.readText(words[2]);
    std::string wanted = restOfLine(raw, 3);
    const bool wantNone = wanted == "none";
    if (wanted == "\"\"") wanted.clear();
    const std::string gotText = got ? "'" + *got + "'" : "none";
    if (wantNone)
        check(!got, "expected store " + words[2] + " none, got " + gotText);
    else
        check(got && *got == wanted, "expected store " + words[2] + " '" + wanted + "', got " + gotText);
}

void Run::expectWindow(const Words& words, const std::string&) {
    if (words.size() != 4) throw ScriptError("usage: expect window LEFT TOP");
    const auto left = parseNumber(words[2], -100000, 100000, "left");
    const auto top = parseNumber(words[3], -100000, 100000, "top");
    check(sim_.device->windowLeft() == left && sim_.device->windowTop() == top,
          "expected window " + words[2] + " " + words[3] + ", got " + std::to_string(sim_.device->windowLeft()) + " " +
              std::to_string(sim_.device->windowTop()));
}

void Run::expectErrors(const Words& words, const std::string&) {
    if (words.size() != 3) throw ScriptError("usage: expect errors N");
    const auto wanted = parseNumber(words[2], 0, 1000000, "errors");
    const auto errors = static_cast<std::int64_t>(sim_.desktop.errors.size());
    check(errors == wanted, "expected errors " + words[2] + ", got " + std::to_string(errors));
}

void Run::expectOpened(const Words& words, const std::string&) {
    const Words wanted(words.begin() + 2, words.end());
    const Words got(sim_.desktop.opened.begin() + static_cast<long>(openedSeen_), sim_.desktop.opened.end());
    openedSeen_ = sim_.desktop.opened.size();
    bool same = wanted.size() == got.size();
    for (std::size_t i = 0; same && i < wanted.size(); ++i) same = normalisedPath(wanted[i]) == normalisedPath(got[i]);
    check(same, "expected opened [" + joinFrom(wanted, 0) + "], got [" + joinFrom(got, 0) + "]");
}

void Run::expectQuit(const Words& words, const std::string&) {
    if (words.size() != 3 || (words[2] != "true" && words[2] != "false"))
        throw ScriptError("usage: expect quit true|false");
    const bool quit = sim_.device->quitRequested();
    check(quit == (words[2] == "true"),
          std::string("expected quit ") + words[2] + ", got " + (quit ? "true" : "false"));
}

void Run::expectVariable(const Words& words, const std::string&) {
    const std::string& what = words[1];
    if (words.size() != 3) throw ScriptError("unknown check: expect " + what);
    const Variable* variable = findByName(kVariables, what);
    if (!variable) throw ScriptError("unknown variable: " + what);
    const std::string& wanted = words[2];
    if (variable->kind == Kind::Flag && wanted != "true" && wanted != "false")
        throw ScriptError("usage: expect " + what + " true|false");
    if (variable->kind == Kind::Number && !text::readDecimal<std::int64_t>(wanted))
        throw ScriptError("not a number for " + what + ": " + wanted);
    const std::string got = variableText(*variable);
    check(got == wanted, "expected " + what + " " + wanted + ", got " + got);
}

void Run::dump(const Words& words, const std::string&) {
    if (words.size() != 1) throw ScriptError("dump takes no arguments");
    report("--- " + name_ + ":" + std::to_string(lineNumber_) + " at " +
           std::to_string(sim_.device->now() + waitedAfterExit_) + " ms");
    for (const Variable& variable : kVariables)
        report("  " + std::string(variable.name) + " " + variableText(variable));
    std::string shownLine = "  shown:";
    for (const auto& control : kControls)
        if (sim_.device->face().IsShown(control.id)) shownLine += " " + std::string(control.name);
    report(shownLine);
    report("  readout: " + readoutText());
    std::string running = "  running:";
    for (int t = 0; t < kTimerCount; ++t)
        if (sim_.device->timers().enabled(static_cast<TimerId>(t)))
            running += " " + std::string(timerName(static_cast<TimerId>(t)));
    report(running);
    std::string sounding = "  sounding:";
    for (int c = 0; c < kCueCount; ++c)
        if (sim_.sound.isSounding(static_cast<Cue>(c))) sounding += " " + std::string(cueName(static_cast<Cue>(c)));
    report(sounding);
    std::string store = "  store:";
    for (const auto& [name, text] : sim_.store.values()) store += " " + name + "='" + text + "'";
    report(store);
    report("  window: " + std::to_string(sim_.device->windowLeft()) + " " + std::to_string(sim_.device->windowTop()));
}

// Why the file cannot be run, or its text.
struct FileText {
    std::string text;
    std::optional<std::string> error;
};

std::string openFailure(int error) {
    switch (error) {
    case ENOENT: return "the file does not exist";
    case EACCES: return "no permission to read it";
    case ENOTDIR: return "a part of its path is not a folder";
    case ENAMETOOLONG: return "its path is too long";
    case ELOOP: return "its path has too many symbolic links";
    default: return std::string("it cannot be opened (") + std::strerror(error) + ")";
    }
}

// Only regular files are read: opened without blocking, so that a pipe with
// no writer cannot hang the runner, and with their size capped, so that a
// device cannot flood it.
FileText readScenarioFile(const std::string& path) {
    FileText file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.error = openFailure(errno);
        return file;
    }
    struct stat status {};
    const std::string tooLarge = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    if (::fstat(fd, &status) != 0) {
        file.error = std::string("it cannot be read (") + std::strerror(errno) + ")";
    } else if (S_ISDIR(status.st_mode)) {
        file.error = "it is a folder, not a file";
    } else if (!S_ISREG(status.st_mode)) {
        file.error = "it is not a regular file (a device, a pipe or a socket)";
    } else if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
        file.error = tooLarge;
    } else {
        file.text.resize(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t filled = 0;
        for (;;) {
            if (filled == file.text.size()) {
                if (filled > kMaxFileBytes) break;
                file.text.resize(std::min(filled * 2, kMaxFileBytes + 1));
            }
            const ssize_t got = ::read(fd, file.text.data() + filled, file.text.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file.error = std::string("it cannot be read (") + std::strerror(errno) + ")";
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        if (filled > kMaxFileBytes) file.error = tooLarge;
        file.text.resize(filled);
    }
    ::close(fd);
    return file;
}

}  // namespace

FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out, std::int64_t maxLinesRun) {
    Run run(name, lengths, out, maxLinesRun);
    return run.execute(text);
}

FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out) {
    const FileText file = readScenarioFile(path);
    if (file.error) {
        out << printable(path + ": error: " + *file.error) << "\n";
        FileResult result;
        result.error = true;
        return result;
    }
    return runScenarioText(path, file.text, lengths, out);
}

}  // namespace zelvora::scenario

/*
 * Turns scenario text into a flat Script of steps. readScript cuts the text into lines, and
 * splitWords cuts each line into words, dropping everything from '#' on. readCommand and
 * readExpect then check each command and encode it as one Step through StepWriter. A step's
 * variable-length arguments go into the script's shared args array, and its strings go into one
 * texts buffer as offset/length pairs. readScript pairs repeat with end on a stack and patches
 * each Repeat's first argument with its End's step index. A line using `$` counters, or a repeat
 * whose count is not a plain number, is kept as raw text to be read when it runs. A line that
 * fails to read becomes an Unreadable step, and the rest of its block is only laid out.
 */
#include "scenario/script.h"

#include <algorithm>
#include <limits>

#include "core/app/device.h"
#include "core/platform/keys.h"
#include "core/text/ascii_text.h"
#include "scenario/variables.h"

namespace zelvora::scenario {

namespace {

// What separates words: the blanks that stream extraction skips.
constexpr std::string_view kBlanks = " \t\n\v\f\r";

// Repeated blocks run at most this many times each; counters stay far from
// the limits of their type, so that adding two never overflows.
constexpr std::int64_t kMaxRepeat = 1000000;
// 10^15 at most in either sign, so the sum of two counters, 2·10^15, stays far below the int64
// limit of about 9.2·10^18.
constexpr std::int64_t kMaxCounter = 1000000000000000;
// The longest single wait.
constexpr std::int64_t kMaxWait = 1LL << 40;

using Words = std::vector<std::string_view>;

std::string str(std::string_view text) { return std::string(text); }

// readDecimal yields nothing for text that is not a decimal number. Both bounds are inclusive.
// `what` names the field in the error, e.g. parseNumber("0", 1, 255, "key code") throws "key code
// out of range: 0".
std::int64_t parseNumber(std::string_view text, std::int64_t min, std::int64_t max, std::string_view what) {
    const auto value = text::readDecimal<std::int64_t>(text);
    if (!value) throw ScriptError("not a number for " + str(what) + ": " + str(text));
    if (*value < min || *value > max) throw ScriptError(str(what) + " out of range: " + str(text));
    return *value;
}

// A counter's name: a letter or `_`, then letters, digits and `_`.
bool isCounterName(std::string_view name) {
    // Examples: "_x1" and "Score" pass; "1x", "a-b" and the empty name fail.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto letterOrDigit = [&](char c) { return letter(c) || (c >= '0' && c <= '9'); };
    return !name.empty() && letter(name[0]) && std::all_of(name.begin(), name.end(), letterOrDigit);
}

// The store's own rule for a name: a line "NAME=TEXT" must read back as it.
bool isStorableName(std::string_view name) {
    // '=' would split the stored "NAME=TEXT" line in the wrong place, and control bytes would
    // break it across lines. Bytes from 0x80 up are let through.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '=' || byte < 0x20 || byte == 0x7F) return false;
    }
    return !name.empty();
}

// One row per command word: the When its steps are tagged with, and where counter references may
// start.
struct CommandInfo {
    std::string_view name;
    When when;
    bool namesCounter;  // its first argument is a counter's name, not a `$` value
};

// Every command word readCommand accepts. "end" is absent because readScript handles it before any
// lookup.
constexpr CommandInfo kCommandInfo[] = {
    {"time", When::SetUp, false},     {"screen", When::SetUp, false},    {"stored", When::SetUp, false},
    {"nosound", When::SetUp, false},  {"cuelength", When::SetUp, false}, {"start", When::SetUp, false},
    {"set", When::Anytime, true},     {"add", When::Anytime, true},      {"wait", When::Running, false},
    {"play", When::Running, false},   {"down", When::Running, false},    {"up", When::Running, false},
    {"move", When::Running, false},   {"key", When::Running, false},     {"menu", When::Running, false},
    {"draws", When::Running, false},  {"expect", When::Running, false},  {"dump", When::Running, false},
    {"repeat", When::Anytime, false},
};

// Linear search of the table; nullptr for an unknown word.
const CommandInfo* commandInfo(std::string_view name) {
    for (const CommandInfo& info : kCommandInfo)
        if (info.name == name) return &info;
    return nullptr;
}

// Builds one step into a script.
class StepWriter {
public:
    // The When goes in the two lowest bits of `bits`; flag() ORs its value in two bits higher, so
    // the two never overlap as long as the When fits in two bits.
    StepWriter(Script& script, std::uint32_t line, Op op, When when) : script_(script) {
        step_.line = line;
        step_.op = op;
        step_.bits = static_cast<std::uint8_t>(when);
    }
    void flag(unsigned flag) { step_.bits = static_cast<std::uint8_t>(step_.bits | (flag << 2)); }
    void value(std::uint32_t value) { step_.value = value; }
    // Splits a 64-bit value: the low 32 bits go to value and bits 32–47 to extra. Example: 2^40
    // gives value 0 and extra 256.
    void wide(std::int64_t value) {
        step_.value = static_cast<std::uint32_t>(value & 0xFFFFFFFF);
        step_.extra = static_cast<std::uint16_t>(value >> 32);
    }
    // The first argument stores, in value, the offset in script.args where this step's arguments
    // begin, and extra counts them. Any value set earlier is therefore overwritten.
    void arg(std::int64_t value) {
        if (step_.extra == 0) step_.value = static_cast<std::uint32_t>(script_.args.size());
        script_.args.push_back(static_cast<std::int32_t>(value));
        ++step_.extra;
    }
    // Two arguments, low half then high half. The shift is arithmetic, so a negative value keeps
    // its sign in the high half.
    void arg64(std::int64_t value) {
        arg(static_cast<std::int32_t>(value & 0xFFFFFFFF));
        arg(static_cast<std::int32_t>(value >> 32));
    }
    // A text takes two arguments: its offset in script.texts, then its length, so it can be sliced
    // back out of the shared buffer.
    void text(std::string_view text) {
        arg(static_cast<std::int64_t>(script_.texts.size()));
        arg(static_cast<std::int64_t>(text.size()));
        script_.texts.append(text);
    }
    // Overrides the argument count arg() kept in extra; draws uses it to record windows, not
    // groups.
    void count(std::uint16_t count) { step_.extra = count; }
    // Appends a copy of the step. Nothing reaches the script's steps until this is called, so a
    // throw before it leaves no step behind.
    void done() { script_.steps.push_back(step_); }

private:
    Script& script_;
    Step step_;
};

// Only Im_Base, Im_ScreenTop and controls whose names begin with "Puls_" take mouse input;
// rfind(..., 0) == 0 is a prefix test.
ControlId mouseControl(std::string_view name) {
    const auto id = controlByName(name);
    if (!id) throw ScriptError("unknown control: " + str(name));
    if (*id != ControlId::Im_Base && *id != ControlId::Im_ScreenTop && name.rfind("Puls_", 0) != 0)
        throw ScriptError("a segment never receives the mouse: " + str(name));
    return *id;
}

unsigned button(std::string_view name) {
    if (name == "left") return static_cast<unsigned>(MouseButton::Left);
    if (name == "right") return static_cast<unsigned>(MouseButton::Right);
    if (name == "middle") return static_cast<unsigned>(MouseButton::Middle);
    throw ScriptError("unknown mouse button: " + str(name));
}

// The named keys are tried first; any other word must be a decimal code from 1 to 255, e.g. "65"
// gives 65.
int keyCode(std::string_view name) {
    static constexpr std::pair<std::string_view, int> kKeyNames[] = {
        {"left", kKeyLeft},     {"right", kKeyRight},   {"F1", functionKey(1)}, {"F2", functionKey(2)},
        {"F3", functionKey(3)}, {"F4", functionKey(4)}, {"Esc", kKeyEscape}};
    for (const auto& [keyName, code] : kKeyNames)
        if (keyName == name) return code;
    return static_cast<int>(parseNumber(name, 1, 255, "key code"));
}

Cue cueNamed(std::string_view name) {
    const auto c = cueByName(name);
    if (!c) throw ScriptError("unknown cue: " + str(name));
    return *c;
}

TimerId timerNamed(std::string_view name) {
    const auto t = timerByName(name);
    if (!t) throw ScriptError("unknown timer: " + str(name));
    return *t;
}

// The three window names map to their own constants; any other name must be a control and is
// stored by its index.
std::int32_t shownName(std::string_view name) {
    if (name == "Form1") return kWindowForm1;
    if (name == "SplashForm") return kWindowSplash;
    if (name == "AboutForm") return kWindowAbout;
    const auto id = controlByName(name);
    if (!id) throw ScriptError("unknown control or window: " + str(name));
    return index(*id);
}

// Example: "07:05:09.250" becomes ((7·60 + 5)·60 + 9)·1000 + 250 = 25509250 ms. One-digit parts
// such as "7:5:9" are accepted too.
void readTime(StepWriter& step, const Words& words) {
    if (words.size() != 2) throw ScriptError("usage: time HH:MM:SS[.mmm]");
    const std::string_view text = words[1];
    const std::string bad = "bad time: " + str(text);
    // HH:MM:SS, each part one or more digits, then an optional .mmm.
    std::size_t pos = 0;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9) ++pos;
        if (pos == start) throw ScriptError(bad);
        // Dereferenced without a check: the slice holds only one to nine digits.
        parts[i] = static_cast<int>(*text::readDecimal<std::int64_t>(text.substr(start, pos - start)));
        if (i < 2) {
            if (pos == text.size() || text[pos] != ':') throw ScriptError(bad);
            ++pos;
        }
    }
    int ms = 0;
    if (pos < text.size() && text[pos] == '.') {
        const std::string_view digits = text.substr(pos + 1);
        // Always three digits: ".5" would otherwise read as 5 ms.
        if (digits.size() != 3) throw ScriptError(bad + " (milliseconds take three digits)");
        ms = static_cast<int>(parseNumber(digits, 0, 999, "milliseconds"));
    } else if (pos != text.size()) {
        throw ScriptError(bad);
    }
    const int h = parts[0], m = parts[1], s = parts[2];
    // The largest accepted time, 23:59:59.999, is 86399999 ms, well inside the uint32 value.
    if (h > 23 || m > 59 || s > 59) throw ScriptError("time out of range: " + str(text));
    step.value(static_cast<std::uint32_t>(((h * 60LL + m) * 60 + s) * 1000 + ms));
}

// Takes 2 to 5 words. A button word is present exactly when the count is 3 or 5, and two words
// after it are X Y. The button goes in the flag bits, Left by default.
void readPress(StepWriter& step, const Words& words) {
    const std::string command = str(words[0]);
    if (words.size() < 2 || words.size() > 5) throw ScriptError("usage: " + command + " CONTROL [BUTTON] [X Y]");
    step.value(static_cast<std::uint32_t>(index(mouseControl(words[1]))));
    std::size_t next = 2;
    unsigned b = static_cast<unsigned>(MouseButton::Left);
    if (words.size() == 3 || words.size() == 5) b = button(words[next++]);
    step.flag(b);
    if (words.size() - next == 2) {
        const auto x = parseNumber(words[next], -100000, 100000, "x");
        const auto y = parseNumber(words[next + 1], -100000, 100000, "y");
        // With coordinates, the first arg() replaces value with the args offset, so the control is
        // written again as the first of three arguments.
        const std::uint32_t control = index(mouseControl(words[1]));
        step.arg(control);
        step.arg(x);
        step.arg(y);
    } else if (words.size() != next) {
        throw ScriptError("usage: " + command + " CONTROL [BUTTON] [X Y]");
    }
}

// The readout a check names, as four characters: four positions, or one
// number, which a game shows as four digits with leading zeros.
void readReadout(StepWriter& step, const Words& words) {
    std::string wanted;
    if (words.size() == 3) {
        const std::string number = std::to_string(parseNumber(words[2], 0, 9999, "readout"));
        wanted = std::string(4 - number.size(), '0') + number;
    } else if (words.size() == 6) {
        for (std::size_t i = 2; i < 6; ++i) {
            const std::string_view w = words[i];
            if (w != "_" && (w.size() != 1 || w[0] < '0' || w[0] > '9'))
                throw ScriptError("bad readout digit: " + str(w));
            wanted += w[0];
        }
    } else {
        throw ScriptError("usage: expect readout A B C D, or expect readout N");
    }
    std::uint32_t packed = 0;
    // Each character takes one byte, the first in the highest, e.g. "0042" packs to 0x30303432.
    for (const char c : wanted) packed = packed << 8 | static_cast<unsigned char>(c);
    step.value(packed);
}

// Dispatches on the second word, and each kind writes exactly one Running step. Kinds that take a
// list add one argument per name; "cues" and "opened" also accept an empty list.
void readExpect(Script& script, std::uint32_t line, const Words& words, std::string_view text) {
    if (words.size() < 2) throw ScriptError("usage: expect WHAT ...");
    const std::string_view what = words[1];
    const auto writer = [&](Op op) { return StepWriter(script, line, op, When::Running); };
    const auto needsNames = [&](const char* kind) {
        if (words.size() < 3) throw ScriptError("expect " + str(what) + " needs " + kind);
    };
    if (what == "shown" || what == "hidden") {
        needsNames("a name");
        StepWriter step = writer(what == "shown" ? Op::ExpectShown : Op::ExpectHidden);
        for (std::size_t i = 2; i < words.size(); ++i) step.arg(shownName(words[i]));
        step.done();
    } else if (what == "readout") {
        StepWriter step = writer(Op::ExpectReadout);
        readReadout(step, words);
        step.done();
    } else if (what == "running" || what == "stopped") {
        needsNames("a timer");
        StepWriter step = writer(what == "running" ? Op::ExpectRunning : Op::ExpectStopped);
        for (std::size_t i = 2; i < words.size(); ++i) step.arg(static_cast<int>(timerNamed(words[i])));
        step.done();
    } else if (what == "interval") {
        if (words.size() != 4) throw ScriptError("usage: expect interval TIMER MS");
        StepWriter step = writer(Op::ExpectInterval);
        step.arg(static_cast<int>(timerNamed(words[2])));
        step.arg64(parseNumber(words[3], 0, 1LL << 31, "interval"));
        step.done();
    } else if (what == "cues") {
        StepWriter step = writer(Op::ExpectCues);
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string_view op = words[i];
            const auto colon = op.find(':');
            const auto cueOp = colon == std::string_view::npos ? std::nullopt : cueOpByName(op.substr(0, colon));
            const auto cue = colon == std::string_view::npos ? std::nullopt : cueByName(op.substr(colon + 1));
            if (!cueOp || !cue) throw ScriptError("bad cue operation: " + str(op));
            // The operation and the cue share one int as op·kCueCount + cue, so both come back by
            // division and remainder.
            step.arg(static_cast<int>(*cueOp) * kCueCount + static_cast<int>(*cue));
        }
        step.done();
    } else if (what == "sounding" || what == "silent") {
        needsNames("a cue");
        StepWriter step = writer(what == "sounding" ? Op::ExpectSounding : Op::ExpectSilent);
        for (std::size_t i = 2; i < words.size(); ++i) step.arg(static_cast<int>(cueNamed(words[i])));
        step.done();
    } else if (what == "store") {
        if (words.size() < 4) throw ScriptError("usage: expect store NAME TEXT|none");
        StepWriter step = writer(Op::ExpectStore);
        step.text(words[2]);
        // The text is the rest of the line as written.
        step.text(restOfLine(text, 3));
        step.done();
    } else if (what == "window") {
        if (words.size() != 4) throw ScriptError("usage: expect window LEFT TOP");
        StepWriter step = writer(Op::ExpectWindow);
        step.arg(parseNumber(words[2], -100000, 100000, "left"));
        step.arg(parseNumber(words[3], -100000, 100000, "top"));
        step.done();
    } else if (what == "errors") {
        if (words.size() != 3) throw ScriptError("usage: expect errors N");
        StepWriter step = writer(Op::ExpectErrors);
        step.value(static_cast<std::uint32_t>(parseNumber(words[2], 0, 1000000, "errors")));
        step.done();
    } else if (what == "opened") {
        StepWriter step = writer(Op::ExpectOpened);
        for (std::size_t i = 2; i < words.size(); ++i) step.text(words[i]);
        step.done();
    } else if (what == "quit") {
        if (words.size() != 3 || (words[2] != "true" && words[2] != "false"))
            throw ScriptError("usage: expect quit true|false");
        StepWriter step = writer(Op::ExpectQuit);
        step.value(words[2] == "true");
        step.done();
    } else {
        // Any other word is read as a variable name. Its id goes in the flag bits and the wanted
        // value in two arguments: 1 or 0 for a flag variable, any int64 decimal otherwise.
        if (words.size() != 3) throw ScriptError("unknown check: expect " + str(what));
        const auto variable = variableByName(what);
        if (!variable) throw ScriptError("unknown variable: " + str(what));
        const std::string_view wanted = words[2];
        StepWriter step = writer(Op::ExpectVariable);
        step.flag(static_cast<unsigned>(*variable));
        if (variableIsFlag(*variable)) {
            if (wanted != "true" && wanted != "false") throw ScriptError("usage: expect " + str(what) + " true|false");
            step.arg64(wanted == "true");
        } else {
            const auto number = text::readDecimal<std::int64_t>(wanted);
            if (!number) throw ScriptError("not a number for " + str(what) + ": " + str(wanted));
            step.arg64(*number);
        }
        step.done();
    }
}

// The table lookup comes first, so an unknown word is reported before its arguments are checked.
// Each branch checks the word count and writes one step. The repeat branch here is reached only
// through readLineInto, since readScript handles repeat itself.
void readCommand(Script& script, std::uint32_t line, const Words& words, std::string_view text) {
    const std::string_view name = words[0];
    const CommandInfo* info = commandInfo(name);
    if (!info) throw ScriptError("unknown command: " + str(name));
    if (name == "expect") return readExpect(script, line, words, text);
    const auto noArguments = [&](Op op) {
        if (words.size() != 1) throw ScriptError(str(name) + " takes no arguments");
        StepWriter(script, line, op, info->when).done();
    };
    if (name == "start") return noArguments(Op::Start);
    if (name == "nosound") return noArguments(Op::NoSound);
    if (name == "play") return noArguments(Op::Play);
    if (name == "dump") return noArguments(Op::Dump);
    if (name == "time") {
        StepWriter step(script, line, Op::Time, info->when);
        readTime(step, words);
        return step.done();
    }
    if (name == "screen") {
        if (words.size() != 3) throw ScriptError("usage: screen W H");
        StepWriter step(script, line, Op::Screen, info->when);
        step.arg(parseNumber(words[1], 1, 100000, "screen width"));
        step.arg(parseNumber(words[2], 1, 100000, "screen height"));
        return step.done();
    }
    if (name == "stored") {
        if (words.size() < 2) throw ScriptError("usage: stored NAME [TEXT]");
        if (!isStorableName(words[1])) throw ScriptError("bad store name: " + str(words[1]));
        StepWriter step(script, line, Op::Stored, info->when);
        step.text(words[1]);
        // Empty when no TEXT follows the name.
        step.text(restOfLine(text, 2));
        return step.done();
    }
    if (name == "cuelength") {
        if (words.size() != 3) throw ScriptError("usage: cuelength CUE MS");
        StepWriter step(script, line, Op::CueLength, info->when);
        step.flag(static_cast<unsigned>(cueNamed(words[1])));
        step.value(static_cast<std::uint32_t>(parseNumber(words[2], 0, 3600000, "cue length")));
        return step.done();
    }
    if (name == "set" || name == "add") {
        if (words.size() != 3) throw ScriptError("usage: " + str(name) + " NAME N");
        if (!isCounterName(words[1])) throw ScriptError("bad counter name: " + str(words[1]));
        StepWriter step(script, line, name == "set" ? Op::Set : Op::Add, info->when);
        // The counter's own name labels any number error.
        const auto value = parseNumber(words[2], -kMaxCounter, kMaxCounter, words[1]);
        step.text(words[1]);
        step.arg64(value);
        return step.done();
    }
    if (name == "wait") {
        if (words.size() != 2) throw ScriptError("usage: wait MS");
        StepWriter step(script, line, Op::Wait, info->when);
        step.wide(parseNumber(words[1], 0, kMaxWait, "wait"));
        return step.done();
    }
    if (name == "down" || name == "up") {
        StepWriter step(script, line, name == "down" ? Op::Down : Op::Up, info->when);
        readPress(step, words);
        return step.done();
    }
    if (name == "move") {
        if (words.size() != 4 && words.size() != 5) throw ScriptError("usage: move CONTROL X Y [left]");
        StepWriter step(script, line, Op::Move, info->when);
        const ControlId control = mouseControl(words[1]);
        const auto x = parseNumber(words[2], -100000, 100000, "x");
        const auto y = parseNumber(words[3], -100000, 100000, "y");
        if (words.size() == 5 && words[4] != "left") throw ScriptError("move takes only 'left' as its button");
        // 1 when "left" is given, so the move happens with the left button held; 0 otherwise.
        step.flag(words.size() == 5);
        step.arg(index(control));
        step.arg(x);
        step.arg(y);
        return step.done();
    }
    if (name == "key") {
        if (words.size() != 3 || (words[1] != "down" && words[1] != "up")) throw ScriptError("usage: key down|up KEY");
        StepWriter step(script, line, words[1] == "down" ? Op::KeyDown : Op::KeyUp, info->when);
        step.value(static_cast<std::uint32_t>(keyCode(words[2])));
        return step.done();
    }
    if (name == "menu") {
        if (words.size() != 2) throw ScriptError("usage: menu ITEM");
        const auto item = menuItemByName(words[1]);
        if (!item) throw ScriptError("unknown menu item: " + str(words[1]));
        StepWriter step(script, line, Op::Menu, info->when);
        step.value(static_cast<std::uint32_t>(*item));
        return step.done();
    }
    if (name == "draws") {
        if (words.size() < 2) throw ScriptError("usage: draws B...");
        // Sixteen windows to an argument, two bits each.
        std::vector<std::int32_t> packed((words.size() - 1 + 15) / 16);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto window = static_cast<std::uint32_t>(parseNumber(words[i], 1, 4, "window") - 1);
            packed[(i - 1) / 16] = static_cast<std::int32_t>(static_cast<std::uint32_t>(packed[(i - 1) / 16]) |
                                                             window << (2 * ((i - 1) % 16)));
        }
        StepWriter step(script, line, Op::Draws, info->when);
        for (const std::int32_t group : packed) step.arg(group);
        step.count(static_cast<std::uint16_t>(words.size() - 1));
        return step.done();
    }
    if (name == "repeat") {
        if (words.size() != 2) throw ScriptError("usage: repeat N");
        StepWriter step(script, line, Op::Repeat, info->when);
        // Stays 0 here, because readLineInto reads a single line and no end pairs with it.
        step.arg(0);  // its End, filled in by the reader
        step.arg(parseNumber(words[1], 0, kMaxRepeat, "repeat"));
        return step.done();
    }
}

// Whether a word from `first` on stands for a counter's value.
bool refersToCounter(const Words& words, std::size_t first) {
    // splitWords never yields an empty word, so words[i][0] always exists.
    for (std::size_t i = first; i < words.size(); ++i)
        if (words[i][0] == '$') return true;
    return false;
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

}  // namespace

// Everything from the first '#' is dropped, even mid-word. The words are views into `line`, so
// they stay valid only as long as its storage does.
void splitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    line = line.substr(0, line.find('#'));
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = line.find_first_not_of(kBlanks, pos);
        if (start == std::string_view::npos) return;
        pos = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, pos - start));
    }
}

// Only spaces and tabs separate the skipped words, and trailing CR is trimmed. Example: "stored hi
// a b  # c" with skip 2 gives "a b". The result is empty when fewer words than `skip` are present,
// or none follow them.
std::string_view restOfLine(std::string_view line, int skip) {
    const std::string_view text = line.substr(0, line.find('#'));
    std::size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) return {};
        pos = text.find_first_of(" \t", pos);
        if (pos == std::string_view::npos) return {};
    }
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(pos, end - pos + 1);
}

// A C1 control (C2 followed by 80–9F) becomes one escape of its second byte, e.g. C2 85 shows as
// "\x85", not "\xc2\x85". Any other byte that starts no printable sequence, such as FF, shows as
// its own "\xff".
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

// Reads one line into one step. Any error comes out as a ScriptError instead of an Unreadable
// step.
void readLineInto(Script& script, std::uint32_t line, std::string_view text) {
    Words words;
    splitWords(text, words);
    if (words.empty()) throw ScriptError("an empty line");
    readCommand(script, line, words, text);
}

// Whether a line holds a word before its comment.
bool holdsWords(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    return first != std::string_view::npos && line[first] != '#';
}

// Each line with words writes at most one step, so the room reserved here is never outgrown.
Script readScript(std::string_view text) {
    Script script;
    // One step a line with words: the steps' room is taken once.
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        lines += holdsWords(text.substr(start, stop - start));
        start = stop + 1;
    }
    script.steps.reserve(lines);
    // The open blocks' Repeat steps. Past a line the runner cannot
    // understand, nothing of its block runs: its lines are only laid out.
    struct Block {
        std::uint32_t repeat;  // its step, when written
        std::uint32_t line;
        bool written;
    };
    std::vector<Block> open;
    // The depth of open blocks at which an unreadable line was met; kAllReached while none is
    // pending.
    constexpr std::size_t kAllReached = SIZE_MAX;
    std::size_t unreachableBelow = kAllReached;  // the depth of the block that stops
    Words words;
    std::size_t start = 0;
    for (std::uint32_t number = 1; start < text.size(); ++number) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        // Records the layout error at this line and stops; steps written before it stay in the
        // script.
        const auto fail = [&](std::string what) {
            script.layout = LayoutError{static_cast<int>(number), std::move(what)};
            return script;
        };
        if (line.size() > kMaxLineBytes)
            return fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        splitWords(line, words);
        if (words.empty()) continue;
        const std::string_view name = words[0];
        const bool skipped = unreachableBelow != kAllReached;
        if (name == "end") {
            if (words.size() != 1) return fail("end takes no arguments");
            if (open.empty()) return fail("end without repeat");
            // The end that closes the block holding the unreadable line makes later lines readable
            // again.
            if (unreachableBelow == open.size()) unreachableBelow = kAllReached;
            // The Repeat's first argument gets the index the End is about to take, and the End's
            // value points back to the Repeat. Example: a Repeat at step 3 whose End becomes step
            // 7 gets 7, and the End gets 3.
            if (open.back().written) {
                const Step& repeat = script.steps[open.back().repeat];
                script.args[repeat.value] = static_cast<std::int32_t>(script.steps.size());
                StepWriter step(script, number, Op::End, When::Anytime);
                step.value(open.back().repeat);
                step.done();
            }
            open.pop_back();
            continue;
        }
        if (name == "repeat") {
            if (open.size() == kMaxNesting)
                return fail("repeat blocks are nested more than " + std::to_string(kMaxNesting) + " deep");
            // A repeat inside a skipped part is still pushed, unwritten, so its end pairs with it
            // and not with an outer block.
            open.push_back({static_cast<std::uint32_t>(script.steps.size()), number, !skipped});
            if (skipped) continue;
            std::optional<std::int64_t> count;
            // A count is fixed only for exactly one plain number from 0 to kMaxRepeat. Otherwise,
            // whether a `$` word, a wrong word count or a bad number, the whole line is kept as
            // text under kRaw, and any error comes out only when it runs.
            if (words.size() == 2 && !refersToCounter(words, 1)) {
                try {
                    count = parseNumber(words[1], 0, kMaxRepeat, "repeat");
                } catch (const ScriptError&) {
                }
            }
            StepWriter step(script, number, Op::Repeat, When::Anytime);
            step.arg(0);  // its End, filled in there
            // Otherwise its count is read when it runs, counters put in.
            count ? step.arg(*count) : step.text(line);
            step.done();
            if (!count) script.steps.back().bits |= kRaw;
            continue;
        }
        if (skipped) continue;
        const CommandInfo* info = commandInfo(name);
        const When when = info ? info->when : When::Running;
        // For set and add the first argument is the counter's name, so `$` is looked for from the
        // second. Unknown commands fall through to readCommand, which throws, and their Unreadable
        // step is tagged Running.
        if (info && refersToCounter(words, info->namesCounter ? 2 : 1)) {
            StepWriter step(script, number, Op::WithCounters, when);
            step.text(line);
            step.done();
            continue;
        }
        // Remembered so a step that threw after writing some arguments or texts leaves none of
        // them behind.
        const std::size_t args = script.args.size(), texts = script.texts.size();
        try {
            readCommand(script, number, words, line);
        } catch (const ScriptError&) {
            script.args.resize(args);
            script.texts.resize(texts);
            StepWriter step(script, number, Op::Unreadable, when);
            step.text(line);
            step.done();
            // Every later line at this depth or deeper is skipped until the end that closes this
            // block; at the top level, that is the rest of the text.
            unreachableBelow = open.size();
        }
    }
    // An unclosed repeat is reported at the innermost open repeat's line. All steps read so far
    // are kept.
    if (!open.empty()) {
        script.layout = LayoutError{static_cast<int>(open.back().line), "repeat without end"};
    }
    return script;
}

}  // namespace zelvora::scenario

/*
 * Reads a replay's text line by line into a ReplayScript of set-up values and timed steps, or else
 * into the first line's refusal. readReplayScript cuts the text at newlines and drops comments
 * through wordsOf. It passes each non-empty word list to readLine, which records a set-up value,
 * appends a step or throws a Refusal. The first Refusal ends reading as "line N: reason". A
 * started flag, shared across all lines, refuses time, screen and stored once any line of the
 * running part has been read.
 */
#include "replay/replay_script.h"

#include <sstream>

#include "core/platform/keys.h"
#include "core/text/ascii_text.h"

namespace zelvora::replay {

namespace {

// Thrown by the helpers below and caught only in readReplayScript, which puts the line number in
// front of `what`.
struct Refusal {
    std::string what;
};

using Words = std::vector<std::string>;

// A word from the file as messages show it: bytes outside printable ASCII
// are written as \xNN, so that a binary file cannot act on a terminal.
std::string shown(const std::string& word) {
    static const char* const hex = "0123456789abcdef";
    std::string text;
    // At most 64 bytes are shown, and "..." marks a longer word. Each other byte becomes two hex
    // digits, high nibble first, so byte 7 is written \x07.
    for (const char c : word.substr(0, 64)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0xF];
        }
    }
    return word.size() > 64 ? text + "..." : text;
}

Words wordsOf(const std::string& line) {
    // Everything from the first '#' on is dropped: "wait 50 # pause" gives the words wait and 50,
    // and a line holding only a comment gives none and is skipped.
    std::istringstream stream(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

std::int64_t number(const std::string& text, std::int64_t min, std::int64_t max) {
    const auto value = text::readDecimal<std::int64_t>(text);
    // Text that readDecimal rejects, or that lies outside [min, max], refuses the line; a draws
    // word of 5 fails its range of 1 to 4.
    if (!value || *value < min || *value > max) throw Refusal{"bad number: " + shown(text)};
    return *value;
}

ControlId mouseControl(const std::string& name) {
    const auto id = controlByName(name);
    // Only Im_Base, Im_ScreenTop and controls named with the Puls_ prefix are accepted, the same
    // set the recorder's mouseControlName writes.
    if (!id || (*id != ControlId::Im_Base && *id != ControlId::Im_ScreenTop && name.rfind("Puls_", 0) != 0))
        throw Refusal{"not a control the mouse reaches: " + shown(name)};
    return *id;
}

MouseButton mouseButton(const std::string& name) {
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    throw Refusal{"unknown mouse button: " + shown(name)};
}

int keyCode(const std::string& name) {
    if (name == "left") return kKeyLeft;
    if (name == "right") return kKeyRight;
    if (name == "Esc") return kKeyEscape;
    // Only F1 to F4 are function keys. "F5" falls through to number, which refuses it because it
    // is not decimal.
    if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '4') return functionKey(name[1] - '0');
    // Any other key is a decimal code from 1 to 255, as the recorder writes a key it cannot name.
    return static_cast<int>(number(name, 1, 255));
}

// Gives milliseconds since midnight: "16:20:31.250" is ((16*60+20)*60+31)*1000+250 = 58831250. The
// digits after the dot are read as a whole number of milliseconds, so ".5" gives 5 ms; the
// recorder always writes three digits.
std::int64_t timeOfDay(const std::string& text) {
    int h = 0, m = 0, s = 0, ms = 0;
    char c1 = 0, c2 = 0, dot = 0;
    std::istringstream in(text);
    in >> h >> c1 >> m >> c2 >> s;
    if (!in || c1 != ':' || c2 != ':' || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        throw Refusal{"bad time: " + shown(text)};
    // Reading the dot fails at the end of the text, so a time with no fraction keeps ms at 0. Any
    // other trailing character refuses the line.
    if (in >> dot) {
        if (dot != '.' || !(in >> ms) || ms < 0 || ms > 999) throw Refusal{"bad time: " + shown(text)};
    }
    return ((h * 60LL + m) * 60 + s) * 1000 + ms;
}

MouseStep mouseStep(const Words& w) {
    // w[0] always exists, because readLine is called only with a non-empty list.
    MouseStep step{w[0] == "down" ? MouseStep::Down : MouseStep::Up, ControlId::None};
    if (w.size() < 2 || w.size() > 5) throw Refusal{"usage: " + w[0] + " CONTROL [BUTTON] [X Y]"};
    step.control = mouseControl(w[1]);
    std::size_t next = 2;
    // Forms by word count: 2 gives a control; 3 adds a button; 4 adds x and y with the left
    // button; 5 gives all three. For example "down Puls_GameA left 10 20" is size 5: the button is
    // left and the two words left are the coordinates.
    if (w.size() == 3 || w.size() == 5) step.button = mouseButton(w[next++]);
    if (w.size() - next == 2) {
        step.x = static_cast<int>(number(w[next], -100000, 100000));
        step.y = static_cast<int>(number(w[next + 1], -100000, 100000));
    }
    return step;
}

void readLine(const Words& w, ReplayScript& script, bool& started) {
    const std::string& command = w[0];
    // These three commands fill the set-up and are allowed only before the first line of the
    // running part.
    const bool setUp = command == "time" || command == "screen" || command == "stored";
    if (setUp && started) throw Refusal{"set-up after start-up: " + command};
    if (command == "time" && w.size() == 2) {
        script.setUp.timeOfDayMs = timeOfDay(w[1]);
    } else if (command == "screen" && w.size() == 3) {
        script.setUp.screenWidth = static_cast<int>(number(w[1], 1, 100000));
        script.setUp.screenHeight = static_cast<int>(number(w[2], 1, 100000));
    } else if (command == "stored" && w.size() >= 2) {
        std::string text;
        for (std::size_t i = 2; i < w.size(); ++i) text += (i > 2 ? " " : "") + w[i];
        script.setUp.stored.emplace_back(w[1], text);
    } else if (command == "start" && w.size() == 1) {
        started = true;
    } else if (command == "expect") {
        // An expect line stores no step; the watcher skips checks, and the runner does them when
        // it verifies the replay.
        started = true;  // checks are the runner's
    } else if (command == "wait" && w.size() == 2) {
        started = true;
        // Each wait is bounded alone and in total, and lengthMs keeps the total. Waits of 23 hours
        // and then 2 hours refuse the second with "lasts longer than a day".
        const std::int64_t ms = number(w[1], 0, kLongestReplayMs);
        script.lengthMs += ms;
        if (script.lengthMs > kLongestReplayMs) throw Refusal{"the replay lasts longer than a day"};
        script.steps.push_back(WaitStep{ms});
    } else if (command == "play" && w.size() == 1) {
        started = true;
        script.steps.push_back(PlayStep{});
    } else if (command == "down" || command == "up") {
        started = true;
        script.steps.push_back(mouseStep(w));
    } else if (command == "move" && (w.size() == 4 || (w.size() == 5 && w[4] == "left"))) {
        started = true;
        script.steps.push_back(MouseStep{MouseStep::Move, mouseControl(w[1]), MouseButton::Left,
                                         static_cast<int>(number(w[2], -100000, 100000)),
                                         static_cast<int>(number(w[3], -100000, 100000)), w.size() == 5});
    } else if (command == "key" && w.size() == 3 && (w[1] == "down" || w[1] == "up")) {
        started = true;
        script.steps.push_back(KeyStep{w[1] == "down", keyCode(w[2])});
    } else if (command == "menu" && w.size() == 2) {
        started = true;
        const auto item = menuItemByName(w[1]);
        if (!item) throw Refusal{"unknown menu item: " + shown(w[1])};
        script.steps.push_back(MenuStep{*item});
    } else if (command == "draws" && w.size() >= 2) {
        started = true;
        DrawsStep draws;
        // Each word is a window from 1 to 4, matching the recorder's value + 1 for its four-way
        // draws.
        for (std::size_t i = 1; i < w.size(); ++i) draws.windows.push_back(static_cast<int>(number(w[i], 1, 4)));
        script.steps.push_back(std::move(draws));
    } else {
        // Anything else is refused, including a known command with the wrong number of words.
        throw Refusal{"a replay holds no such line: " + shown(command)};
    }
}

}  // namespace

ScriptReading readReplayScript(const std::string& text) {
    ScriptReading reading;
    ReplayScript script;
    bool started = false;
    std::size_t start = 0;
    // Lines are numbered from 1, and a last line with no newline is read up to the end of the
    // text. Text that ends in '\n' adds no empty line, because start then reaches the size.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        const Words words = wordsOf(text.substr(start, stop - start));
        start = stop + 1;
        if (words.empty()) continue;
        try {
            readLine(words, script, started);
        } catch (const Refusal& refusal) {
            // The first refusal returns with script left empty, so a reading holds either a script
            // or an error.
            reading.error = "line " + std::to_string(number) + ": " + refusal.what;
            return reading;
        }
    }
    reading.script = std::move(script);
    return reading;
}

}  // namespace zelvora::replay

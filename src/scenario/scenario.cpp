#include "scenario.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/device.h"
#include "platform/keys.h"
#include "simulated_device.h"

namespace zelvora::scenario {

namespace {

// A line the runner cannot understand.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream stream(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

std::int64_t parseNumber(const std::string& text, std::int64_t min, std::int64_t max, const char* what) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
        throw ScriptError(std::string("not a number for ") + what + ": " + text);
    }
    if (used != text.size()) throw ScriptError(std::string("not a number for ") + what + ": " + text);
    if (value < min || value > max) throw ScriptError(std::string(what) + " out of range: " + text);
    return value;
}

std::string joinFrom(const std::vector<std::string>& words, std::size_t first) {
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

class Run {
public:
    Run(std::string name, const CueLengths& lengths, std::ostream& out) : name_(std::move(name)), out_(out) {
        for (int i = 0; i < kCueCount; ++i) sim_.sound.setLength(static_cast<Cue>(i), lengths[static_cast<size_t>(i)]);
    }

    FileResult execute(const std::string& text);

private:
    void line(const std::vector<std::string>& words, const std::string& raw);
    bool setupCommand(const std::vector<std::string>& words, const std::string& raw);
    void ensureStarted();
    void event(const std::vector<std::string>& words);
    void expect(const std::vector<std::string>& words, const std::string& raw);
    void check(bool ok, const std::string& failure);
    void dump();

    ControlId mouseControl(const std::string& name) const;
    MouseButton button(const std::string& name) const;
    int keyCode(const std::string& name) const;
    Cue cue(const std::string& name) const;
    TimerId timer(const std::string& name) const;
    std::optional<std::string> variable(const std::string& name) const;
    std::string readoutDigit(int position) const;
    bool shown(const std::string& name) const;

    std::string name_;
    std::ostream& out_;
    int lineNumber_ = 0;
    FileResult result_;

    SimulatedDevice sim_;
    bool started_ = false;
    std::vector<std::string> cueLog_;
    std::size_t openedSeen_ = 0;
};

FileResult Run::execute(const std::string& text) {
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        ++lineNumber_;
        const auto words = splitWords(raw);
        if (words.empty()) continue;
        try {
            line(words, raw);
        } catch (const ScriptError& error) {
            out_ << name_ << ":" << lineNumber_ << ": error: " << error.what() << "\n";
            result_.error = true;
            break;
        }
    }
    result_.passed = !result_.error && result_.failedChecks == 0;
    if (result_.passed)
        out_ << name_ << ": ok (" << result_.checks << " checks)\n";
    else if (result_.error)
        out_ << name_ << ": FAILED (error at line " << lineNumber_ << ")\n";
    else
        out_ << name_ << ": FAILED (" << result_.failedChecks << " of " << result_.checks << " checks)\n";
    return result_;
}

void Run::line(const std::vector<std::string>& words, const std::string& raw) {
    if (setupCommand(words, raw)) return;
    ensureStarted();
    if (words[0] == "expect")
        expect(words, raw);
    else if (words[0] == "dump")
        dump();
    else
        event(words);
}

bool Run::setupCommand(const std::vector<std::string>& words, const std::string& raw) {
    static const std::vector<std::string> setup{"time", "screen", "stored", "nosound", "cuelength", "start"};
    if (std::find(setup.begin(), setup.end(), words[0]) == setup.end()) return false;
    if (started_) throw ScriptError("set-up command after start-up: " + words[0]);
    const std::string& command = words[0];
    if (command == "start") {
        if (words.size() != 1) throw ScriptError("start takes no arguments");
        ensureStarted();
    } else if (command == "time") {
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
    } else if (command == "screen") {
        if (words.size() != 3) throw ScriptError("usage: screen W H");
        sim_.desktop.width = static_cast<int>(parseNumber(words[1], 1, 100000, "screen width"));
        sim_.desktop.height = static_cast<int>(parseNumber(words[2], 1, 100000, "screen height"));
    } else if (command == "stored") {
        if (words.size() < 2) throw ScriptError("usage: stored NAME [TEXT]");
        sim_.store.writeText(words[1], restOfLine(raw, 2));
    } else if (command == "nosound") {
        if (words.size() != 1) throw ScriptError("nosound takes no arguments");
        sim_.sound.setMissingFolder(true);
    } else if (command == "cuelength") {
        if (words.size() != 3) throw ScriptError("usage: cuelength CUE MS");
        sim_.sound.setLength(cue(words[1]), parseNumber(words[2], 0, 3600000, "cue length"));
    }
    return true;
}

void Run::ensureStarted() {
    if (started_) return;
    started_ = true;
    sim_.device->cues().setListener([this](CueOp op, Cue c) {
        cueLog_.push_back(std::string(cueOpName(op)) + ":" + std::string(cueName(c)));
    });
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
    static const std::map<std::string, int> names{
        {"left", kKeyLeft},          {"right", kKeyRight},        {"F1", functionKey(1)}, {"F2", functionKey(2)},
        {"F3", functionKey(3)}, {"F4", functionKey(4)}, {"Esc", kKeyEscape}};
    if (const auto it = names.find(name); it != names.end()) return it->second;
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

void Run::event(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    Device& device = *sim_.device;
    if (command == "wait") {
        if (words.size() != 2) throw ScriptError("usage: wait MS");
        device.advanceTo(device.now() + parseNumber(words[1], 0, 1LL << 40, "wait"));
    } else if (command == "play") {
        if (words.size() != 1) throw ScriptError("play takes no arguments");
        device.Puls_PlayClick();
    } else if (command == "down" || command == "up") {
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
        if (command == "down")
            device.pressControl(control, b, x, y);
        else
            device.releaseControl(control, b, x, y);
    } else if (command == "move") {
        if (words.size() != 4 && words.size() != 5) throw ScriptError("usage: move CONTROL X Y [left]");
        const ControlId control = mouseControl(words[1]);
        const int x = static_cast<int>(parseNumber(words[2], -100000, 100000, "x"));
        const int y = static_cast<int>(parseNumber(words[3], -100000, 100000, "y"));
        if (words.size() == 5 && words[4] != "left") throw ScriptError("move takes only 'left' as its button");
        device.moveOverControl(control, x, y, words.size() == 5);
    } else if (command == "key") {
        if (words.size() != 3 || (words[1] != "down" && words[1] != "up")) throw ScriptError("usage: key down|up KEY");
        const int key = keyCode(words[2]);
        words[1] == "down" ? device.keyDown(key) : device.keyUp(key);
    } else if (command == "menu") {
        if (words.size() != 2) throw ScriptError("usage: menu ITEM");
        const auto item = menuItemByName(words[1]);
        if (!item) throw ScriptError("unknown menu item: " + words[1]);
        device.chooseMenuItem(*item);
    } else if (command == "draws") {
        if (words.size() < 2) throw ScriptError("usage: draws B...");
        for (std::size_t i = 1; i < words.size(); ++i)
            sim_.random.force(static_cast<int>(parseNumber(words[i], 1, 4, "window")));
    } else {
        throw ScriptError("unknown command: " + command);
    }
}

void Run::check(bool ok, const std::string& failure) {
    ++result_.checks;
    if (ok) return;
    ++result_.failedChecks;
    out_ << name_ << ":" << lineNumber_ << ": " << failure << "\n";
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

std::optional<std::string> Run::variable(const std::string& name) const {
    const GameState& s = sim_.device->state();
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    const std::map<std::string, std::function<std::string()>> vars{
        {"Mode", [&] { return std::to_string(s.Mode); }},
        {"InGame", [&] { return flag(s.InGame); }},
        {"HeliEnabled", [&] { return flag(s.HeliEnabled); }},
        {"MoveLatch", [&] { return flag(s.MoveLatch); }},
        {"ButtonHeld", [&] { return flag(s.ButtonHeld); }},
        {"Chances", [&] { return std::to_string(s.Chances); }},
        {"HeliPos", [&] { return std::to_string(s.HeliPos); }},
        {"Score", [&] { return std::to_string(s.Score); }},
        {"ScoreAtMiss", [&] { return std::to_string(s.ScoreAtMiss); }},
        {"HiscoreA", [&] { return std::to_string(s.HiscoreA); }},
        {"HiscoreB", [&] { return std::to_string(s.HiscoreB); }},
        {"RescueStep", [&] { return std::to_string(s.RescueStep); }},
        {"TickCount", [&] { return std::to_string(s.TickCount); }},
        {"SpawnPeriod", [&] { return std::to_string(s.SpawnPeriod); }},
        {"MenCarried", [&] { return std::to_string(s.MenCarried); }},
        {"MenWaiting", [&] { return std::to_string(s.MenWaiting); }},
        {"DangerCount[1]", [&] { return std::to_string(s.DangerCount[1]); }},
        {"DangerCount[2]", [&] { return std::to_string(s.DangerCount[2]); }},
        {"DangerCount[3]", [&] { return std::to_string(s.DangerCount[3]); }},
        {"DangerCount[4]", [&] { return std::to_string(s.DangerCount[4]); }},
        {"DragX", [&] { return std::to_string(s.DragX); }},
        {"DragY", [&] { return std::to_string(s.DragY); }},
    };
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second();
}

void Run::expect(const std::vector<std::string>& words, const std::string& raw) {
    if (words.size() < 2) throw ScriptError("usage: expect WHAT ...");
    const std::string& what = words[1];
    if (what == "shown" || what == "hidden") {
        if (words.size() < 3) throw ScriptError("expect " + what + " needs a name");
        const bool wanted = what == "shown";
        for (std::size_t i = 2; i < words.size(); ++i) {
            const bool is = shown(words[i]);
            check(is == wanted, "expected " + words[i] + " " + what + ", got " + (is ? "shown" : "hidden"));
        }
    } else if (what == "readout") {
        if (words.size() != 6) throw ScriptError("usage: expect readout A B C D");
        std::string wanted, got;
        for (int p = 1; p <= 4; ++p) {
            const std::string& w = words[static_cast<size_t>(p) + 1];
            if (w != "_" && (w.size() != 1 || w[0] < '0' || w[0] > '9')) throw ScriptError("bad readout digit: " + w);
            if (p > 1) {
                wanted += ' ';
                got += ' ';
            }
            wanted += w;
            got += readoutDigit(p);
        }
        check(wanted == got, "expected readout " + wanted + ", got " + got);
    } else if (what == "running" || what == "stopped") {
        if (words.size() < 3) throw ScriptError("expect " + what + " needs a timer");
        for (std::size_t i = 2; i < words.size(); ++i) {
            const bool running = sim_.device->timers().enabled(timer(words[i]));
            check(running == (what == "running"),
                  "expected " + words[i] + " " + what + ", got " + (running ? "running" : "stopped"));
        }
    } else if (what == "interval") {
        if (words.size() != 4) throw ScriptError("usage: expect interval TIMER MS");
        const int got = sim_.device->timers().interval(timer(words[2]));
        const auto wanted = parseNumber(words[3], 0, 1LL << 31, "interval");
        check(got == wanted, "expected interval of " + words[2] + " " + words[3] + ", got " + std::to_string(got));
    } else if (what == "cues") {
        std::vector<std::string> wanted(words.begin() + 2, words.end());
        for (const auto& op : wanted) {
            const auto colon = op.find(':');
            if (colon == std::string::npos || !cueOpByName(op.substr(0, colon)) || !cueByName(op.substr(colon + 1)))
                throw ScriptError("bad cue operation: " + op);
        }
        std::string wantedText = joinFrom(wanted, 0), gotText = joinFrom(cueLog_, 0);
        check(wanted == cueLog_, "expected cues [" + wantedText + "], got [" + gotText + "]");
        cueLog_.clear();
    } else if (what == "sounding" || what == "silent") {
        if (words.size() < 3) throw ScriptError("expect " + what + " needs a cue");
        for (std::size_t i = 2; i < words.size(); ++i) {
            const bool sounding = sim_.sound.isSounding(cue(words[i]));
            check(sounding == (what == "sounding"),
                  "expected " + words[i] + " " + what + ", got " + (sounding ? "sounding" : "silent"));
        }
    } else if (what == "store") {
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
    } else if (what == "window") {
        if (words.size() != 4) throw ScriptError("usage: expect window LEFT TOP");
        const auto left = parseNumber(words[2], -100000, 100000, "left");
        const auto top = parseNumber(words[3], -100000, 100000, "top");
        check(sim_.device->windowLeft() == left && sim_.device->windowTop() == top,
              "expected window " + words[2] + " " + words[3] + ", got " + std::to_string(sim_.device->windowLeft()) + " " +
                  std::to_string(sim_.device->windowTop()));
    } else if (what == "errors") {
        if (words.size() != 3) throw ScriptError("usage: expect errors N");
        const auto wanted = parseNumber(words[2], 0, 1000000, "errors");
        const auto errors = static_cast<std::int64_t>(sim_.desktop.errors.size());
        check(errors == wanted, "expected errors " + words[2] + ", got " + std::to_string(errors));
    } else if (what == "opened") {
        std::vector<std::string> wanted(words.begin() + 2, words.end());
        std::vector<std::string> got(sim_.desktop.opened.begin() + static_cast<long>(openedSeen_), sim_.desktop.opened.end());
        openedSeen_ = sim_.desktop.opened.size();
        bool same = wanted.size() == got.size();
        for (std::size_t i = 0; same && i < wanted.size(); ++i)
            same = normalisedPath(wanted[i]) == normalisedPath(got[i]);
        check(same, "expected opened [" + joinFrom(wanted, 0) + "], got [" + joinFrom(got, 0) + "]");
    } else if (what == "quit") {
        if (words.size() != 3 || (words[2] != "true" && words[2] != "false"))
            throw ScriptError("usage: expect quit true|false");
        const bool quit = sim_.device->quitRequested();
        check(quit == (words[2] == "true"), std::string("expected quit ") + words[2] + ", got " + (quit ? "true" : "false"));
    } else {
        if (words.size() != 3) throw ScriptError("unknown check: expect " + what);
        const auto got = variable(what);
        if (!got) throw ScriptError("unknown variable: " + what);
        check(*got == words[2], "expected " + what + " " + words[2] + ", got " + *got);
    }
}

void Run::dump() {
    out_ << "--- " << name_ << ":" << lineNumber_ << " at " << sim_.device->now() << " ms\n";
    for (const char* name : {"Mode", "InGame", "HeliEnabled", "MoveLatch", "ButtonHeld", "Chances", "HeliPos", "Score",
                             "ScoreAtMiss", "HiscoreA", "HiscoreB", "RescueStep", "TickCount", "SpawnPeriod",
                             "MenCarried", "MenWaiting", "DangerCount[1]", "DangerCount[2]", "DangerCount[3]",
                             "DangerCount[4]", "DragX", "DragY"})
        out_ << "  " << name << " " << *variable(name) << "\n";
    out_ << "  shown:";
    for (const auto& control : kControls)
        if (sim_.device->face().IsShown(control.id)) out_ << " " << control.name;
    out_ << "\n  readout: " << readoutDigit(1) << " " << readoutDigit(2) << " " << readoutDigit(3) << " "
         << readoutDigit(4) << "\n  running:";
    for (int t = 0; t < kTimerCount; ++t)
        if (sim_.device->timers().enabled(static_cast<TimerId>(t))) out_ << " " << timerName(static_cast<TimerId>(t));
    out_ << "\n  sounding:";
    for (int c = 0; c < kCueCount; ++c)
        if (sim_.sound.isSounding(static_cast<Cue>(c))) out_ << " " << cueName(static_cast<Cue>(c));
    out_ << "\n  store:";
    for (const auto& [name, text] : sim_.store.values()) out_ << " " << name << "='" << text << "'";
    out_ << "\n  window: " << sim_.device->windowLeft() << " " << sim_.device->windowTop() << "\n";
}

}  // namespace

FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out) {
    Run run(name, lengths, out);
    return run.execute(text);
}

FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) {
        out << path << ": error: cannot read the file\n" << path << ": FAILED (error at line 0)\n";
        FileResult result;
        result.error = true;
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return runScenarioText(path, text.str(), lengths, out);
}

}  // namespace zelvora::scenario

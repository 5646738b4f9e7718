// The device in a page: the core behind ports that reach the page's script
// (sound, storage, the local clock, the page's windows), the same replay
// recorder as the desktop, replays watched on a device of their own and
// replay files verified by the scenario runner. The page calls the plain C
// functions below; time is always the caller's: it says how far the device
// has come, and is told when it is next due.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/action_input.h"
#include "controls/action_registry.h"
#include "core/app/device.h"
#include "core/game/random.h"
#include "replay/observed_random.h"
#include "replay/replay_catalogue.h"
#include "replay/replay_check.h"
#include "replay/replay_recorder.h"
#include "replay/replay_run.h"
#include "game_b_hour.h"
#include "scenario/simulated_device.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"

// clang-format off
EM_JS(void, zw_js_sound, (int player, int cue, int what), { Module.page.sound(player, cue, what); });
EM_JS(char*, zw_js_read, (const char* name), {
    const text = Module.page.storeRead(UTF8ToString(name));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
EM_JS(void, zw_js_write, (const char* name, const char* text), {
    Module.page.storeWrite(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(double, zw_js_local_ms, (), {
    const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});
EM_JS(void, zw_js_utc_now, (char* out), { stringToUTF8(new Date().toISOString().slice(0, 19) + "Z", out, 32); });
EM_JS(int, zw_js_screen, (int height), { return Module.page.screenSize(height); });
EM_JS(void, zw_js_window, (int window, int shown), { Module.page.windowShown(window, shown); });
EM_JS(void, zw_js_popup, (), { Module.page.popupMenu(); });
EM_JS(void, zw_js_open, (const char* target), { Module.page.shellOpen(UTF8ToString(target)); });
EM_JS(void, zw_js_quit, (), { Module.page.quit(); });
EM_JS(void, zw_js_error, (const char* text), { Module.page.errorBox(UTF8ToString(text)); });
EM_JS(void, zw_js_replay, (const char* text, const char* name, int game, int score, double length,
                            const char* date), {
    Module.page.replayFinished(UTF8ToString(text), UTF8ToString(name), String.fromCharCode(game), score, length,
                               UTF8ToString(date));
});
// The player's actions reach the device through the page's driver: it brings
// the device up to its time first and repaints and re-arms after.
EM_JS(void, zw_js_catch_up, (), { Module.page.catchUp(); });
EM_JS(void, zw_js_settle, (), { Module.page.settle(); });
EM_JS(int, zw_js_paused, (), { return Module.page.paused() ? 1 : 0; });
EM_JS(void, zw_js_set_paused, (int paused), { Module.page.setPaused(!!paused); });
EM_JS(void, zw_js_set_muted, (int muted), { Module.page.setMuted(!!muted); });
EM_JS(void, zw_js_open_menu, (), { Module.page.openMenu(); });
EM_JS(int, zw_js_menu_open, (), { return Module.page.menuOpen() ? 1 : 0; });
EM_JS(void, zw_js_menu_move, (int move), { Module.page.menuMove(move); });
// clang-format on

namespace zelvora::web {
namespace {

constexpr int kPlayPlayer = 0;   // the game's own cues
constexpr int kWatchPlayer = 1;  // a replay being watched

class PageSound final : public SoundOutput {
public:
    explicit PageSound(int player) : player_(player) {}
    // The page has the recordings already, or fetches them; a cue that cannot
    // be decoded stays silent there.
    std::optional<std::string> open(Cue, const std::string&) override { return std::nullopt; }
    void play(Cue cue) override { zw_js_sound(player_, static_cast<int>(cue), 0); }
    void stop(Cue cue) override { zw_js_sound(player_, static_cast<int>(cue), 1); }
    void rewind(Cue cue) override { zw_js_sound(player_, static_cast<int>(cue), 2); }

private:
    int player_;
};

// The settings key in the browser's storage: one entry per value, named by
// the key path and the value's name in lower case (names match without regard
// to case). A record never lowers a greater number kept by another tab.
class PageStore final : public SettingsStore {
public:
    void open(const std::string& keyPath) override { prefix_ = keyPath + "\\"; }
    std::optional<std::string> readText(const std::string& name) override {
        char* text = zw_js_read(entry(name).c_str());
        if (!text) return std::nullopt;
        std::string value(text);
        std::free(text);
        return value;
    }
    void writeText(const std::string& name, const std::string& text) override {
        if (const auto kept = readText(name);
            kept && isNumber(*kept) && isNumber(text) &&
            std::strtoll(kept->c_str(), nullptr, 10) > std::strtoll(text.c_str(), nullptr, 10))
            return;
        zw_js_write(entry(name).c_str(), text.c_str());
    }

private:
    static bool isNumber(const std::string& text) {
        if (text.empty() || text.size() > 18) return false;
        for (char c : text)
            if (c < '0' || c > '9') return false;
        return true;
    }
    std::string entry(const std::string& name) const {
        std::string lower = name;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return prefix_ + lower;
    }
    std::string prefix_;
};

class PageClock final : public LocalClock {
public:
    TimeOfDay now() override {
        const auto ms = static_cast<std::int64_t>(zw_js_local_ms());
        return {static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
                static_cast<int>(ms % 1000)};
    }
};

class PageDesktop final : public Desktop {
public:
    int screenWidth() override { return zw_js_screen(0); }
    int screenHeight() override { return zw_js_screen(1); }
    // The page centres the face itself; the device's idea of its place is kept
    // only so that it reads back what it set.
    void placeMainWindow(int, int) override {}
    void setWindowShown(Window window, bool shown) override { zw_js_window(static_cast<int>(window), shown ? 1 : 0); }
    void bringToFront(Window) override {}
    void popupMenu() override { zw_js_popup(); }
    void shellOpen(const std::string& target) override { zw_js_open(target.c_str()); }
    void errorBox(const std::string& text) override { zw_js_error(text.c_str()); }
    // The page stays: Exit returns to the splash, with a fresh device.
    void quit() override { zw_js_quit(); }
};

std::string utcNow() {
    char text[32] = {};
    zw_js_utc_now(text);
    return text;
}

struct Played;
controls::ActionInput::Port pagePort();
controls::ActionInput::Hooks pageHooks();

// The device the player plays, and how the player's actions reach it.
struct Played {
    PageSound sound{kPlayPlayer};
    PageStore store;
    PageClock clock;
    SeededRandom seeded;
    replay::ObservedRandom random{seeded};
    PageDesktop desktop;
    Device device{Ports{sound, store, clock, random, desktop}};
    std::unique_ptr<replay::ReplayRecorder> recorder;
    controls::ActionInput input{device, pagePort(), pageHooks()};
};

std::unique_ptr<Played> played;

// As the page's other input: the device first catches up with the page's
// clock; after the call the recorder checks what changed, and the page
// repaints and re-arms its timer. Paused: the device stands still (the
// player's pause, a hidden tab, a replay watched); setting it is the player's
// pause. Plain functions rather than lambdas: a std::function of each
// lambda would be code of its own in the module the page downloads.
void deliverOnPage(const std::function<void()>& call) {
    zw_js_catch_up();
    call();
    played->recorder->settled();
    zw_js_settle();
}
bool pagePaused() { return zw_js_paused() != 0; }
void setPagePaused(bool paused) { zw_js_set_paused(paused ? 1 : 0); }
void setPageMuted(bool muted) { zw_js_set_muted(muted ? 1 : 0); }
bool pageMenuOpen() { return zw_js_menu_open() != 0; }
void moveInPageMenu(controls::MenuMove move) { zw_js_menu_move(static_cast<int>(move)); }

controls::ActionInput::Port pagePort() { return {deliverOnPage, pagePaused, setPagePaused}; }
controls::ActionInput::Hooks pageHooks() {
    return {setPageMuted, zw_js_open_menu, pageMenuOpen, moveInPageMenu, {}, {}};
}

// A replay being watched.
struct Watched {
    PageSound sound{kWatchPlayer};
    std::unique_ptr<replay::ReplayRun> run;
};

std::unique_ptr<Watched> watched;
std::string answer;  // the text the last call returns, kept until the next

const char* give(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

int writeRects(Device& device, int* out, int max) {
    const std::vector<Rect> rects = device.takeChangedRects();
    int n = 0;
    for (const Rect& r : rects) {
        if (n == max) break;
        out[4 * n] = r.left;
        out[4 * n + 1] = r.top;
        out[4 * n + 2] = r.width;
        out[4 * n + 3] = r.height;
        ++n;
    }
    return n;
}

// For each control: 0 when hidden or empty, else 1 + the control whose picture it shows.
void writeLooks(const Device& device, int* out) {
    for (int i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        const ControlId picture = device.face().pictureOf(id);
        out[i] = device.face().IsShown(id) && picture != ControlId::None ? static_cast<int>(picture) + 1 : 0;
    }
}

double nextDue(const Device& device) {
    const auto due = device.nextTimerDue();
    return due ? static_cast<double>(*due) : -1.0;
}

}  // namespace
}  // namespace zelvora::web

using namespace zelvora;
using namespace zelvora::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zw_version() { return ZELVORA_VERSION; }

// Makes the device and starts it: the splash shows.
EMSCRIPTEN_KEEPALIVE void zw_create() {
    if (played) played->recorder->close();
    played = std::make_unique<Played>();
    Played& p = *played;
    p.recorder = std::make_unique<replay::ReplayRecorder>(
        p.device, replay::ReplayRecorder::Context{ZELVORA_VERSION, utcNow, [] { return played->clock.now(); }},
        [](replay::Replay r) {
            zw_js_replay(r.text.c_str(), replay::replayFileName(r).c_str(), r.game, r.score,
                         static_cast<double>(r.lengthMs), r.dateUtc.c_str());
        });
    p.device.setInputObserver(p.recorder.get());
    p.random.setListener([](int range, int value) { played->recorder->drawn(range, value); });
    p.device.start();
    p.recorder->settled();
}

// Every tick due up to `now` (device milliseconds); when the next is due, or -1.
EMSCRIPTEN_KEEPALIVE double zw_advance(double now) {
    played->device.advanceTo(static_cast<std::int64_t>(now));
    played->recorder->settled();
    return nextDue(played->device);
}
EMSCRIPTEN_KEEPALIVE double zw_now() { return static_cast<double>(played->device.now()); }
EMSCRIPTEN_KEEPALIVE double zw_next_due() { return nextDue(played->device); }

// Input; the caller has brought the device up to the input's time first.
EMSCRIPTEN_KEEPALIVE void zw_play() { played->device.Puls_PlayClick(); }
EMSCRIPTEN_KEEPALIVE void zw_mouse_down(int x, int y, int button) {
    played->device.mouseDown(x, y, static_cast<MouseButton>(button));
}
EMSCRIPTEN_KEEPALIVE void zw_mouse_up(int x, int y, int button) {
    played->device.mouseUp(x, y, static_cast<MouseButton>(button));
}
EMSCRIPTEN_KEEPALIVE void zw_menu(int item) { played->device.chooseMenuItem(static_cast<MenuItem>(item)); }
EMSCRIPTEN_KEEPALIVE void zw_link(int link) { played->device.linkClick(static_cast<Link>(link)); }
EMSCRIPTEN_KEEPALIVE void zw_close_about() { played->device.closeAbout(); }
// After a batch of work: the recorder checks what changed.
EMSCRIPTEN_KEEPALIVE void zw_settled() { played->recorder->settled(); }
// The page goes: a game under way ends its replay here.
EMSCRIPTEN_KEEPALIVE void zw_close() { played->recorder->close(); }
EMSCRIPTEN_KEEPALIVE int zw_in_game() { return played->device.state().InGame ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int zw_window_shown(int window) {
    return played->device.windowShown(static_cast<Window>(window)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int zw_heli_pos() { return played->device.state().HeliPos; }
EMSCRIPTEN_KEEPALIVE int zw_button_held() { return played->device.state().ButtonHeld ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int zw_score() { return played->device.state().Score; }
EMSCRIPTEN_KEEPALIVE int zw_chances() { return played->device.state().Chances; }
EMSCRIPTEN_KEEPALIVE int zw_hiscore(int game) {
    return game == 'B' ? played->device.state().HiscoreB : played->device.state().HiscoreA;
}

EMSCRIPTEN_KEEPALIVE int zw_changed(int* out, int max) { return writeRects(played->device, out, max); }
EMSCRIPTEN_KEEPALIVE void zw_looks(int* out) { writeLooks(played->device, out); }

// The control table: name, place and picture rule of each control, one line each.
EMSCRIPTEN_KEEPALIVE const char* zw_controls() {
    std::ostringstream out;
    for (const auto& c : kControls)
        out << c.name << ' ' << c.left << ' ' << c.top << ' ' << c.width << ' ' << c.height << ' ' << c.shownAtLoad
            << ' ' << c.transparent << ' ' << static_cast<int>(c.picture) << ' ' << static_cast<int>(c.copyOf) << '\n';
    return give(out.str());
}

// The menu: id, caption, shortcut text, enabled, one line each.
EMSCRIPTEN_KEEPALIVE const char* zw_menu_items() {
    std::ostringstream out;
    for (const auto& m : kMenuItems) {
        const auto action = controls::menuItemAction(m.id);
        out << static_cast<int>(m.id) << '\t' << m.caption << '\t' << (action ? controls::shortcutText(*action) : "")
            << '\t' << m.enabled << '\n';
    }
    return give(out.str());
}

namespace {

// The button's index in the browser's standard gamepad layout; -1 where it has none.
int standardGamepadIndex(controls::PadButton button) {
    using controls::PadButton;
    switch (button) {
    case PadButton::South: return 0;
    case PadButton::East: return 1;
    case PadButton::West: return 2;
    case PadButton::North: return 3;
    case PadButton::LeftShoulder: return 4;
    case PadButton::RightShoulder: return 5;
    case PadButton::Back: return 8;
    case PadButton::Start: return 9;
    case PadButton::LeftStick: return 10;
    case PadButton::RightStick: return 11;
    case PadButton::DpadUp: return 12;
    case PadButton::DpadDown: return 13;
    case PadButton::DpadLeft: return 14;
    case PadButton::DpadRight: return 15;
    case PadButton::Guide: return 16;
    default: return -1;
    }
}

}  // namespace

// The actions a player works, from the program's one table: name, then each
// default key as "KEY MODIFIERS ANYOF" (bits: 1 Shift, 2 Ctrl, 4 Alt, 8
// Meta), then the default controller buttons as standard-layout indices
// joined by '+'; tab-separated, one action a line, in the order of their
// numbers.
EMSCRIPTEN_KEEPALIVE const char* zw_actions() {
    std::ostringstream out;
    for (const controls::ActionInfo& info : controls::bindableActions()) {
        out << info.name;
        for (const controls::KeyDef& key : info.keys)
            if (!key.empty()) out << '\t' << key.key << ' ' << key.modifiers << ' ' << key.anyOf;
        out << "\tpad ";
        for (int i = 0; i < info.pad.count; ++i)
            out << (i ? "+" : "") << standardGamepadIndex(info.pad.buttons[static_cast<std::size_t>(i)]);
        out << '\n';
    }
    return give(out.str());
}

// The player's actions reach the device as on the desktop, by the program's
// one layer for every front end. Actions are numbered as zw_actions lists
// them, controller buttons by the program's own numbering (zw_pad_button);
// a number out of range is ignored.
EMSCRIPTEN_KEEPALIVE void zw_action_down(int action, int repeat) {
    if (action >= 0 && action < controls::kBindableCount)
        played->input.actionDown(static_cast<controls::Action>(action), repeat != 0);
}
EMSCRIPTEN_KEEPALIVE void zw_action_up(int action) {
    if (action >= 0 && action < controls::kBindableCount) played->input.actionUp(static_cast<controls::Action>(action));
}
// A face button held by the page's pointers (as one hold, however many), at a point of it.
EMSCRIPTEN_KEEPALIVE void zw_face_down(int control, int x, int y) {
    if (control >= 0 && control < kControlCount) played->input.faceButtonDown(static_cast<ControlId>(control), x, y);
}
EMSCRIPTEN_KEEPALIVE void zw_face_up(int control) {
    if (control >= 0 && control < kControlCount) played->input.faceButtonUp(static_cast<ControlId>(control));
}
// The button at this index of the browser's standard gamepad layout; -1 for none.
EMSCRIPTEN_KEEPALIVE int zw_pad_button(int standardIndex) {
    for (int b = 0; b < controls::kPadButtonCount; ++b)
        if (standardGamepadIndex(static_cast<controls::PadButton>(b)) == standardIndex) return b;
    return -1;
}
EMSCRIPTEN_KEEPALIVE void zw_pad_down(int button) {
    if (button >= 0 && button < controls::kPadButtonCount)
        played->input.padDown(static_cast<controls::PadButton>(button));
}
EMSCRIPTEN_KEEPALIVE void zw_pad_up(int button) {
    if (button >= 0 && button < controls::kPadButtonCount)
        played->input.padUp(static_cast<controls::PadButton>(button));
}
// A key of no action, as its virtual-key code: the device's own keys.
EMSCRIPTEN_KEEPALIVE void zw_device_key_down(int key) { played->input.deviceKeyDown(key); }
EMSCRIPTEN_KEEPALIVE void zw_device_key_up(int key) { played->input.deviceKeyUp(key); }
// Everything held goes up on the device (the page loses focus, a replay is watched, Exit).
EMSCRIPTEN_KEEPALIVE void zw_release_held() { played->input.releaseHeld(); }
// The player's pause and the sound's mute, as the menu's items set them.
EMSCRIPTEN_KEEPALIVE void zw_set_paused(int paused) { played->input.setPaused(paused != 0); }
EMSCRIPTEN_KEEPALIVE void zw_set_muted(int muted) { played->input.setMuted(muted != 0); }

// Verifies a replay file's text by the runner: "" when the device reproduces
// it, otherwise the first check that fails (or why it cannot run).
EMSCRIPTEN_KEEPALIVE const char* zw_verify(const char* name, const char* text) {
    const replay::Verdict verdict = replay::verifyReplayText(name, text);
    if (verdict.reproduces) return give("");
    return give(verdict.firstFailure.empty() ? std::string("the file is not a replay") : verdict.firstFailure);
}

// Which kept replays the desktop's bounds keep: one line per replay,
// "NAME GAME SCORE DATE"; answers a '1' or '0' for each.
EMSCRIPTEN_KEEPALIVE const char* zw_kept(const char* list) {
    std::vector<replay::ReplayEntry> entries;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        replay::ReplayEntry entry;
        std::string name, game, day, time;
        fields >> name >> game >> entry.score >> day >> time;
        entry.path = name;
        entry.game = game.empty() ? 'A' : game[0];
        entry.date = day + " " + time;
        entries.push_back(entry);
    }
    std::string flags;
    for (bool kept : replay::keptByBounds(entries)) flags += kept ? '1' : '0';
    return give(flags);
}

// Watching a replay: "" when it can be played, otherwise why not.
EMSCRIPTEN_KEEPALIVE const char* zw_watch_open(const char* text) {
    replay::VerifiedReplay verified = replay::verifyReplay("replay", text);
    if (!verified.script)
        return give(verified.verdict.firstFailure.empty() ? std::string("the file is not a replay")
                                                          : verified.verdict.firstFailure);
    watched = std::make_unique<Watched>();
    watched->run = std::make_unique<replay::ReplayRun>(std::move(verified.script), watched->sound);
    return give("");
}
EMSCRIPTEN_KEEPALIVE void zw_watch_close() { watched.reset(); }
EMSCRIPTEN_KEEPALIVE void zw_watch_run_to(double time) { watched->run->runTo(static_cast<std::int64_t>(time)); }
EMSCRIPTEN_KEEPALIVE double zw_watch_now() { return static_cast<double>(watched->run->now()); }
EMSCRIPTEN_KEEPALIVE double zw_watch_length() { return static_cast<double>(watched->run->length()); }
EMSCRIPTEN_KEEPALIVE int zw_watch_finished() { return watched->run->finished() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int zw_watch_changed(int* out, int max) { return writeRects(watched->run->device(), out, max); }
EMSCRIPTEN_KEEPALIVE void zw_watch_looks(int* out) { writeLooks(watched->run->device(), out); }

// Simulated time per CPU time: one hour of Game B flown by the scenario
// pilot from a fresh start, exactly as the native benchmark plays it.
// Returns the pilot's decisions.
EMSCRIPTEN_KEEPALIVE double zw_bench_game_b_hour() {
    scenario::SimulatedDevice rig;
    rig.startToClock();
    const bench::HourOfPlay hour = bench::playHourOfGameB(*rig.device, [](const std::string&) {});
    return static_cast<double>(hour.steps);
}

}  // extern "C"

#include "replay/replay_recorder.h"
#include "scenario/scenario.h"

#include <cstdio>

namespace zelvora::replay {

namespace {

constexpr std::int64_t kDay = 24LL * 3600 * 1000;

std::string buttonName(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    }
    return "left";
}

// A control the scenario language lets the mouse reach. A press can land on a
// segment shown over the face; it captures the mouse but runs no handler, as
// a press on the unused TIME SET button does, which stands for it.
std::string mouseControlName(ControlId control) {
    if (control == ControlId::Im_Base || control == ControlId::Im_ScreenTop)
        return std::string(controlInfo(control).name);
    const std::string name(controlInfo(control).name);
    if (name.rfind("Puls_", 0) == 0) return name;
    return std::string(controlInfo(ControlId::Puls_TimeSet).name);
}

// Key codes as the scenario language writes them. A key the desktop could not
// name (code 0, or beyond a byte) acts as any other key that is neither an
// arrow nor a shortcut, as 255 does.
std::string keyName(int key) {
    if (key == kKeyLeft) return "left";
    if (key == kKeyRight) return "right";
    if (key == kKeyEscape) return "Esc";
    if (key < 1 || key > 255) return "255";
    return std::to_string(key);
}

std::string seconds(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld s", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

}  // namespace

std::string replayStartTime(const TimeOfDay& pressed) {
    const std::int64_t ofDay =
        ((pressed.hour * 60LL + pressed.minute) * 60 + pressed.second) * 1000 + pressed.millisecond;
    const std::int64_t t = ((ofDay - kReplayPressAt) % kDay + kDay) % kDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(t / 3600000),
                  static_cast<int>(t / 60000 % 60), static_cast<int>(t / 1000 % 60), static_cast<int>(t % 1000));
    return text;
}

ReplayRecorder::ReplayRecorder(const Device& device, Context context, Finished finished)
    : device_(device), context_(std::move(context)), finished_(std::move(finished)) {}

std::int64_t ReplayRecorder::replayNow() const { return kReplayPressAt + (device_.now() - pressedAt_); }

// A draws line stays open for the draws that follow it; any other line closes it.
void ReplayRecorder::line(const std::string& text) {
    if (lastLineDraws_) body_ += "\n";
    lastLineDraws_ = false;
    body_ += text + "\n";
}

void ReplayRecorder::waitToNow() {
    const std::int64_t now = replayNow();
    if (now <= written_) return;
    line("wait " + std::to_string(now - written_));
    written_ = now;
}

void ReplayRecorder::input(const std::string& text) {
    if (!recording_) return;
    waitToNow();
    line(text);
}

// The draws of a tick are written before the wait that reaches it, so that
// they wait in the runner's queue for the tick that takes them.
void ReplayRecorder::drawn(int range, int value) {
    if (!recording_) return;
    // The device draws windows only (a range of four); the language forces no other.
    if (range != 4) return;
    body_ += (lastLineDraws_ ? " " : "draws ") + std::to_string(value + 1);
    lastLineDraws_ = true;
}

void ReplayRecorder::begin(ControlId button) {
    const GameState& s = device_.state();
    recording_ = true;
    game_ = button == ControlId::Puls_GameA ? 'A' : 'B';
    date_ = context_.utcNow();
    pressedAt_ = device_.now();
    written_ = kReplayPressAt;
    lastLineDraws_ = false;
    checkedScore_ = 0;
    checkedChances_ = 2;
    setUp_ = "time " + replayStartTime(context_.localNow()) + "\n";
    setUp_ += "screen 1920 1080\n";
    setUp_ += "stored HiscoreA " + std::to_string(s.HiscoreA) + "\n";
    setUp_ += "stored HiscoreB " + std::to_string(s.HiscoreB) + "\n";
    setUp_ += "start\nplay\nwait " + std::to_string(kReplayPressAt) + "\n";
    body_.clear();
}

void ReplayRecorder::pressed(ControlId control, MouseButton button, int x, int y) {
    const bool gameButton = control == ControlId::Puls_GameA || control == ControlId::Puls_GameB;
    if (gameButton && recording_) finish();
    const bool latched = device_.state().MoveLatch;
    if (gameButton) begin(control);
    input("down " + mouseControlName(control) + " " + buttonName(button) + " " + std::to_string(x) + " " +
          std::to_string(y));
    // A key held through the press keeps the helicopter from moving until it
    // is let go; the game's own button hold lets any key set that latch.
    if (gameButton && latched) input("key down 255");
}

void ReplayRecorder::released(ControlId control, MouseButton button) {
    input("up " + mouseControlName(control) + " " + buttonName(button));
}

void ReplayRecorder::moved(ControlId control, int x, int y) {
    input("move " + mouseControlName(control) + " " + std::to_string(x) + " " + std::to_string(y) + " left");
}

void ReplayRecorder::keyDown(int key) { input("key down " + keyName(key)); }

void ReplayRecorder::keyUp(int key) { input("key up " + keyName(key)); }

void ReplayRecorder::menuChosen(MenuItem item) { input("menu " + std::string(menuItemInfo(item).name)); }

void ReplayRecorder::checkChanges() {
    const GameState& s = device_.state();
    if (s.Score == checkedScore_ && s.Chances == checkedChances_) return;
    waitToNow();
    if (s.Score != checkedScore_) line("expect Score " + std::to_string(s.Score));
    if (s.Chances != checkedChances_) line("expect Chances " + std::to_string(s.Chances));
    checkedScore_ = s.Score;
    checkedChances_ = s.Chances;
}

void ReplayRecorder::settled() {
    if (!recording_) return;
    checkChanges();
    if (!device_.state().InGame || device_.quitRequested()) finish();
}

void ReplayRecorder::close() {
    if (recording_) finish();
}

void ReplayRecorder::finish() {
    recording_ = false;
    const GameState& s = device_.state();
    waitToNow();
    line("expect Score " + std::to_string(s.Score));
    line("expect Chances " + std::to_string(s.Chances));
    line(std::string("expect InGame ") + (s.InGame ? "true" : "false"));
    line("expect HiscoreA " + std::to_string(s.HiscoreA));
    line("expect HiscoreB " + std::to_string(s.HiscoreB));
    if (device_.quitRequested()) line("expect quit true");

    Replay replay;
    replay.game = game_;
    replay.score = s.Score;
    replay.lengthMs = device_.now() - pressedAt_;
    replay.dateUtc = date_;
    replay.text = std::string(scenario::kReplayFirstLine) + "\n# version " + context_.version + "\n# date " + date_ +
                  "\n# game " + game_ + "\n# score " + std::to_string(s.Score) + "\n# length " +
                  seconds(replay.lengthMs) + "\n# Check it with: zelvora-scenario FILE\n" + setUp_ + body_;
    setUp_.clear();
    body_.clear();
    if (finished_) finished_(std::move(replay));
}

}  // namespace zelvora::replay

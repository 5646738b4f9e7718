// Writes every game as a replay: a scenario file that, run on a fresh device,
// plays the game again input for input and draw for draw, and checks that the
// device reaches the same scores, chances and high scores.
//
// A game runs from a press on GAME A or GAME B until it ends: game over, TIME,
// ACL, Exit, a new GAME press, or the program closing. The recorder hears the
// device's inputs (as its InputObserver) and draws (drawn()), and is told
// after each batch of work the device did (settled()), where it checks
// what changed and notices the game's end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/app/device.h"

namespace zelvora::replay {

// A finished replay and what its header says.
struct Replay {
    std::string text;
    char game = 'A';  // 'A' or 'B'
    std::int32_t score = 0;
    std::int64_t lengthMs = 0;
    std::string dateUtc;  // 2026-12-17T16:20:31Z
};

// Replay virtual time of the GAME press: after PLAY's two-second test of every
// segment, with the clock running.
inline constexpr std::int64_t kReplayPressAt = 2100;

class ReplayRecorder final : public InputObserver {
public:
    struct Context {
        std::string version;
        // The date and time now, in UTC, as 2026-12-17T16:20:31Z.
        std::function<std::string()> utcNow;
        // The local time of day now, as the device's clock port reads it.
        std::function<TimeOfDay()> localNow;
    };
    using Finished = std::function<void(Replay)>;

    ReplayRecorder(const Device& device, Context context, Finished finished);

    bool recording() const { return recording_; }

    void pressed(ControlId control, MouseButton button, int x, int y) override;
    void released(ControlId control, MouseButton button) override;
    void moved(ControlId control, int x, int y) override;
    void keyDown(int key) override;
    void keyUp(int key) override;
    void menuChosen(MenuItem item) override;
    // A draw of the device's random port.
    void drawn(int range, int value);
    // After every batch of ticks and input: changes are checked; a game that
    // ended is finished.
    void settled();
    // The program closes: a game still running ends here.
    void close();

private:
    void begin(ControlId button);
    void finish();
    void line(const std::string& text);
    void input(const std::string& text);
    void waitToNow();
    void checkChanges();
    std::int64_t replayNow() const;

    const Device& device_;
    Context context_;
    Finished finished_;

    bool recording_ = false;
    char game_ = 'A';
    std::string date_;
    std::string setUp_;
    std::string body_;
    std::int64_t pressedAt_ = 0;  // device time of the GAME press
    std::int64_t written_ = 0;    // replay time the written waits reach
    bool lastLineDraws_ = false;
    std::int32_t checkedScore_ = 0;
    std::int32_t checkedChances_ = 0;
};

// The device time of day at replay time 0 for a game pressed at `pressed`.
std::string replayStartTime(const TimeOfDay& pressed);

}  // namespace zelvora::replay

// Runs a read scenario on a fresh device of its own, on a virtual clock:
// the one executor of the language, whether a file is run to its end at
// once (the runner, replay verification) or paced in real time (replay
// playback).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/device.h"
#include "scenario/scenario.h"
#include "scenario/script.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"

namespace zelvora::scenario {

// The virtual sound, heard also on a real output when one is given: a cue
// the virtual sound opens is opened there too and then follows it.
class HeardSound final : public SoundOutput {
public:
    HeardSound(SimulatedSound& simulated, SoundOutput* heard) : simulated_(simulated), heard_(heard) {}
    std::optional<std::string> open(Cue cue, const std::string& path) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;

private:
    SimulatedSound& simulated_;
    SoundOutput* heard_;
    std::array<bool, kCueCount> heardOpen_{};
};

class Execution {
public:
    // `script` must outlive the execution; messages go to `out` when given;
    // `heard` also sounds the cues.
    Execution(std::string name, const Script& script, const CueLengths& lengths, std::ostream* out,
              const Limits& limits = {}, SoundOutput* heard = nullptr);
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    // Runs the steps up to virtual time `until`; a wait that goes past it
    // stops there and goes on at the next call. True once the file has ended
    // (its last line run, or a line it could not run).
    bool runTo(std::int64_t until);
    bool runToEnd() { return runTo(INT64_MAX); }
    bool ended() const { return ended_; }
    // Prints the closing line once the file has ended.
    FileResult finish();
    const FileResult& result() const { return result_; }

    // Virtual time: the device's, and after Exit the waits that reach nothing.
    std::int64_t now() const { return device_->now() + waitedAfterExit_; }
    Device& device() { return *device_; }
    const Device& device() const { return *device_; }

private:
    struct Frame {
        std::uint32_t repeat;  // the block's Repeat step
        std::uint32_t end;     // its End step
        std::int64_t left;     // passes still to run, this one included
    };

    void step(const Script& script, const Step& step);
    void runKept(const Step& step);
    void enterBlock(std::uint32_t index, std::int64_t count);
    void startWait(std::int64_t ms);
    bool continueWait(std::int64_t until);
    void advanceDevice(std::int64_t to);
    void charge(const Step& step, std::int64_t words);
    void fail(const std::string& message);
    void report(const std::string& text);
    template <typename Parts>
    void check(bool ok, Parts&& parts);
    void checkFailed(std::string what, std::string expected, std::string got);
    bool quitAsked() const { return device_->quitRequested(); }
    void ensureStarted();
    std::string withCounters(std::string_view raw, std::size_t first) const;
    std::string counterValue(std::string_view word) const;
    std::string readoutDigit(int position) const;
    std::string readoutText() const;
    bool shown(std::int32_t name) const;
    void expectCheck(const Script& script, const Step& step);
    void dump();

    std::string name_;
    const Script& script_;
    std::ostream* out_;
    Limits limits_;
    FileResult result_;
    bool ended_ = false;
    bool finished_ = false;
    int lineNumber_ = 0;

    std::size_t next_ = 0;
    std::vector<Frame> frames_;
    std::optional<std::int64_t> waitEnd_;  // virtual time the wait under way reaches
    std::int64_t linesRun_ = 0;
    std::int64_t wordsRun_ = 0;
    std::int64_t waited_ = 0;
    std::int64_t ticks_ = 0;

    SimulatedSound sound_;
    HeardSound heardSound_;
    VirtualLocalClock clock_;
    ScriptedRandom random_;
    MemoryStore store_;
    SimulatedDesktop desktop_;
    std::unique_ptr<Device> device_;
    bool started_ = false;
    std::int64_t waitedAfterExit_ = 0;
    std::vector<std::uint8_t> cueLog_;  // CueOp * kCueCount + Cue
    std::size_t openedSeen_ = 0;
    std::map<std::string, std::int64_t, std::less<>> counters_;
};

}  // namespace zelvora::scenario

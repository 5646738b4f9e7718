// The platform around the device in a scenario: a virtual screen, local
// time, random draws, settings store and shell, all recorded for checks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/game/random.h"
#include "core/platform/ports.h"

namespace zelvora::scenario {

class SimulatedDesktop final : public Desktop {
public:
    int width = 1920;
    int height = 1080;
    std::vector<std::string> errors;  // the texts of the error boxes, in order
    std::vector<std::string> opened;
    int popups = 0;
    bool quitAsked = false;

    int screenWidth() override { return width; }
    int screenHeight() override { return height; }
    void placeMainWindow(int, int) override {}
    void setWindowShown(Window, bool) override {}
    void bringToFront(Window) override {}
    void popupMenu() override { ++popups; }
    void shellOpen(const std::string& target) override { opened.push_back(target); }
    void errorBox(const std::string& text) override { errors.push_back(text); }
    void quit() override { quitAsked = true; }
};

// Local time: the time of day at virtual time 0, advancing with the virtual clock.
class VirtualLocalClock final : public LocalClock {
public:
    explicit VirtualLocalClock(std::function<std::int64_t()> virtualNow) : virtualNow_(std::move(virtualNow)) {}
    void setStart(std::int64_t millisecondsOfDay) { start_ = millisecondsOfDay; }
    TimeOfDay now() override;

private:
    std::function<std::int64_t()> virtualNow_;
    std::int64_t start_ = 10LL * 3600 * 1000;
};

// The seeded generator, with draws a scenario forces first.
class ScriptedRandom final : public RandomSource {
public:
    void force(int window) { forced_.push_back(window); }
    std::size_t waiting() const { return forced_.size(); }
    void seed(unsigned int value) override { generator_.seed(value); }
    int next(int range) override;

private:
    std::deque<int> forced_;  // windows 1 to 4
    SeededRandom generator_;
};

// A settings key in memory; names matched under ASCII case folding, as in the real store.
class MemoryStore final : public SettingsStore {
public:
    void open(const std::string&) override {}
    std::optional<std::string> readText(const std::string& name) override;
    void writeText(const std::string& name, const std::string& text) override;
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;  // keyed by the lower-case name
};

}  // namespace zelvora::scenario

// zelvora-bench-core: how fast the device core runs on a virtual clock, and
// how much of the face each handler asks to repaint.
//  1. Simulated hours of Game B flown by a steady pilot: simulated time
//     against the CPU time they took.
//  2. A thousand ACL cycles (press, release, the all-segments test, the
//     clock's first tick): how much faster than real time.
//  3. The repaint of every handler during play: the area of the rectangles
//     the device reports against the area of the controls whose look changed,
//     and the largest repaint against the whole window.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "core/app/device.h"
#include "game_b_hour.h"
#include "scenario/simulated_device.h"

namespace {

using namespace zelvora;

using bench::kHour;

// What the face shows of one control: nothing when hidden.
struct Look {
    bool shown = false;
    ControlId picture = ControlId::None;
    bool operator==(const Look&) const = default;
};
using FaceLooks = std::array<Look, kControlCount>;

FaceLooks looksOf(const Device& d) {
    FaceLooks looks{};
    for (const auto& control : kControls)
        if (d.face().IsShown(control.id))
            looks[static_cast<std::size_t>(index(control.id))] = {true, d.face().pictureOf(control.id)};
    return looks;
}

// Repaint figures of one kind of handler.
struct Repaint {
    long handlers = 0;
    std::int64_t reported = 0;  // sum of the areas of the reported rectangles
    std::int64_t changed = 0;   // sum of the areas of the controls whose look changed
    std::int64_t largest = 0;   // largest reported area of a single handler
};

class RepaintMeter {
public:
    explicit RepaintMeter(Device& d) : d_(d), before_(looksOf(d)) { d_.takeChangedRects(); }

    // Call after each handler (or each group of ticks due at one instant).
    void after(const std::string& kind) {
        const FaceLooks now = looksOf(d_);
        std::int64_t changed = 0;
        for (const auto& control : kControls) {
            const auto i = static_cast<std::size_t>(index(control.id));
            if (!(now[i] == before_[i])) changed += static_cast<std::int64_t>(control.width) * control.height;
        }
        std::int64_t reported = 0;
        for (const Rect& r : d_.takeChangedRects()) reported += static_cast<std::int64_t>(r.width) * r.height;
        Repaint& k = kinds_[kind];
        ++k.handlers;
        k.reported += reported;
        k.changed += changed;
        k.largest = std::max(k.largest, reported);
        before_ = now;
    }
    const std::map<std::string, Repaint>& kinds() const { return kinds_; }

private:
    Device& d_;
    FaceLooks before_;
    std::map<std::string, Repaint> kinds_;
};

double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Plays fresh hours until a second of CPU time has gone by, so that the
// clock's granularity does not count.
void hourOfGameB() {
    long hours = 0, games = 0, steps = 0;
    int finalScore = 0, chancesLeft = 0;
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    double cpu = 0;
    do {
        scenario::SimulatedDevice rig;
        rig.startToClock();
        Device& d = *rig.device;
        const bench::HourOfPlay hour = bench::playHourOfGameB(d, [](const std::string&) {});
        games += hour.games;
        steps += hour.steps;
        finalScore = d.state().Score;
        chancesLeft = d.state().Chances;
        ++hours;
        cpu = cpuSeconds() - cpuStart;
    } while (cpu < 1.0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = static_cast<double>(hours * kHour) / 1000.0;
    std::cout << "1. Simulated hours of Game B (" << hours << " played, each from a fresh start)\n"
              << "   per hour: games " << games / hours << ", pilot decisions " << steps / hours << ", final Score "
              << finalScore << ", chances left " << chancesLeft << "\n"
              << std::fixed << std::setprecision(3) << "   CPU " << cpu / static_cast<double>(hours)
              << " s per hour, wall " << wall / static_cast<double>(hours) << " s per hour\n"
              << std::setprecision(0) << "   simulated/CPU time: " << simulated / cpu
              << " (target at least 100000)\n\n";
}

std::map<std::string, Repaint> repaintOfHour() {
    scenario::SimulatedDevice rig;
    rig.startToClock();
    Device& d = *rig.device;
    RepaintMeter meter(d);
    bench::playHourOfGameB(d, [&](const std::string& kind) { meter.after(kind); });
    return meter.kinds();
}

void printRepaint(const std::map<std::string, Repaint>& kinds) {
    std::cout << "3. Repaint per handler during that hour (areas in pixels)\n" << std::fixed;
    std::int64_t largest = 0;
    for (const auto& [kind, k] : kinds) {
        std::cout << "   " << std::left << std::setw(16) << kind << std::right << " runs " << std::setw(8) << k.handlers
                  << "  reported " << std::setw(10) << k.reported << "  changed controls " << std::setw(10) << k.changed
                  << std::setprecision(3) << "  ratio "
                  << (k.changed ? static_cast<double>(k.reported) / static_cast<double>(k.changed) : 1.0) << "  mean "
                  << std::setprecision(1)
                  << static_cast<double>(k.reported) / static_cast<double>(std::max(k.handlers, 1L)) << "  largest "
                  << k.largest << "\n";
        largest = std::max(largest, k.largest);
    }
    const std::int64_t window = static_cast<std::int64_t>(kFaceWidth) * kFaceHeight;
    std::cout << std::setprecision(1) << "   largest repaint during play: " << largest << " of " << window << " ("
              << 100.0 * static_cast<double>(largest) / static_cast<double>(window) << "% of the 559x440 window)\n\n";
}

// A thousand ACL cycles: press, release, then the end of the all-segments
// test and the clock's first tick.
constexpr int kAclCycles = 1000;

template <typename AfterHandler>
void aclBatch(Device& d, AfterHandler&& afterHandler) {
    for (int i = 0; i < kAclCycles; ++i) {
        d.pressControl(ControlId::Puls_ACL, MouseButton::Left, 0, 0);
        afterHandler("ACL press");
        d.releaseControl(ControlId::Puls_ACL, MouseButton::Left, 0, 0);
        afterHandler("ACL release");
        d.advanceTo(d.now() + 2001);
        afterHandler("test end");
    }
}

// Batches until half a second of CPU time has gone by; then one batch with
// the repaint meter on.
void aclCycles() {
    scenario::SimulatedDevice rig;
    rig.startToClock();
    Device& d = *rig.device;
    long batches = 0;
    const std::int64_t start = d.now();
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    double cpu = 0;
    do {
        aclBatch(d, [](const std::string&) {});
        ++batches;
        cpu = cpuSeconds() - cpuStart;
    } while (cpu < 0.5);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = static_cast<double>(d.now() - start) / 1000.0;
    const double perBatch = static_cast<double>(batches);
    std::cout << "2. " << kAclCycles << " ACL cycles (" << std::fixed << std::setprecision(0) << simulated / perBatch
              << " s simulated; " << batches << " batches timed)\n"
              << std::setprecision(4) << "   CPU " << cpu / perBatch << " s, wall " << wall / perBatch
              << " s per thousand\n"
              << std::setprecision(0) << "   faster than real time: " << simulated / wall << " times (wall), "
              << simulated / cpu << " times (CPU)\n";
    RepaintMeter meter(d);
    aclBatch(d, [&](const std::string& kind) { meter.after(kind); });
    for (const auto& [kind, k] : meter.kinds())
        std::cout << "   " << std::left << std::setw(12) << kind << std::right << " mean repaint "
                  << std::setprecision(1) << static_cast<double>(k.reported) / static_cast<double>(k.handlers)
                  << ", changed controls " << static_cast<double>(k.changed) / static_cast<double>(k.handlers)
                  << ", largest " << k.largest << "\n";
    std::cout << "\n";
}

}  // namespace

int main() {
    hourOfGameB();
    aclCycles();
    printRepaint(repaintOfHour());
    return 0;
}

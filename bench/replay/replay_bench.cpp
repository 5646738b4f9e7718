// zelvora-bench-replay: what replays cost and whether they hold.
//  1. Games played by a bot through the desktop's real-time path: the device
//     driver on a clock set by hand, woken late by a random few milliseconds
//     as real timers wake, inputs delivered between wake-ups; every replay
//     recorded is verified headless. Prints how many reproduce.
//  2. An hour of Game B flown by the pilot, recorded: the size of its
//     replays and the time the runner takes to verify them.
//  3. The same hour with and without the recorder listening: the cost of
//     recording during play.
//
//   zelvora-bench-replay [--games N]
#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "core/platform/keys.h"
#include "desktop/runtime/device_driver.h"
#include "desktop/runtime/monotonic_clock.h"
#include "game_b_hour.h"
#include "replay/observed_random.h"
#include "replay/replay_check.h"
#include "replay/replay_recorder.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"

namespace {

using namespace zelvora;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The device as the program wires it, its platform simulated, recording.
struct RecordingDevice {
    explicit RecordingDevice(bool listening = true) {
        // The wall clock runs apart from the device's time, as it does in the program.
        localClock.setStart(13LL * 3600 * 1000 + 4321);
        device = std::make_unique<Device>(Ports{sound, store, localClock, random, desktop});
        recorder = std::make_unique<replay::ReplayRecorder>(
            *device,
            replay::ReplayRecorder::Context{"bench", [] { return std::string("2026-12-17T16:20:31Z"); },
                                            [this] { return localClock.now(); }},
            [this](replay::Replay replay) { replays.push_back(std::move(replay)); });
        if (listening) {
            device->setInputObserver(recorder.get());
            random.setListener([this](int range, int value) { recorder->drawn(range, value); });
        }
    }
    std::int64_t wallNow() const { return device ? device->now() * 1001 / 1000 : 0; }

    scenario::SimulatedSound sound{[this] { return device ? device->now() : 0; }};
    scenario::VirtualLocalClock localClock{[this] { return wallNow(); }};
    SeededRandom seeded;
    replay::ObservedRandom random{seeded};
    scenario::MemoryStore store;
    scenario::SimulatedDesktop desktop;
    std::unique_ptr<Device> device;
    std::unique_ptr<replay::ReplayRecorder> recorder;
    std::vector<replay::Replay> replays;
};

// The key the pilot would press now, if any (see scenario/pilot.h).
std::optional<int> pilotKey(const Device& d) {
    const GameState& s = d.state();
    const Timers& t = d.timers();
    if (t.enabled(TimerId::TimerPreSalvataggio) || t.enabled(TimerId::TimerSalvataggio) ||
        t.enabled(TimerId::TimerPrePunteggio) || !s.HeliEnabled)
        return std::nullopt;
    int target = 0, worst = -1;
    for (int b = 1; b <= 4; ++b)
        if (d.face().IsShown(d.segments().ManAt[b]) && s.DangerCount[b] > worst) {
            worst = s.DangerCount[b];
            target = b;
        }
    if (s.MenCarried == s.Mode) target = 5;
    if (target == 0 || target == s.HeliPos) return std::nullopt;
    return target < s.HeliPos ? kKeyLeft : kKeyRight;
}

struct BotFigures {
    int games = 0;
    int reproduced = 0;
    std::int64_t playedMs = 0;
    std::string firstFailure;
};

BotFigures botGames(int games) {
    RecordingDevice r;
    desktop::ManualClock clock;
    desktop::DeviceDriver driver(*r.device, [&](const std::vector<Rect>&) { r.recorder->settled(); });
    driver.setClock(clock);
    std::mt19937 chance(2026);
    const auto at = [&](std::int64_t ms) { clock.setNanoseconds(std::max(clock.nanoseconds(), ms * 1'000'000)); };
    const auto late = [&] { return static_cast<std::int64_t>(chance() % 100 < 95 ? chance() % 3 : chance() % 25); };
    // Runs the device on to `until`, waking as the timer would, a little late each time.
    const auto runTo = [&](std::int64_t until) {
        while (const auto due = driver.armedFor()) {
            if (*due > until) break;
            at(*due + late());
            driver.wake();
        }
        at(until);
        driver.poll();
    };
    driver.deliver([&] { r.device->start(); });
    driver.deliver([&] { r.device->Puls_PlayClick(); });
    runTo(3'000);
    for (int game = 0; game < games; ++game) {
        const ControlId button = game % 2 ? ControlId::Puls_GameA : ControlId::Puls_GameB;
        runTo(clock.milliseconds() + 200 + chance() % 800);
        driver.deliver([&] { r.device->pressControl(button, MouseButton::Left, 4, 4); });
        runTo(clock.milliseconds() + 60 + chance() % 100);
        driver.deliver([&] { r.device->releaseControl(button, MouseButton::Left, 4, 4); });
        // Each game ends some way: lost, or TIME or ACL after a while.
        const std::int64_t stopAt = clock.milliseconds() + 20'000 + chance() % 200'000;
        while (r.device->state().InGame && clock.milliseconds() < stopAt) {
            if (const auto key = pilotKey(*r.device)) {
                runTo(clock.milliseconds() + chance() % 40);
                driver.deliver([&] { r.device->keyDown(*key); });
                runTo(clock.milliseconds() + 30 + chance() % 60);
                driver.deliver([&] { r.device->keyUp(*key); });
            } else if (const auto due = driver.armedFor()) {
                runTo(*due);
            }
        }
        if (r.device->state().InGame) {
            const ControlId stop = chance() % 2 ? ControlId::Puls_Time : ControlId::Puls_ACL;
            driver.deliver([&] { r.device->pressControl(stop, MouseButton::Left, 2, 2); });
            runTo(clock.milliseconds() + 80);
            driver.deliver([&] { r.device->releaseControl(stop, MouseButton::Left, 2, 2); });
        }
    }
    r.recorder->close();
    BotFigures figures;
    for (const replay::Replay& replay : r.replays) {
        ++figures.games;
        figures.playedMs += replay.lengthMs;
        const replay::Verdict verdict = replay::verifyReplayText("bot", replay.text);
        if (verdict.reproduces)
            ++figures.reproduced;
        else if (figures.firstFailure.empty())
            figures.firstFailure = verdict.firstFailure;
    }
    return figures;
}

struct HourFigures {
    double cpu = 0;
    long games = 0;
    std::vector<replay::Replay> replays;
};

HourFigures hourOfGameB(bool listening) {
    RecordingDevice r(listening);
    r.device->start();
    r.device->Puls_PlayClick();
    r.device->advanceTo(2'500);
    const double before = cpuSeconds();
    const auto hour = bench::playHourOfGameB(*r.device, [&](const char*) { r.recorder->settled(); });
    r.recorder->close();
    HourFigures figures;
    figures.cpu = cpuSeconds() - before;
    figures.games = hour.games;
    figures.replays = std::move(r.replays);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int games = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--games") == 0) games = std::atoi(argv[i + 1]);

    const double botStart = cpuSeconds();
    const BotFigures bot = botGames(games);
    std::cout << "bot games through the device driver (jittered wake-ups): " << bot.games << " played, "
              << bot.reproduced << " of " << bot.games << " replays reproduce when verified headless ("
              << bot.playedMs / 60000 << " min of play, " << cpuSeconds() - botStart << " s CPU with verifying)\n";
    if (!bot.firstFailure.empty()) std::cout << "  first failure: " << bot.firstFailure << "\n";

    const HourFigures recorded = hourOfGameB(true);
    std::size_t bytes = 0;
    for (const auto& replay : recorded.replays) bytes += replay.text.size();
    // Best of five, in CPU time and in wall time, as the machine may be busy.
    int reproduced = 0;
    double verifyMs = 1e9, verifyCpuMs = 1e9;
    for (int run = 0; run < 5; ++run) {
        reproduced = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        for (const auto& replay : recorded.replays)
            reproduced += replay::verifyReplayText("hour", replay.text).reproduces;
        verifyCpuMs = std::min(verifyCpuMs, (cpuSeconds() - cpuStart) * 1000);
        verifyMs = std::min(
            verifyMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    }
    std::cout << "an hour of Game B (" << recorded.games << " games, " << recorded.replays.size()
              << " replays): " << static_cast<double>(bytes) / 1024.0 << " KB of replays; verified headless in "
              << verifyMs << " ms, " << verifyCpuMs << " ms CPU (best of 5; " << reproduced << " of "
              << recorded.replays.size() << " reproduce)\n";

    // The cost of recording: the same hour played with and without the recorder, best of three.
    double with = 1e9, without = 1e9;
    for (int run = 0; run < 3; ++run) {
        with = std::min(with, hourOfGameB(true).cpu);
        without = std::min(without, hourOfGameB(false).cpu);
    }
    std::cout << "recording during an hour of Game B: " << with * 1000 << " ms CPU with the recorder, "
              << without * 1000 << " ms without (" << (with - without) * 1000 << " ms for the hour, "
              << (with - without) / 3600.0 * 1e6 << " us per second of play)\n";
    return 0;
}

// zelvora-bench-replays-list: how long the interface thread stops answering
// while the Replays window lists and verifies a folder, with a sparse 2 GiB
// file named like a replay among the games of an hour of Game B; and how
// long the list takes to fill.
//
//   QT_QPA_PLATFORM=offscreen zelvora-bench-replays-list
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/game/random.h"
#include "desktop/replay/replays_window.h"
#include "game_b_hour.h"
#include "replay/observed_random.h"
#include "replay/replay_catalogue.h"
#include "replay/replay_recorder.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"

namespace {

using namespace zelvora;

// The games of an hour of Game B, recorded as the program records them.
std::vector<replay::Replay> hourOfReplays() {
    scenario::SimulatedSound sound{[] { return 0; }};
    std::unique_ptr<Device> device;
    scenario::VirtualLocalClock clock{[&] { return device ? device->now() : 0; }};
    SeededRandom seeded;
    replay::ObservedRandom random{seeded};
    scenario::MemoryStore store;
    scenario::SimulatedDesktop desktop;
    std::vector<replay::Replay> replays;
    device = std::make_unique<Device>(Ports{sound, store, clock, random, desktop});
    replay::ReplayRecorder recorder(
        *device,
        replay::ReplayRecorder::Context{"bench", [] { return std::string("2026-12-17T16:20:31Z"); },
                                        [&] { return clock.now(); }},
        [&](replay::Replay replay) { replays.push_back(std::move(replay)); });
    device->setInputObserver(&recorder);
    random.setListener([&](int range, int value) { recorder.drawn(range, value); });
    device->start();
    device->Puls_PlayClick();
    device->advanceTo(2'500);
    bench::playHourOfGameB(*device, [&](const char*) { recorder.settled(); });
    recorder.close();
    return replays;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const replay::ReplayCatalogue catalogue(folder);
    const auto replays = hourOfReplays();
    for (const auto& r : replays)
        if (catalogue.write(r)) return 1;
    const auto sparse = folder / "2024-12-31_23-59-59_A_1.scenario";
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, 2ull << 30);

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start(1);
    last = clock.elapsed();
    QElapsedTimer opening;
    opening.start();
    desktop::ReplaysWindow window(catalogue);
    window.show();
    const qint64 opened = opening.elapsed();
    // The first window of a run also loads the style and fonts: told apart.
    longest = 0;
    last = clock.elapsed();
    while (window.checking()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 filled = opening.elapsed();
    std::cout << "replays in the folder: " << replays.size() << " of an hour of Game B, and one sparse 2 GiB file\n"
              << "window made and shown in " << opened << " ms (the run's first window); list filled and verified in "
              << filled << " ms\n"
              << "longest the interface thread did not answer while the list filled: " << longest
              << " ms (goal: under 100 ms)\n";
    return 0;
}

// Figures for the desktop sound output, measured against a private sound
// server with a null output: the cost of a Play call (also one that opens a
// device closed while idle), the delay from Play to the first sound at the
// server, and the CPU used while nothing plays.
// Started without such a server, it starts one through the tests' wrapper.

#include <QCoreApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "desktop/sdl/sdl_sound_output.h"
#include "monitor_recorder.h"
#include "sound_files.h"

namespace {

using zelvora::Cue;
using zelvora::desktop::SdlSoundOutput;
using zelvora::soundtest::MonitorRecorder;
using zelvora::soundtest::pumpEvents;
using zelvora::soundtest::TempDir;
using zelvora::soundtest::ToneSegment;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The order matches names[] in main, whose i-th file is loaded into kCues[i], so START.WAV becomes
// Cue::Start and BAR.WAV becomes Cue::Bar.
constexpr Cue kCues[] = {Cue::Start, Cue::Danger, Cue::Miss, Cue::Bar};

struct Summary {
    double median = 0;
    double p90 = 0;
    double max = 0;
};

// Takes the vector by value so that sorting leaves the caller's order alone. Each quantile is read
// at the truncated index q*(n-1): for n=30 the p90 is element 26 (0.9*29 = 26.1), and for n=1000
// it is element 899.
Summary summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
    };
    return {at(0.5), at(0.9), values.back()};
}

// The values must already be in `unit`. The name is padded to 52 columns so the figures line up
// across rows.
void printSummary(const char* what, const char* unit, const std::vector<double>& values) {
    const Summary s = summarise(values);
    std::printf("%-52s median %8.3f %s   p90 %8.3f %s   max %8.3f %s   (n=%zu)\n", what, s.median, unit, s.p90, unit,
                s.max, unit, values.size());
}

// Counts CPU time for all threads of the process, so the audio thread's mixing is included along
// with the main thread.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// ru_nvcsw counts the times a thread gave up the CPU by blocking. That makes the difference across
// a spell the number of sleeps, which is printed as wake-ups.
long voluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// Pumps the event loop in 5 ms slices for up to 2 s. It reports whether the device is closed at
// the end, whether that happened inside the wait or not.
bool waitUntilClosed(SdlSoundOutput& output) {
    const auto deadline = Clock::now() + milliseconds(2000);
    while (output.deviceOpen() && Clock::now() < deadline) {
        pumpEvents(milliseconds(5));
    }
    return !output.deviceOpen();
}

// Stop comes before rewind for each cue, so the next play of any cue starts from its beginning.
void rewindAll(SdlSoundOutput& output) {
    for (Cue cue : kCues) {
        output.stop(cue);
        output.rewind(cue);
    }
}

// CPU time and wake-ups of the whole process (all its threads) over a spell
// of the event loop, while play() keeps the given cue going or not.
void measureCpu(const char* what, SdlSoundOutput& output, bool keepPlaying) {
    // Both branches pump events for about this long, so the two figures cover comparable spans.
    const auto spell = milliseconds(3000);
    const double cpuBefore = processCpuSeconds();
    const long switchesBefore = voluntarySwitches();
    const auto start = Clock::now();
    if (keepPlaying) {
        while (Clock::now() - start < spell) {
            // Play is called again every 100 ms, keeping Bar going for the whole spell.
            output.play(Cue::Bar);
            pumpEvents(milliseconds(100));
        }
    } else {
        pumpEvents(spell);
    }
    // The measured wall time is used, not the nominal 3 s, because the last pump can overrun. For
    // example, 6 ms of CPU over 3.0 s reads as 0.200 % of a core.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuBefore;
    const long switches = voluntarySwitches() - switchesBefore;
    std::printf("%-52s %8.3f ms CPU over %.1f s (%.3f %% of a core), %ld wake-ups\n", what, cpu * 1000.0, wall,
                100.0 * cpu / wall, switches);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("ZELVORA_NULL_SINK") == nullptr) {
        std::printf("starting a private sound server through %s\n", ZELVORA_PULSE_WRAPPER);
        std::fflush(stdout);
        // execlp returns only if it failed, so the lines after it run only then.
        execlp("bash", "bash", ZELVORA_PULSE_WRAPPER, argv[0], static_cast<char*>(nullptr));
        std::perror("cannot start the wrapper");
        return 2;
    }
    QCoreApplication app(argc, argv);

    TempDir dir;
    std::filesystem::create_directories(dir.path() / "SOUND");
    // Different rates on purpose: every cue goes through conversion to the mix rate.
    zelvora::soundtest::writeToneWav(dir.path() / "SOUND" / "START.WAV", 22050, {{500, 0.5}}, 12000);
    zelvora::soundtest::writeToneWav(dir.path() / "SOUND" / "DANGER.WAV", 11025, {{700, 0.5}}, 12000);
    zelvora::soundtest::writeToneWav(dir.path() / "SOUND" / "MISS.WAV", 44100, {{900, 0.5}}, 12000);
    zelvora::soundtest::writeToneWav(dir.path() / "SOUND" / "BAR.WAV", 48000, {{1100, 4.0}}, 12000);

    SdlSoundOutput output;
    // Closed soon, so that the plays after a silence are measured quickly.
    output.setCloseAfter(milliseconds(300));
    // The file names are kept in the same order as kCues.
    const char* names[] = {"START.WAV", "DANGER.WAV", "MISS.WAV", "BAR.WAV"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The timing covers both reading the WAV file and handing it to the output.
        const auto openStart = Clock::now();
        const std::filesystem::path file = dir.path() / "SOUND" / names[i];
        zelvora::desktop::WavLoadResult loaded = zelvora::desktop::loadWavFile(file);
        if (!loaded.sound) {
            std::printf("open failed: %s\n", loaded.error.c_str());
            return 1;
        }
        output.load(kCues[i], std::move(*loaded.sound), file);
        const double openMs = std::chrono::duration<double, std::milli>(Clock::now() - openStart).count();
        std::printf("open %-22s %7.1f ms\n", names[i], openMs);
    }
    const auto deviceStart = Clock::now();
    if (!output.awaitDevice()) {
        std::printf("no device could be opened\n");
        return 1;
    }
    std::printf("the device opened and the cues converted in %.1f ms (off the interface thread in the program)\n",
                std::chrono::duration<double, std::milli>(Clock::now() - deviceStart).count());
    std::printf("mix rate %d Hz\n", output.mixRate());

    // The idle CPU figure is only meaningful with the device closed, so the run stops if it does
    // not close after the cues fall silent.
    if (!waitUntilClosed(output)) {
        std::printf("the device was not closed while silent\n");
        return 1;
    }
    measureCpu("CPU while all four cues are silent", output, false);
    measureCpu("CPU while one cue plays (for comparison)", output, true);
    rewindAll(output);

    std::vector<double> idlePlay;
    // Each round silences every cue and waits for the device to close, so every timed play has to
    // reopen it.
    for (int i = 0; i < 30; ++i) {
        rewindAll(output);
        if (!waitUntilClosed(output)) {
            std::printf("the device was not closed within 2 s of falling silent\n");
            return 1;
        }
        const auto before = Clock::now();
        output.play(Cue::Start);
        idlePlay.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    printSummary("Play call that opens the device closed while idle", "us", idlePlay);

    std::vector<double> busyPlay;
    // The untimed first play starts Bar, so every timed play finds the cue already sounding.
    output.play(Cue::Bar);
    for (int i = 0; i < 1000; ++i) {
        const auto before = Clock::now();
        output.play(Cue::Bar);
        busyPlay.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        // Pumps on i = 0, 50, …, 950, which is 20 short pumps in all, without putting the event
        // loop inside the timed calls.
        if (i % 50 == 0) {
            pumpEvents(milliseconds(1));
        }
    }
    printSummary("Play call, cue already sounding", "us", busyPlay);

    std::vector<double> restart;
    for (int i = 0; i < 1000; ++i) {
        const auto before = Clock::now();
        output.stop(Cue::Bar);
        output.rewind(Cue::Bar);
        output.play(Cue::Bar);
        restart.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        if (i % 50 == 0) {
            pumpEvents(milliseconds(1));
        }
    }
    printSummary("Stop + Rewind + Play, cue sounding", "us", restart);
    // Leaves every cue stopped and at its start before recording begins.
    rewindAll(output);

    // The recorder runs at the output's mix rate.
    MonitorRecorder recorder(output.mixRate());
    if (auto error = recorder.start()) {
        std::printf("cannot record the server's output: %s\n", error->c_str());
        return 1;
    }
    std::vector<double> latency;
    int missed = 0;
    for (int i = 0; i < 30; ++i) {
        rewindAll(output);
        // Gives each round a silence of 300 ms before the timed play.
        pumpEvents(milliseconds(300));
        // The onset is searched for only among samples recorded after this point, so sound left
        // over from an earlier round cannot count.
        const std::size_t from = recorder.sampleCount();
        const auto before = Clock::now();
        output.play(Cue::Start);
        const auto onset = recorder.waitForOnset(from, 1000, milliseconds(2000));
        if (!onset) {
            ++missed;
            continue;
        }
        // The latency is measured from just before play() to the time the recorder gives for the
        // onset.
        latency.push_back(std::chrono::duration<double, std::milli>(onset->time - before).count());
    }
    if (!latency.empty()) {
        printSummary("Play to first sound recorded from the server", "ms", latency);
    }
    if (missed > 0) {
        std::printf("%d of 30 plays were not heard within 2 s\n", missed);
    }
    // The exit status is non-zero if even one of the 30 plays went unheard.
    return missed == 0 ? 0 : 1;
}

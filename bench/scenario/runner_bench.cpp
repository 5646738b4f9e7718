// zelvora-bench-runner: what the scenario runner and replay playback cost in
// wall time and peak memory, per byte of the file, for a large replay and for
// the small files that ask the most of them. Each file runs in a process of
// its own, so that its peak resident memory is its own.
//
//   zelvora-bench-runner [FOLDER]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_check.h"
#include "scenario/simulated_sound.h"
#include "replay/replay_run.h"
#include "scenario/scenario.h"

namespace {

namespace fs = std::filesystem;
using namespace zelvora;

// A file's text is made only when it is written, and let go before the run,
// so that the process measured holds nothing of it but what it reads.
struct Case {
    std::string name;
    std::function<std::string()> text;
};

// Appends whole copies of `part` only while the total stays within `bytes`, so no copy is ever cut
// short. For example, "wait 1\n" (7 bytes) with `bytes` 20 gives two copies, 14 bytes. The reserve
// covers the largest length the loop can reach.
std::string repeated(const std::string& part, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + part.size());
    while (text.size() + part.size() <= bytes) text += part;
    return text;
}

// The prefix that both large replays share, placed before their repeated body and a closing
// `expect` line.
const std::string kHeader =
    "# Zelvora Simulator replay\n# game B\ntime 09:59:57.900\nscreen 1920 1080\nstored HiscoreA 0\n"
    "stored HiscoreB 0\nstart\nplay\nwait 2100\n";

// Builds the list again on each call. `main` calls it once for the runner pass and again for the
// playback pass.
std::vector<Case> cases() {
    std::vector<Case> all;
    // A replay as large as a file may be, of lines as the recorder writes
    // them: keys, presses, draws and waits, on the running clock.
    const std::string inputs =
        "key down left\nwait 37\nkey up left\ndraws 2\nwait 112\ndown Im_Base left 3 4\nwait 60\nup Im_Base left\n";
    // The body is capped at `kMaxFileBytes - 4096`. The header and the closing `expect` line
    // together take far fewer than 4096 bytes, so the whole file stays under `kMaxFileBytes`.
    all.push_back({"large replay (clock, keys, presses, draws)",
                   [=] { return kHeader + repeated(inputs, scenario::kMaxFileBytes - 4096) + "expect Score 0\n"; }});
    all.push_back({"large replay of 'wait 1' lines",
                   [] { return kHeader + repeated("wait 1\n", scenario::kMaxFileBytes - 4096) + "expect Score 0\n"; }});
    // Small files that ask for much.
    all.push_back({"TIME held, waits to the virtual-time limit",
                   [=] { return std::string("play\nwait 2000\ndown Puls_Time\nwait 604700000\nexpect Mode 3\n"); }});
    all.push_back({"TIME held, a wait past the limit",
                   [=] { return std::string("play\nwait 2000\ndown Puls_Time\nwait 1099511627776\n"); }});
    all.push_back({"nested blocks to the lines limit",
                   [=] { return std::string("repeat 1000000\nrepeat 1000000\nwait 0\nend\nend\n"); }});
    // Grows the line by " Im_Base" until it reaches at least 60000 characters.
    std::string names = "expect shown";
    while (names.size() < 60000) names += " Im_Base";
    all.push_back({"a 60 KB check line repeated", [=] { return std::string("repeat 1000000\n" + names + "\nend\n"); }});
    all.push_back({"dump repeated", [=] { return std::string("repeat 1000000\ndump\nend\n"); }});
    std::string draws = "draws";
    while (draws.size() < 60000) draws += " 1";
    all.push_back({"a 60 KB draws line repeated", [=] { return std::string("repeat 1000000\n" + draws + "\nend\n"); }});
    all.push_back(
        {"1 MiB of 'wait 600' lines", [=] { return std::string("play\n" + repeated("wait 600\n", 1u << 20)); }});
    all.push_back({"1 MiB of unknown commands", [=] { return std::string(repeated("x\n", 1u << 20)); }});
    all.push_back(
        {"1 MiB of 'wait $n' lines", [=] { return std::string("set n 1\n" + repeated("wait $n\n", 1u << 20)); }});
    return all;
}

// The result of one measured child: wall seconds, peak resident size in KiB as `wait4` reports it,
// and the text the child sent back.
struct Figures {
    double seconds = 0;
    long peakKiB = 0;
    std::string outcome;
};

// Runs `work` in a child process; its wall time and peak resident memory.
Figures measured(const std::function<std::string()>& work) {
    // The pipe carries the child's outcome string back to the parent.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) std::exit(1);
    const auto start = std::chrono::steady_clock::now();
    // The child runs `work`, writes the outcome and leaves with `_exit`, which runs no atexit
    // handlers and flushes no stdio buffers. Only the parent goes on past this block.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string outcome = work();
        const auto written = ::write(pipeEnds[1], outcome.data(), outcome.size());
        ::_exit(written < 0 ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    Figures figures;
    char buffer[512];
    // Reads until end of file. That only comes once every write end is closed, so the parent must
    // close its own copy above or this loop would block forever.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        figures.outcome.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // Wall time runs from before the fork to after the reap, so it includes process start and
    // reading the pipe.
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.peakKiB = usage.ru_maxrss;
    return figures;
}

void print(const std::string& what, std::size_t bytes, const Figures& f, long baselineKiB) {
    const double peakBytes = static_cast<double>(f.peakKiB) * 1024.0;
    const double aboveBaseline = static_cast<double>(f.peakKiB - baselineKiB) * 1024.0;
    std::printf("  %-46s %10zu B %8.2f s %9.1f MiB %7.2f B/B (%.2f above an empty file)  %s\n", what.c_str(), bytes,
                f.seconds, peakBytes / 1048576.0, peakBytes / static_cast<double>(bytes),
                aboveBaseline / static_cast<double>(bytes), f.outcome.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // If a folder is given, it is used; otherwise a folder under the system temporary directory.
    // Either way it is removed at the end.
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zelvora-bench-runner";
    fs::create_directories(folder);
    // Returns the last non-empty line of the output, or an empty string if there is none.
    const auto lastLine = [](const std::string& out) {
        std::string line, last;
        for (std::istringstream lines(out); std::getline(lines, line);)
            if (!line.empty()) last = line;
        return last;
    };
    const fs::path empty = folder / "empty.scenario";
    std::ofstream(empty) << "\n";
    // The peak of the runner on a file holding one blank line. This is the baseline subtracted in
    // every printed row.
    const long baseline = measured([&] {
                              std::ostringstream out;
                              scenario::runScenarioFile(empty.string(), scenario::kRecordedCueLengths, out);
                              return std::string();
                          }).peakKiB;
    std::printf("the runner (zelvora-scenario's own path): a file of one blank line peaks at %.1f MiB\n",
                static_cast<double>(baseline) / 1024.0);
    int index = 0;
    for (const Case& c : cases()) {
        const fs::path file = folder / ("case" + std::to_string(index++) + ".scenario");
        std::size_t bytes = 0;
        {
            const std::string text = c.text();
            bytes = text.size();
            std::ofstream(file, std::ios::binary) << text;
        }
        const Figures f = measured([&] {
            // Failures are counted, not printed: a terminal is not what is measured.
            std::ostringstream out;
            scenario::runScenarioFile(file.string(), scenario::kRecordedCueLengths, out);
            const std::string text = out.str();
            // Keeps what follows the first colon of the last line. If the line has no colon,
            // `find` gives npos, and npos + 1 wraps to 0, so the whole line is kept.
            return lastLine(text).substr(lastLine(text).find(':') + 1);
        });
        print(c.name, bytes, f, baseline);
    }
    std::printf("replay playback (verified, then played to its end in 10 ms frames):\n");
    for (const Case& c : cases()) {
        // A prefix test: only the two "large replay" cases are played back.
        if (c.name.rfind("large replay", 0) != 0) continue;
        // Each playback case overwrites the same file.
        const fs::path file = folder / "playback.scenario";
        std::size_t bytes = 0;
        {
            const std::string text = c.text();
            bytes = text.size();
            std::ofstream(file, std::ios::binary) << text;
        }
        const Figures f = measured([&] {
            const scenario::FileText read = scenario::readScenarioFile(file.string());
            replay::VerifiedReplay verified = replay::verifyReplay(file.string(), read.text);
            // If verification yields no script, the first failure it found becomes the printed
            // outcome.
            if (!verified.script) return verified.verdict.firstFailure;
            scenario::SilentOutput silence;
            replay::ReplayRun run(verified.script, silence);
            // Steps playback in 10 ms of virtual time from 0 until the run reports that it has
            // finished.
            for (std::int64_t t = 0; !run.finished(); t += 10) run.runTo(t);
            return std::string(" played to ") + std::to_string(run.now()) + " ms";
        });
        print(c.name, bytes, f, baseline);
    }
    // Deletes the folder and everything in it, including a folder named on the command line.
    fs::remove_all(folder);
    return 0;
}

// Figures for the desktop program as a user meets it, each beside a bare Qt
// window of our own (zelvora-bench-bare) under the same conditions:
//
//   startup  launch to the splash window mapped on screen (X map event), and
//            the peak memory at that moment; interleaved pairs, medians
//   idle     CPU of all threads and wake-ups of the main thread in clock mode,
//            against the bare window repainting a small rectangle every 500 ms
//   play     lateness of timer ticks and key press to the end of the repaint,
//            from the program's own trace, during scripted play; idle and with
//            a CPU hog on every core
//   exit     Esc to the process gone
//   pad      a game controller (SDL's virtual one, through the program's test
//            seam): CPU and wake-ups in clock mode with it connected and idle,
//            and button press to the end of the repaint, idle and loaded
//   holds    holds of an arrow key of 0.3 to 2 s, half of them with a CPU hog
//            on every core: the places the helicopter moved beyond one
//
// Runs everything in a private X server (Xvfb) with a private sound server
// (PulseAudio with a null output), with input through xdotool. The program
// and its files are looked up beside this executable.
//
//   zelvora-bench-desktop [--pairs N] [--idle-seconds S] [--play-seconds S] [--exits N] [--holds N]
//                         [--only NAME]

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Nanos = std::int64_t;

Nanos now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<Nanos>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

// --- processes ---------------------------------------------------------

struct Options {
    int pairs = 20;
    int idleSeconds = 20;
    int idleRounds = 3;
    int playSeconds = 60;
    int exits = 10;
    int holds = 200;
    std::string only;
};

pid_t spawn(const std::vector<std::string>& argv, const fs::path& workDir,
            const std::vector<std::pair<std::string, std::string>>& env = {}, const fs::path& output = "/dev/null") {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int run(const std::vector<std::string>& argv) {
    const pid_t pid = spawn(argv, {});
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A "Name:  value kB" field of /proc/PID/status.
long statusField(pid_t pid, const fs::path& statusFile, const std::string& name) {
    std::istringstream in(readFile(statusFile));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
    }
    (void)pid;
    return -1;
}

// CPU time of every thread of the process so far, in nanoseconds.
Nanos cpuNanos(pid_t pid) {
    Nanos total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        total += std::atoll(readFile(task.path() / "schedstat").c_str());
    }
    return total;
}

// Times the main thread went to sleep and was woken again (its voluntary
// switches); being preempted by a busy neighbour is not a wake-up.
long mainThreadWakeUps(pid_t pid) {
    const fs::path status = fs::path("/proc") / std::to_string(pid) / "task" / std::to_string(pid) / "status";
    return statusField(pid, status, "voluntary_ctxt_switches");
}

// --- the private servers -----------------------------------------------

class Servers {
public:
    explicit Servers(const fs::path& tmp) : tmp_(tmp) {
        const fs::path displayFile = tmp / "display";
        const int fd = open(displayFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t x = fork();
        if (x == 0) {
            dup2(fd, 3);
            const int log = open((tmp / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, 1);
            dup2(log, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(fd);
        pids_.push_back(x);
        for (int i = 0; i < 200 && readFile(displayFile).find('\n') == std::string::npos; ++i) sleepMs(50);
        display_ = ":" + readFile(displayFile).substr(0, readFile(displayFile).find('\n'));
        setenv("DISPLAY", display_.c_str(), 1);

        const fs::path runtime = tmp / "run";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::string socket = (runtime / "pulse.sock").string();
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        pids_.push_back(
            spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "--disallow-exit",
                   "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1", "-L",
                   "module-null-sink sink_name=bench_sink", "-L", "module-always-sink"},
                  {}, {{"HOME", tmp.string()}}, tmp / "pulse.log"));
        for (int i = 0; i < 100 && run({"pactl", "info"}) != 0; ++i) sleepMs(50);
        setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
    }
    ~Servers() {
        for (pid_t pid : pids_) stop(pid);
    }
    Servers(const Servers&) = delete;
    Servers& operator=(const Servers&) = delete;

private:
    fs::path tmp_;
    std::string display_;
    std::vector<pid_t> pids_;
};

// Watches top-level windows being mapped, and tells them by title.
class MapWatch {
public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot reach the X server");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    struct Mapped {
        Nanos at;
        xcb_window_t window;
    };

    // Waits for a window with this title to be mapped; `at` is when the event was read.
    std::optional<Mapped> waitFor(const std::string& title, int timeoutMs) {
        const Nanos deadline = now() + Nanos{timeoutMs} * 1'000'000;
        while (now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (event == nullptr) {
                pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&p, 1, 20);
                continue;
            }
            const Nanos at = now();
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && titleOf(window) == title) return Mapped{at, window};
        }
        return std::nullopt;
    }

    // Forgets the events so far.
    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

private:
    std::string titleOf(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (reply == nullptr) return {};
        std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return title;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
};

// --- the two programs --------------------------------------------------

constexpr const char* kSplashTitle = "About Zelvora...";
constexpr const char* kBareTitle = "Bare window";
// The splash window is centred on the 1280 x 1024 screen; PLAY lies at (96, 268, 65, 25) in it.
constexpr int kPlayX = (1280 - 257) / 2 + 96 + 32;
constexpr int kPlayY = (1024 - 300) / 2 + 268 + 12;
// PLAY centres the 559 x 440 face; GAME A lies at (443, 84, 46, 22) on it.
constexpr int kGameAX = (1280 - 559) / 2 + 443 + 23;
constexpr int kGameAY = (1024 - 440) / 2 + 84 + 11;

struct Bench {
    fs::path bin;
    fs::path tmp;
    Options options;
    // Held open for the whole run: the X server starts afresh, and here may
    // not survive, whenever its last client leaves.
    MapWatch* watch = nullptr;

    pid_t startProgram(const fs::path& trace = {}, const fs::path& controller = {}) const {
        std::vector<std::pair<std::string, std::string>> env;
        if (!trace.empty()) env.emplace_back("ZELVORA_TRACE", trace.string());
        if (!controller.empty()) env.emplace_back("ZELVORA_TEST_CONTROLLER", controller.string());
        return spawn({(bin / "zelvora").string()}, bin, env, tmp / "program.log");
    }
    pid_t startBare(bool blink, const fs::path& trace = {}) const {
        std::vector<std::pair<std::string, std::string>> env;
        if (!trace.empty()) env.emplace_back("ZELVORA_TRACE", trace.string());
        std::vector<std::string> argv{(bin / "zelvora-bench-bare").string(),
                                      (bin / "assets/face/Im_Base.jpg").string()};
        if (blink) argv.emplace_back("--blink");
        return spawn(argv, bin, env, tmp / "bare.log");
    }
};

struct Record {
    Nanos at;
    std::string event;
    std::int64_t a;
    std::int64_t b;
};

std::vector<Record> readTrace(const fs::path& path) {
    std::vector<Record> records;
    std::istringstream in(readFile(path));
    Record r{};
    while (in >> r.at >> r.event >> r.a >> r.b) records.push_back(r);
    return records;
}

// --- startup -----------------------------------------------------------

void benchStartup(const Bench& bench) {
    MapWatch& watch = *bench.watch;
    std::vector<double> programMs, bareMs, programMiB, bareMiB, programBeforeMain, bareBeforeMain;
    // The program's own records of its start-up, in milliseconds from launch.
    std::map<std::string, std::vector<double>> programMarks, bareMarks;
    const auto once = [&](bool program) {
        const fs::path trace = bench.tmp / "startup.trace";
        watch.drain();
        const Nanos launched = now();
        const pid_t pid = program ? bench.startProgram(trace) : bench.startBare(false, trace);
        const auto mapped = watch.waitFor(program ? kSplashTitle : kBareTitle, 20'000);
        const long peakKiB = statusField(pid, fs::path("/proc") / std::to_string(pid) / "status", "VmHWM");
        stop(pid);
        if (!mapped) throw std::runtime_error(program ? "the splash window never came" : "the bare window never came");
        const double ms = static_cast<double>(mapped->at - launched) / 1e6;
        const auto records = readTrace(trace);
        const double beforeMain = records.empty() ? 0 : static_cast<double>(records.front().at - launched) / 1e6;
        (program ? programMs : bareMs).push_back(ms);
        (program ? programMiB : bareMiB).push_back(static_cast<double>(peakKiB) / 1024.0);
        (program ? programBeforeMain : bareBeforeMain).push_back(beforeMain);
        for (const Record& r : records) {
            std::vector<double>& marks = (program ? programMarks : bareMarks)[r.event];
            marks.push_back(static_cast<double>(r.at - launched) / 1e6);
        }
    };
    // One unmeasured run of each fills the file cache.
    once(true);
    once(false);
    programMs.clear(), bareMs.clear(), programMiB.clear(), bareMiB.clear();
    programBeforeMain.clear(), bareBeforeMain.clear();
    programMarks.clear(), bareMarks.clear();
    for (int i = 0; i < bench.options.pairs; ++i) {
        const bool programFirst = i % 2 == 0;
        once(programFirst);
        once(!programFirst);
    }
    const double p = median(programMs), b = median(bareMs);
    std::printf(
        "startup: launch to the splash on screen   program %7.1f ms   bare window %7.1f ms   %.2fx   "
        "(medians of %d interleaved pairs)\n",
        p, b, p / b, bench.options.pairs);
    std::printf("         of which before main()           program %7.1f ms   bare window %7.1f ms\n",
                median(programBeforeMain), median(bareBeforeMain));
    const auto printMarks = [](const char* who, const std::map<std::string, std::vector<double>>& marks) {
        std::vector<std::pair<double, std::string>> ordered;
        for (const auto& [event, times] : marks) ordered.emplace_back(median(times), event);
        std::sort(ordered.begin(), ordered.end());
        std::printf("         %-12s", who);
        for (const auto& [at, event] : ordered) std::printf(" %s %.1f", event.c_str(), at);
        std::printf("  (ms from launch, medians)\n");
    };
    printMarks("program:", programMarks);
    printMarks("bare window:", bareMarks);
    const double pm = median(programMiB), bm = median(bareMiB);
    std::printf("         peak memory at that moment       program %7.1f MiB  bare window %7.1f MiB  %.2fx\n", pm, bm,
                pm / bm);
}

// --- clock mode --------------------------------------------------------

void clickPlay() { run({"xdotool", "mousemove", std::to_string(kPlayX), std::to_string(kPlayY), "click", "1"}); }

void benchIdle(const Bench& bench) {
    MapWatch& watch = *bench.watch;
    watch.drain();
    const pid_t program = bench.startProgram();
    const pid_t bare = bench.startBare(true);
    const bool up = watch.waitFor(kSplashTitle, 20'000).has_value();
    sleepMs(500);
    clickPlay();
    // The all-segments test lasts two seconds; then the clock runs.
    sleepMs(4000);
    if (!up) throw std::runtime_error("the splash window never came");
    std::vector<double> programCpu, bareCpu, programWakes, bareWakes;
    for (int round = 0; round < bench.options.idleRounds; ++round) {
        const Nanos start = now();
        const Nanos p0 = cpuNanos(program), b0 = cpuNanos(bare);
        const long pw0 = mainThreadWakeUps(program), bw0 = mainThreadWakeUps(bare);
        sleepMs(bench.options.idleSeconds * 1000);
        const double seconds = static_cast<double>(now() - start) / 1e9;
        programCpu.push_back(static_cast<double>(cpuNanos(program) - p0) / 1e9 / seconds * 100);
        bareCpu.push_back(static_cast<double>(cpuNanos(bare) - b0) / 1e9 / seconds * 100);
        programWakes.push_back(static_cast<double>(mainThreadWakeUps(program) - pw0) / seconds);
        bareWakes.push_back(static_cast<double>(mainThreadWakeUps(bare) - bw0) / seconds);
    }
    stop(program);
    stop(bare);
    const auto range = [](const std::vector<double>& v, const char* format) {
        char text[64];
        std::snprintf(text, sizeof text, format, *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
        return std::string(text);
    };
    std::printf(
        "idle:    CPU in clock mode (all threads)  program %s   bare window %s   %.2fx (medians)   "
        "(%d rounds of %d s, side by side)\n",
        range(programCpu, "%.3f-%.3f %%").c_str(), range(bareCpu, "%.3f-%.3f %%").c_str(),
        median(programCpu) / median(bareCpu), bench.options.idleRounds, bench.options.idleSeconds);
    std::printf("         main-thread wake-ups per second  program %s   bare window %s\n",
                range(programWakes, "%.2f-%.2f").c_str(), range(bareWakes, "%.2f-%.2f").c_str());
}

// --- scripted play -----------------------------------------------------

// Busy loops on every core, at normal priority, until stopped.
std::vector<pid_t> startHogs() {
    std::vector<pid_t> hogs;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long spin = 0;
            for (;;) spin = spin + 1;
        }
        hogs.push_back(pid);
    }
    return hogs;
}

// Four arrow presses a second for the given time, with GAME A pressed again
// every 15 s so that play goes on after a lost game.
fs::path writePlayScript(const fs::path& tmp, int seconds) {
    const fs::path script = tmp / "play.xdo";
    std::ofstream out(script);
    const std::string gameA =
        "mousemove " + std::to_string(kGameAX) + " " + std::to_string(kGameAY) + " click 1\nsleep 0.5\n";
    out << gameA;
    for (int step = 0; step * 500 < seconds * 1000; ++step) {
        if (step > 0 && step % 30 == 0) out << gameA;
        // Between the landing spot and the window next to it: never off the edge.
        out << "key Left\nsleep 0.25\nkey Right\nsleep 0.25\n";
    }
    return script;
}

struct Lateness {
    std::vector<double> ticksMs;
    std::vector<double> keyToPaintMs;
};

Lateness lateness(const std::vector<Record>& records) {
    Lateness l;
    for (const Record& r : records) {
        // Early counts as much as late: the timer counts whole milliseconds.
        if (r.event == "tick") l.ticksMs.push_back(std::abs(static_cast<double>(r.b)) / 1e6);
        if (r.event == "key-painted") l.keyToPaintMs.push_back(static_cast<double>(r.a) / 1e6);
    }
    return l;
}

std::string spread(const std::vector<double>& v) {
    char text[96];
    std::snprintf(text, sizeof text, "p50 %6.2f  p99 %6.2f  max %6.2f ms (n=%zu)", quantile(v, 0.5), quantile(v, 0.99),
                  v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()), v.size());
    return text;
}

// From the program's last record to the process gone, in milliseconds.
std::vector<double> exitCalls;

// Esc to the process gone, in milliseconds from the program's own record of
// the key; -1 when the program did not end.
double escToGone(pid_t program, const fs::path& trace) {
    run({"xdotool", "key", "Escape"});
    const Nanos deadline = now() + 5'000'000'000;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(program, &status, WNOHANG)) == 0 && now() < deadline) usleep(200);
    const Nanos gone = now();
    if (done != program) {
        stop(program);
        return -1;
    }
    Nanos esc = -1;
    for (const Record& r : readTrace(trace)) {
        if (r.event == "key" && r.a == 27 && esc < 0) esc = r.at;
        if (r.event == "exit" && esc >= 0) exitCalls.push_back(static_cast<double>(gone - r.at) / 1e6);
    }
    return esc < 0 ? -1 : static_cast<double>(gone - esc) / 1e6;
}

std::vector<double> exitTimes;

void playOnce(const Bench& bench, bool loaded) {
    MapWatch& watch = *bench.watch;
    watch.drain();
    const fs::path programTrace = bench.tmp / (loaded ? "play-loaded.trace" : "play.trace");
    const fs::path bareTrace = bench.tmp / (loaded ? "bare-loaded.trace" : "bare.trace");
    const pid_t program = bench.startProgram(programTrace);
    const pid_t bare = bench.startBare(true, bareTrace);
    const bool up = watch.waitFor(kSplashTitle, 20'000).has_value();
    sleepMs(500);
    clickPlay();
    sleepMs(3000);
    const std::vector<pid_t> hogs = loaded ? startHogs() : std::vector<pid_t>{};
    const Nanos from = now();
    run({"xdotool", writePlayScript(bench.tmp, bench.options.playSeconds).string()});
    const Nanos to = now();
    for (pid_t hog : hogs) stop(hog);
    exitTimes.push_back(escToGone(program, programTrace));
    stop(bare);
    if (!up) throw std::runtime_error("the splash window never came");

    const auto within = [&](const std::vector<Record>& records) {
        std::vector<Record> kept;
        for (const Record& r : records)
            if (r.at >= from && r.at <= to) kept.push_back(r);
        return kept;
    };
    const Lateness p = lateness(within(readTrace(programTrace)));
    const Lateness b = lateness(within(readTrace(bareTrace)));
    const char* load = loaded ? "with a CPU hog on every core" : "idle machine";
    std::printf("play:    tick lateness (off due), %-18s program %s\n", load, spread(p.ticksMs).c_str());
    std::printf("         %-43s bare    %s\n", "", spread(b.ticksMs).c_str());
    std::printf("         key press to end of repaint, %-18s %s\n", loaded ? "loaded" : "idle",
                spread(p.keyToPaintMs).c_str());
}

void benchExit(const Bench& bench) {
    for (int i = 0; i < bench.options.exits; ++i) {
        MapWatch& watch = *bench.watch;
        watch.drain();
        const fs::path trace = bench.tmp / "exit.trace";
        const pid_t program = bench.startProgram(trace);
        const bool up = watch.waitFor(kSplashTitle, 20'000).has_value();
        sleepMs(300);
        clickPlay();
        sleepMs(2500);
        // A cue sounding at the moment of Esc is the hardest case for the sound output.
        run({"xdotool", "mousemove", std::to_string(kGameAX), std::to_string(kGameAY), "click", "1"});
        sleepMs(200);
        if (!up) throw std::runtime_error("the splash window never came");
        exitTimes.push_back(escToGone(program, trace));
    }
    std::vector<double> ended;
    for (double t : exitTimes)
        if (t >= 0) ended.push_back(t);
    std::printf("exit:    Esc to the process gone          median %6.2f ms  max %6.2f ms  (n=%zu, %zu did not end)\n",
                median(ended), ended.empty() ? 0.0 : *std::max_element(ended.begin(), ended.end()), ended.size(),
                exitTimes.size() - ended.size());
    std::printf("         of which the system's ending of the process  median %6.2f ms\n", median(exitCalls));
}

// --- controls ----------------------------------------------------------

// The program's test controller: a named pipe the program reads commands from.
class ControllerPipe {
public:
    explicit ControllerPipe(const fs::path& path) : path_(path) {
        fs::remove(path);
        if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the controller's pipe");
        // Held open both ways, so that neither side waits for the other.
        fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~ControllerPipe() {
        close(fd_);
        fs::remove(path_);
    }
    ControllerPipe(const ControllerPipe&) = delete;
    ControllerPipe& operator=(const ControllerPipe&) = delete;
    void send(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = write(fd_, text.data(), text.size());
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int fd_ = -1;
};

void benchPad(const Bench& bench) {
    MapWatch& watch = *bench.watch;
    ControllerPipe pipe(bench.tmp / "controller");
    // Clock mode with the controller connected and idle (the program
    // without one: the idle figures above).
    watch.drain();
    const pid_t program = bench.startProgram({}, pipe.path());
    const bool up = watch.waitFor(kSplashTitle, 20'000).has_value();
    sleepMs(500);
    pipe.send("attach");
    clickPlay();
    sleepMs(4000);
    if (!up) throw std::runtime_error("the splash window never came");
    std::vector<double> cpu, wakes;
    for (int round = 0; round < bench.options.idleRounds; ++round) {
        const Nanos start = now();
        const Nanos p0 = cpuNanos(program);
        const long pw0 = mainThreadWakeUps(program);
        sleepMs(bench.options.idleSeconds * 1000);
        const double seconds = static_cast<double>(now() - start) / 1e9;
        cpu.push_back(static_cast<double>(cpuNanos(program) - p0) / 1e9 / seconds * 100);
        wakes.push_back(static_cast<double>(mainThreadWakeUps(program) - pw0) / seconds);
    }
    stop(program);
    std::printf(
        "pad:     clock mode, controller idle      CPU %.3f %% of a core, %.1f wake-ups/s (medians of %d x %d s)\n",
        median(cpu), median(wakes), bench.options.idleRounds, bench.options.idleSeconds);

    // Button to the end of the repaint, in a game, idle and loaded.
    for (const bool loaded : {false, true}) {
        watch.drain();
        const fs::path trace = bench.tmp / (loaded ? "pad-loaded.trace" : "pad.trace");
        const pid_t played = bench.startProgram(trace, pipe.path());
        if (!watch.waitFor(kSplashTitle, 20'000)) throw std::runtime_error("the splash window never came");
        sleepMs(500);
        pipe.send("attach");
        clickPlay();
        sleepMs(3000);
        pipe.send("down a");
        pipe.send("up a");
        const std::vector<pid_t> hogs = loaded ? startHogs() : std::vector<pid_t>{};
        for (int step = 0; step * 500 < bench.options.playSeconds * 1000; ++step) {
            if (step > 0 && step % 30 == 0) {
                pipe.send("down a");
                pipe.send("up a");
            }
            pipe.send("down dpleft");
            pipe.send("up dpleft");
            sleepMs(250);
            pipe.send("down dpright");
            pipe.send("up dpright");
            sleepMs(250);
        }
        for (pid_t hog : hogs) stop(hog);
        stop(played);
        std::vector<double> painted;
        for (const Record& r : readTrace(trace))
            if (r.event == "pad-painted") painted.push_back(static_cast<double>(r.a) / 1e6);
        std::printf("         button to end of repaint, %-7s %s\n", loaded ? "loaded" : "idle",
                    spread(painted).c_str());
    }
}

// Holds of the left arrow from place 5, each after a fresh GAME A press:
// the helicopter must go to 4 and no further.
void benchHolds(const Bench& bench) {
    MapWatch& watch = *bench.watch;
    watch.drain();
    const fs::path trace = bench.tmp / "holds.trace";
    const pid_t program = bench.startProgram(trace);
    if (!watch.waitFor(kSplashTitle, 20'000)) throw std::runtime_error("the splash window never came");
    sleepMs(500);
    clickPlay();
    sleepMs(3000);
    const auto moves = [&] {
        int n = 0;
        for (const Record& r : readTrace(trace))
            if (r.event == "heli" && r.a != 5) ++n;
        return n;
    };
    const auto keyUps = [&] {
        int n = 0;
        for (const Record& r : readTrace(trace))
            if (r.event == "key-up" && r.a == 37) ++n;
        return n;
    };
    int extra[2] = {0, 0}, holds[2] = {0, 0};
    std::vector<pid_t> hogs;
    unsigned seed = 12345;
    for (int i = 0; i < bench.options.holds; ++i) {
        const bool loaded = i >= bench.options.holds / 2;
        if (loaded && hogs.empty()) hogs = startHogs();
        run({"xdotool", "key", "a"});
        sleepMs(150);
        const int before = moves(), upsBefore = keyUps();
        seed = seed * 1103515245 + 12345;
        const int holdMs = 300 + static_cast<int>((seed >> 8) % 1701);
        run({"xdotool", "keydown", "Left"});
        sleepMs(holdMs);
        run({"xdotool", "keyup", "Left"});
        for (int wait = 0; wait < 100 && keyUps() == upsBefore; ++wait) sleepMs(20);
        extra[loaded] += std::max(0, moves() - before - 1);
        ++holds[loaded];
    }
    for (pid_t hog : hogs) stop(hog);
    stop(program);
    std::printf(
        "holds:   extra moves of the helicopter   idle %d over %d holds   with a CPU hog on every core %d over %d "
        "holds  (0.3 to 2 s each)\n",
        extra[0], holds[0], extra[1], holds[1]);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--pairs")
            o.pairs = std::max(1, std::atoi(value));
        else if (name == "--idle-seconds")
            o.idleSeconds = std::max(1, std::atoi(value));
        else if (name == "--play-seconds")
            o.playSeconds = std::max(1, std::atoi(value));
        else if (name == "--exits")
            o.exits = std::max(1, std::atoi(value));
        else if (name == "--holds")
            o.holds = std::max(2, std::atoi(value));
        else if (name == "--only")
            o.only = value;
        else
            throw std::runtime_error("unknown option " + name);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Bench bench;
        bench.options = parse(argc, argv);
        bench.bin = fs::canonical("/proc/self/exe").parent_path();
        char pattern[] = "/tmp/zelvora-bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        bench.tmp = pattern;
        {
            Servers servers(bench.tmp);
            MapWatch watch;
            bench.watch = &watch;
            const auto wanted = [&](const char* name) {
                return bench.options.only.empty() || bench.options.only == name;
            };
            if (wanted("startup")) benchStartup(bench);
            if (wanted("idle")) benchIdle(bench);
            if (wanted("play")) {
                playOnce(bench, false);
                playOnce(bench, true);
            }
            if (wanted("exit") || wanted("play")) benchExit(bench);
            if (wanted("pad")) benchPad(bench);
            if (wanted("holds")) benchHolds(bench);
        }
        // ZELVORA_BENCH_KEEP keeps the traces and logs for a closer look.
        if (std::getenv("ZELVORA_BENCH_KEEP") == nullptr)
            fs::remove_all(bench.tmp);
        else
            std::printf("traces and logs kept in %s\n", bench.tmp.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zelvora-bench-desktop: %s\n", error.what());
        return 1;
    }
    return 0;
}

// Stores high scores through the desktop program's settings store, as a
// separate process, and reports each outcome on its own line of standard
// output as soon as it is known.
//
//   zelvora_store_writer [--file-size-limit BYTES] CONFIG_FOLDER COMMAND...
//     rounds COUNT NAME:FIRST:STEP...  round i stores FIRST + i * STEP under
//                                      each NAME; prints "stored NAME VALUE"
//                                      or "failed NAME VALUE"
//     store NAME TEXT                  stores once, then prints "read TEXT" as
//                                      the store reads NAME back ("none")
//     hold-lock                        takes the settings file's lock, prints
//                                      "locked" and sleeps for a minute
// Exit status: 0 when every value reached the file, 1 otherwise, 2 on misuse.
#include "desktop/store/file_settings_store.h"

#include <QLockFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kKeyPath = "Software\\Quenmoth\\Zelvora";

void report(const std::string& line) {
    const std::string withEnd = line + '\n';
    std::fwrite(withEnd.data(), 1, withEnd.size(), stdout);
    std::fflush(stdout);
}

int usage() {
    std::fputs(
        "usage: zelvora_store_writer [--file-size-limit BYTES] CONFIG_FOLDER "
        "(rounds COUNT NAME:FIRST:STEP... | store NAME TEXT | hold-lock)\n",
        stderr);
    return 2;
}

struct Series {
    std::string name;
    long first = 0;
    long step = 0;
};

bool parseSeries(const std::string& text, Series& series) {
    const auto firstColon = text.find(':');
    const auto secondColon = text.find(':', firstColon + 1);
    if (firstColon == std::string::npos || secondColon == std::string::npos) return false;
    series.name = text.substr(0, firstColon);
    series.first = std::strtol(text.c_str() + firstColon + 1, nullptr, 10);
    series.step = std::strtol(text.c_str() + secondColon + 1, nullptr, 10);
    return true;
}

int runRounds(zelvora::store::FileSettingsStore& store, long count, const std::vector<Series>& series) {
    bool allStored = true;
    for (long round = 0; round < count; ++round) {
        for (const auto& one : series) {
            const std::string value = std::to_string(one.first + round * one.step);
            const bool stored = store.storeText(one.name, value);
            allStored = allStored && (stored || store.writeWaiting());
            report(std::string(stored                 ? "stored "
                               : store.writeWaiting() ? "waiting "
                                                      : "failed ") +
                   one.name + " " + value);
        }
    }
    // A record still waiting for the other copy's lock is written before the end.
    return allStored && store.finishWaitingWrite(std::chrono::seconds(30)) ? 0 : 1;
}

int holdLock(const QString& configFolder) {
    const auto file = zelvora::store::settingsFileFor(configFolder, kKeyPath);
    if (!file) return 2;
    QLockFile lock(*file + QStringLiteral(".lock"));
    if (!lock.lock()) return 1;
    report("locked");
    ::sleep(60);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--file-size-limit") {
        // Any write past this size fails as on a full disk, even for root.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(std::stoul(args[1])), static_cast<rlim_t>(std::stoul(args[1]))};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return usage();
    const QString configFolder = QString::fromStdString(args[0]);
    const std::string& command = args[1];

    if (command == "hold-lock") return holdLock(configFolder);

    zelvora::store::FileSettingsStore store(configFolder);
    store.open(kKeyPath);
    if (command == "rounds" && args.size() >= 4) {
        std::vector<Series> series(args.size() - 3);
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (!parseSeries(args[i + 3], series[i])) return usage();
        }
        return runRounds(store, std::stol(args[2]), series);
    }
    if (command == "store" && args.size() == 4) {
        const bool stored = store.storeText(args[2], args[3]);
        const auto readBack = store.readText(args[2]);
        report("read " + readBack.value_or("none"));
        return stored ? 0 : 1;
    }
    return usage();
}

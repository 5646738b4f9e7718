// zelvora-bench-store: what the high-score file costs at its size limit.
// Files of 1, 4 and 16 MiB, each made of distinct names, names repeated in
// other cases, and lines that cannot be read, as a hand-edited or hostile
// file might be:
//  1. start-up's read (open: read, parse, warn);
//  2. one record stored (lock, read again, merge, replace);
//  3. what the same record costs the interface thread, whose store hands
//     the work to a thread of its own.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "desktop/store/background_settings_store.h"
#include "desktop/store/file_settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string fileOf(std::size_t bytes) {
    std::string text = "HiScoreA=120\n";
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        switch (i % 4) {
        case 0: text += "Name" + std::to_string(i) + "=" + std::to_string(i) + "\n"; break;
        case 1: text += "NAME" + std::to_string(i - 1) + "=" + std::to_string(i) + "\n"; break;  // a duplicate
        case 2: text += "a line that cannot be read " + std::to_string(i) + "\n"; break;
        default: text += "Text" + std::to_string(i) + "=no number\n"; break;
        }
    }
    text.resize(bytes - 1);
    text += '\n';
    return text;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time this thread has used: on a busy shared machine the
// wall-clock figures wait for the processor too.
double threadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    std::printf("%-8s %20s %22s %22s\n", "size", "open: wall/cpu (ms)", "record: wall/cpu (ms)", "record, caller (ms)");
    for (const std::size_t mebibytes : {1, 4, 16}) {
        const QString config = folder.path() + "/" + QString::number(mebibytes);
        QDir().mkpath(config + "/Quenmoth");
        // Just under the limit: a file at the limit is read, never replaced.
        const std::string text = fileOf(mebibytes * 1024 * 1024 - (mebibytes == 16 ? 64 : 0));
        QFile file(config + "/Quenmoth/Zelvora.conf");
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            return 1;
        file.close();

        zelvora::store::FileSettingsStore store(config, [](const std::string&) {});
        const auto opening = Clock::now();
        const double openCpu = threadCpuMilliseconds();
        store.open("Software\\Quenmoth\\Zelvora");
        const double openMs = millisecondsSince(opening);
        const double openCpuMs = threadCpuMilliseconds() - openCpu;
        const auto storing = Clock::now();
        const double recordCpu = threadCpuMilliseconds();
        const bool stored = store.storeText("HiScoreA", "130");
        const double recordMs = millisecondsSince(storing);
        const double recordCpuMs = threadCpuMilliseconds() - recordCpu;

        zelvora::store::BackgroundSettingsStore background(config, [](const std::string&) {});
        background.open("Software\\Quenmoth\\Zelvora");
        const auto handing = Clock::now();
        background.writeText("HiScoreA", "140");
        const double callerMs = millisecondsSince(handing);
        background.finishBeforeExit();
        std::printf("%3zu MiB %12.1f / %5.1f %14.1f / %5.1f %22.3f%s\n", mebibytes, openMs, openCpuMs, recordMs,
                    recordCpuMs, callerMs, stored ? "" : " (not stored)");
    }
    return 0;
}

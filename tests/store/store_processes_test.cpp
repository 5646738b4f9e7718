// Several running copies of the program, and copies killed mid-write, on one
// settings file; the writers are separate processes.
#include "desktop/store/file_settings_store.h"

#include "store_test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace zelvora::store::testing {
namespace {

constexpr int kProcessWaitMs = 60000;

class SettingsStoreProcesses : public StoreFolder {
protected:
    void start(QProcess& writer, const QStringList& arguments) {
        writer.start(QStringLiteral(ZELVORA_STORE_WRITER), arguments);
        ASSERT_TRUE(writer.waitForStarted(kProcessWaitMs)) << writer.errorString().toStdString();
    }

    // Each whole line the writer printed; a line cut by a kill is left out.
    static std::vector<std::string> wholeLines(const QByteArray& output) {
        std::vector<std::string> lines;
        qsizetype begin = 0;
        for (qsizetype end = output.indexOf('\n'); end >= 0; end = output.indexOf('\n', begin)) {
            lines.push_back(output.mid(begin, end - begin).toStdString());
            begin = end + 1;
        }
        return lines;
    }

    // An empty file, as one made by a copy killed before it could write to it.
    static void plantEmptyFile(const QString& path, int ageSeconds = 0) {
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        const timeval then[2] = {{::time(nullptr) - ageSeconds, 0}, {::time(nullptr) - ageSeconds, 0}};
        ASSERT_EQ(::utimes(native.constData(), then), 0);
    }

    // Reads the file as a new start of the program would, insisting that it
    // is whole: no damage, and nothing but the expected names.
    std::map<std::string, std::int32_t> wholeFileValues() {
        const ParsedSettings parsed = parseSettings(readBytes(settingsFile()), false);
        EXPECT_TRUE(parsed.problems.empty()) << ::testing::PrintToString(parsed.problems);
        std::map<std::string, std::int32_t> values;
        for (const auto& setting : parsed.settings) {
            const auto value = wholeNumber(setting.text);
            EXPECT_TRUE(value.has_value()) << setting.name << "=" << setting.text;
            std::string folded = setting.name;
            std::transform(folded.begin(), folded.end(), folded.begin(),
                           [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
            values[folded] = value.value_or(-1);
        }
        return values;
    }
};

TEST_F(SettingsStoreProcesses, TwoCopiesWritingAtOnceNeverLoseARecord) {
    // Each copy leads on one name and trails on the other, and spells the
    // names its own way.
    QProcess first;
    QProcess second;
    start(first, {config(), "rounds", "300", "HiScoreA:10:10", "HiScoreB:5:2"});
    start(second, {config(), "rounds", "300", "HISCOREA:7:2", "hiscoreb:20:10"});

    // While both run, every look at the file finds it whole and no value
    // ever falls: a lost update would show as a fall.
    std::map<std::string, std::int32_t> seen;
    int looks = 0;
    while (first.state() != QProcess::NotRunning || second.state() != QProcess::NotRunning) {
        first.waitForFinished(2);
        second.waitForFinished(2);
        if (!QFileInfo::exists(settingsFile())) continue;
        ++looks;
        for (const auto& [name, value] : wholeFileValues()) {
            EXPECT_GE(value, seen[name]) << name << " fell";
            seen[name] = value;
        }
    }
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_GT(looks, 0);

    const auto final = wholeFileValues();
    EXPECT_EQ(final, (std::map<std::string, std::int32_t>{{"hiscorea", 3000}, {"hiscoreb", 3010}}));
}

// The kill moments come from a seed that is printed, and taken from
// ZELVORA_TEST_SEED when set, so that a failing run can be replayed.
quint32 killMomentSeed() {
    const char* given = std::getenv("ZELVORA_TEST_SEED");
    const quint32 seed = given != nullptr ? static_cast<quint32>(std::strtoul(given, nullptr, 10))
                                          : QRandomGenerator::global()->generate();
    std::cout << "kill moments: ZELVORA_TEST_SEED=" << seed << std::endl;
    return seed;
}

TEST_F(SettingsStoreProcesses, WriterKilledAtAnyMomentLeavesAWholeFileWithItsLastRecord) {
    const quint32 seed = killMomentSeed();
    RecordProperty("seed", std::to_string(seed));
    QRandomGenerator killMoments(seed);
    std::int32_t reported = 0;  // the highest value a writer said it stored
    std::int32_t next = 1;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", ZELVORA_TEST_SEED=" + std::to_string(seed));
        // Every third writer that finds a lock left also finds it as a copy
        // killed while clearing it leaves it: an empty ".rmlock" beside it.
        if (round % 3 == 2 && QFileInfo::exists(settingsFile() + ".lock"))
            plantEmptyFile(settingsFile() + ".lock.rmlock", 1);
        QProcess writer;
        start(writer, {config(), "rounds", "1000000", "HiScoreA:" + QString::number(next) + ":1"});
        // Let it store at least once (a record may first wait while a lock
        // the last writer left is broken), then kill it at a random moment.
        QByteArray output;
        const auto storedOnce = [&] { return output.startsWith("stored ") || output.contains("\nstored "); };
        QDeadlineTimer patience(5000);  // a lock left behind holds a record back far less
        while (!storedOnce() && writer.waitForReadyRead(static_cast<int>(patience.remainingTime())))
            output += writer.readAllStandardOutput();
        EXPECT_TRUE(storedOnce()) << "a record was held back for 5 s:\n" << output.toStdString();
        QThread::usleep(killMoments.bounded(20000u));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(kProcessWaitMs));
        output += writer.readAllStandardOutput();

        const std::string errors = writer.readAllStandardError().toStdString();
        for (const auto& line : wholeLines(output)) {
            // A record waits while the lock the killed writer left is being broken.
            if (line.rfind("waiting HiScoreA ", 0) == 0) continue;
            ASSERT_EQ(line.rfind("stored HiScoreA ", 0), 0u) << line << '\n' << errors;
            reported = std::max(reported, std::stoi(line.substr(16)));
        }
        const auto values = wholeFileValues();
        ASSERT_EQ(values.size(), 1u);
        EXPECT_GE(values.at("hiscorea"), reported);
        next = values.at("hiscorea") + 1;
    }
    EXPECT_GT(reported, 25);

    // The next record goes through whatever lock the last writer left. A lock
    // the writer was killed right after making is empty, and counts as
    // abandoned only once it is older than a live holder needs to fill it:
    // until then the record waits, and is written when the lock is broken.
    auto store = makeStore();
    store.open(kKeyPath);
    const bool stored =
        store.storeText("HiScoreA", std::to_string(next)) || store.finishWaitingWrite(StoreTiming{}.abandonedLock * 5);
    EXPECT_TRUE(stored);
    EXPECT_EQ(wholeFileValues(), (std::map<std::string, std::int32_t>{{"hiscorea", next}}));
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);

    // Temporaries of writers killed while replacing the file are gone with
    // the next record: only the file remains.
    EXPECT_EQ(QDir(config() + "/Quenmoth").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Zelvora.conf")});
}

TEST_F(SettingsStoreProcesses, LockLeftByAKilledCopyIsBrokenAtOnce) {
    auto store = makeStore();
    store.open(kKeyPath);
    QProcess holder;
    start(holder, {config(), "hold-lock"});
    ASSERT_TRUE(holder.waitForReadyRead(kProcessWaitMs));
    ASSERT_EQ(holder.readLine().trimmed().toStdString(), "locked");
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(kProcessWaitMs));
    ASSERT_TRUE(QFileInfo::exists(settingsFile() + ".lock"));

    // The lock's age is far below the stale time: only the dead holder frees it.
    EXPECT_TRUE(store.storeText("HiScoreA", "120"));
    EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=120\n");
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

// A copy killed while it clears a dead copy's lock leaves the lock naming
// the dead copy and an empty ".rmlock" beside it: neither may hold a record
// back for more than a moment, whether the half-cleared lock is new or old.
TEST_F(SettingsStoreProcesses, LockLeftHalfClearedByAKilledCopyHoldsNoRecordBack) {
    for (const int ageSeconds : {0, 5, 60}) {
        SCOPED_TRACE("the empty .rmlock is " + std::to_string(ageSeconds) + " s old");
        warnings.clear();
        ASSERT_TRUE(QDir(config()).removeRecursively());
        auto store = makeStore(StoreTiming{});
        store.open(kKeyPath);
        QProcess holder;
        start(holder, {config(), "hold-lock"});
        ASSERT_TRUE(holder.waitForReadyRead(kProcessWaitMs));
        holder.kill();
        ASSERT_TRUE(holder.waitForFinished(kProcessWaitMs));
        ASSERT_TRUE(QFileInfo::exists(settingsFile() + ".lock"));
        plantEmptyFile(settingsFile() + ".lock.rmlock", ageSeconds);

        QElapsedTimer took;
        took.start();
        const bool stored = store.storeText("HiScoreA", "20") || store.finishWaitingWrite(std::chrono::seconds(1));
        EXPECT_TRUE(stored);
        EXPECT_LT(took.elapsed(), 1000);
        EXPECT_EQ(wholeFileValues(), (std::map<std::string, std::int32_t>{{"hiscorea", 20}}));
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    }
}

TEST_F(SettingsStoreProcesses, FullDiskLeavesTheOldFileAndSaysSoOnceOnStandardError) {
    std::string old;
    for (int i = 0; i < 200; ++i) old += "Padding" + std::to_string(i) + "=1\n";
    old += "HiScoreA=100\n";
    writeBytes(settingsFile(), old);
    QProcess writer;
    // Writes past 512 bytes fail as on a full disk: room for the lock file,
    // none for the new settings file.
    start(writer, {"--file-size-limit", "512", config(), "store", "HiScoreA", "120"});
    ASSERT_TRUE(writer.waitForFinished(kProcessWaitMs));

    EXPECT_EQ(writer.exitCode(), 1);
    EXPECT_EQ(writer.readAllStandardOutput().toStdString(), "read 120\n");
    const auto errors = wholeLines(writer.readAllStandardError());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(settingsFile().toStdString()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("cannot be stored"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("lock"), std::string::npos) << errors[0];
    EXPECT_TRUE(readBytes(settingsFile()) == old) << "the old file changed";
    EXPECT_EQ(QDir(config() + "/Quenmoth").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Zelvora.conf")});
}

TEST_F(SettingsStoreProcesses, ALockThatCannotBeMadeIsToldWithTheSystemsReason) {
    ASSERT_TRUE(QDir().mkpath(config() + "/Quenmoth"));
    QProcess writer;
    // No byte may be written: not even the lock file's.
    start(writer, {"--file-size-limit", "0", config(), "store", "HiScoreA", "120"});
    ASSERT_TRUE(writer.waitForFinished(kProcessWaitMs));

    EXPECT_EQ(writer.exitCode(), 1);
    const auto errors = wholeLines(writer.readAllStandardError());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("lock file cannot be made in the folder \"" + config().toStdString() +
                             "/Quenmoth\": " + std::strerror(EFBIG)),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("kept in memory and the next record tries again"), std::string::npos) << errors[0];
    EXPECT_EQ(QDir(config() + "/Quenmoth").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Zelvora.conf")});
}

TEST_F(SettingsStoreProcesses, DamagedFileGivesOneWarningOnStandardError) {
    writeBytes(settingsFile(), "HiScoreA=300\nnonsense\nhiscorea=700\n");
    QProcess writer;
    start(writer, {config(), "store", "HiScoreB", "50"});
    ASSERT_TRUE(writer.waitForFinished(kProcessWaitMs));

    EXPECT_EQ(writer.exitCode(), 0);
    const auto errors = wholeLines(writer.readAllStandardError());
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(settingsFile().toStdString()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 2 cannot be read"), std::string::npos) << errors[0];
    EXPECT_EQ(wholeFileValues(), (std::map<std::string, std::int32_t>{{"hiscorea", 700}, {"hiscoreb", 50}}));
}

}  // namespace
}  // namespace zelvora::store::testing

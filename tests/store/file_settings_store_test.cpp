/*
 * Drives the file-backed settings store against the folder that config() names, checking both what
 * readText returns and the bytes left on disk. Each test builds stores with makeStore and calls
 * open with kKeyPath before any read or store. The cases cover first start and permissions, names
 * matched in any case, damaged, oversized or non-file contents, the lock shared with other running
 * copies, leftover temporaries, and merging with records another copy stored. Warnings collect in
 * the fixture's warnings vector, which table-driven tests clear before each case.
 */
#include "desktop/store/file_settings_store.h"

#include "store_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include <ctime>

namespace zelvora::store::testing {
namespace {

using namespace std::string_literals;

using SettingsStoreFile = StoreFolder;

// Matches warnings by fragment, so a test pins only the part of a message it cares about.
bool mentions(const std::string& line, const std::string& fragment) { return line.find(fragment) != std::string::npos; }

// Parses the bytes as a complete read (cutShort false) and fails the current test on any reported
// problem, so a comparison through this helper also requires a clean file.
Settings parsedFile(const QString& path) {
    const ParsedSettings parsed = parseSettings(readBytes(path), false);
    EXPECT_TRUE(parsed.problems.empty()) << ::testing::PrintToString(parsed.problems);
    return parsed.settings;
}

// Returns the whole st_mode, type bits included; if stat fails, the test fails and the
// zero-initialised struct yields mode 0.
mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode;
}

// 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file-type bits.
mode_t permissionBits(const QString& path) { return modeOf(path) & 07777; }

TEST_F(SettingsStoreFile, FirstStartCreatesAPrivateFolderAndAnEmptyFile) {
    auto store = makeStore();
    store.open(kKeyPath);

    EXPECT_EQ(store.filePath(), settingsFile());
    // The config folder and its Quenmoth subfolder are both expected at 0700 when the store
    // creates them.
    EXPECT_EQ(permissionBits(config()), mode_t{0700});
    EXPECT_EQ(permissionBits(config() + "/Quenmoth"), mode_t{0700});
    EXPECT_TRUE(QFileInfo(settingsFile()).isFile());
    EXPECT_EQ(readBytes(settingsFile()), "");
    EXPECT_EQ(store.readText("HiscoreA"), std::nullopt);
    EXPECT_EQ(store.readText("HiscoreB"), std::nullopt);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

// A folder that already exists at 0755 is expected to keep that mode, not be tightened to 0700.
TEST_F(SettingsStoreFile, ExistingFoldersKeepTheirPermissions) {
    ASSERT_TRUE(QDir().mkpath(config() + "/Quenmoth"));
    ASSERT_EQ(::chmod(QFile::encodeName(config() + "/Quenmoth").constData(), 0755), 0);
    auto store = makeStore();
    store.open(kKeyPath);
    EXPECT_EQ(permissionBits(config() + "/Quenmoth"), mode_t{0755});
    EXPECT_TRUE(QFileInfo(settingsFile()).isFile());
}

TEST_F(SettingsStoreFile, RecordIsReadBackByTheNextRunWhateverTheCase) {
    {
        // Scoped, so this store is gone before the next one reads the file; the record must
        // already be on disk by then.
        auto first = makeStore();
        first.open(kKeyPath);
        first.writeText("HiScoreA", "120");
        EXPECT_EQ(first.readText("HiscoreA"), "120");
    }
    // The name is written as it was given to writeText, not in the case used to read it.
    EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=120\n");

    auto next = makeStore();
    next.open(kKeyPath);
    EXPECT_EQ(next.readText("HiscoreA"), "120");
    EXPECT_EQ(next.readText("HISCOREA"), "120");
    EXPECT_EQ(next.readText("HiscoreB"), std::nullopt);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

TEST_F(SettingsStoreFile, TheFileStaysPrivateToTheUserWhenARecordReplacesIt) {
    auto store = makeStore();
    store.open(kKeyPath);
    store.writeText("HiScoreA", "120");
    // After a record, the file is expected at mode 0600.
    EXPECT_EQ(permissionBits(settingsFile()), mode_t{0600});
    // Removed while the program runs: the next record makes it private again.
    ASSERT_TRUE(QFile::remove(settingsFile()));
    store.writeText("HiScoreB", "70");
    EXPECT_EQ(permissionBits(settingsFile()), mode_t{0600});
}

TEST_F(SettingsStoreFile, WriteReplacesTheValueWhateverItsCaseAndSpellsTheNameAsWritten) {
    writeBytes(settingsFile(), "HiscoreA=100\nHiscoreB=7\n");
    auto store = makeStore();
    store.open(kKeyPath);
    store.writeText("HiScoreA", "120");
    store.writeText("HiScoreA", "130");
    // Both writes land on the existing HiscoreA line, which takes the writer's spelling and the
    // latest value, while HiscoreB keeps its place and spelling.
    EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=130\nHiscoreB=7\n");
}

TEST_F(SettingsStoreFile, DamagedFileIsReadAsFarAsPossibleAndLeftAloneUntilTheNextRecord) {
    // Each case opens a damaged file, checks that opening leaves it untouched, then stores
    // HiScoreB=9000 and checks the rewrite: unreadable lines are gone and readable values survive.
    // A name on several lines keeps its first spelling, here HiscoreA with the greater 700.
    const struct {
        const char* label;
        std::string bytes;
        std::optional<std::string> a;  // what "HiscoreA" reads
        std::optional<std::string> b;  // what "HiscoreB" reads
        const char* warning;           // a fragment of the one warning; nullptr: none
        Settings afterRecord;          // the file once "HiScoreB" = 9000 is stored
    } cases[] = {
        {"binary garbage",
         "\x7f"
         "ELF\x02\x01\x01\0\0\n\xff\xd8\xff\nHiScoreA=120\n\0\0\0\n"s,
         "120",
         std::nullopt,
         "3 lines cannot be read",
         {{"HiScoreA", "120"}, {"HiScoreB", "9000"}}},
        {"bad lines",
         "HiScoreA=120\nnonsense\n=3\nHiScoreB=40\n",
         "120",
         "40",
         "2 lines cannot be read",
         {{"HiScoreA", "120"}, {"HiScoreB", "9000"}}},
        {"one name in two cases",
         "HiscoreA=300\nHISCOREA=700\n",
         "700",
         std::nullopt,
         "\"HiscoreA\" is on 2 lines",
         {{"HiscoreA", "700"}, {"HiScoreB", "9000"}}},
        {"empty text and letters",
         "HiScoreA=\nHiScoreB=abc\n",
         "",
         "abc",
         "no whole number in \"HiScoreA\" (\"\"), \"HiScoreB\" (\"abc\")",
         {{"HiScoreA", ""}, {"HiScoreB", "9000"}}},
        {"empty file", "", std::nullopt, std::nullopt, nullptr, {{"HiScoreB", "9000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        warnings.clear();
        writeBytes(settingsFile(), c.bytes);
        auto store = makeStore();
        store.open(kKeyPath);

        EXPECT_EQ(store.readText("HiscoreA"), c.a);
        EXPECT_EQ(store.readText("HiscoreB"), c.b);
        // Opening alone must not rewrite a damaged file; only the first record replaces it.
        EXPECT_EQ(readBytes(settingsFile()), c.bytes) << "the file changed before any record";
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
        } else {
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_TRUE(mentions(warnings[0], settingsFile().toStdString())) << warnings[0];
            EXPECT_TRUE(mentions(warnings[0], c.warning)) << warnings[0];
        }

        // storeText returns true once the file is written; the warning count checked below must
        // not grow, so the rewrite is not warned about a second time.
        EXPECT_TRUE(store.storeText("HiScoreB", "9000"));
        EXPECT_EQ(parsedFile(settingsFile()), c.afterRecord);
        EXPECT_EQ(warnings.size(), c.warning == nullptr ? 0u : 1u) << ::testing::PrintToString(warnings);
    }
}

// A failed write keeps the value in memory and warns once for a run of failures, and the same
// failure warns again after any success.
TEST_F(SettingsStoreFile, UnwritableFolderKeepsRecordsInMemoryAndTheNextRecordTriesAgain) {
    // A regular file where the folder should be stops writes even for root.
    writeBytes(config() + "/Quenmoth", "in the way");
    auto store = makeStore();
    std::vector<std::string> told;
    store.setProblemListener([&](const std::string& what) { told.push_back(what); });
    store.open(kKeyPath);
    ASSERT_EQ(warnings.size(), 1u);
    ASSERT_EQ(told.size(), 1u);
    // The listener gets the bare message, and warnings holds the same text behind the program's
    // prefix.
    EXPECT_EQ("Zelvora Simulator: warning: " + told[0], warnings[0]);
    EXPECT_TRUE(mentions(warnings[0], "is not a folder")) << warnings[0];
    EXPECT_EQ(store.readText("HiscoreA"), std::nullopt);

    // false means nothing reached the file, yet readText sees the new value from memory.
    EXPECT_FALSE(store.storeText("HiScoreA", "120"));
    EXPECT_EQ(store.readText("HiscoreA"), "120");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(mentions(warnings[1], settingsFile().toStdString())) << warnings[1];
    EXPECT_TRUE(mentions(warnings[1], "kept in memory")) << warnings[1];

    EXPECT_FALSE(store.storeText("HiScoreA", "130"));
    EXPECT_EQ(store.readText("HiscoreA"), "130");
    EXPECT_EQ(warnings.size(), 2u) << "the same failure is not reported again";

    ASSERT_TRUE(QFile::remove(config() + "/Quenmoth"));
    // With the blocking file removed, this record writes both values, including the 130 held only
    // in memory.
    EXPECT_TRUE(store.storeText("HiScoreB", "50"));
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "130"}, {"HiScoreB", "50"}}));

    // After a success the same failure is news again.
    ASSERT_TRUE(QDir(config()).removeRecursively());
    writeBytes(config() + "/Quenmoth", "in the way");
    EXPECT_FALSE(store.storeText("HiScoreB", "60"));
    EXPECT_EQ(warnings.size(), 3u);
}

// Something other than a regular file at the file's path: open warns that it cannot be read, and
// storeText refuses to replace it and keeps the value in memory.
TEST_F(SettingsStoreFile, SomethingOtherThanAFileInItsPlaceIsNeitherReadNorReplaced) {
    const struct {
        const char* label;
        bool fifo;  // a named pipe, else a folder
    } cases[] = {{"folder", false}, {"named pipe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        warnings.clear();
        ASSERT_TRUE(QDir(config()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(config() + "/Quenmoth"));
        const QByteArray native = QFile::encodeName(settingsFile());
        // mkfifo in the pipe case, mkdir otherwise; either must succeed before the store opens.
        ASSERT_EQ(c.fifo ? ::mkfifo(native.constData(), 0600) : ::mkdir(native.constData(), 0700), 0);

        auto store = makeStore();
        store.open(kKeyPath);  // a pipe with no writer must not hang
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(mentions(warnings[0], "cannot be read")) << warnings[0];

        EXPECT_FALSE(store.storeText("HiScoreA", "120"));
        EXPECT_EQ(store.readText("HiscoreA"), "120");
        EXPECT_EQ(warnings.size(), 2u);
        const mode_t mode = modeOf(settingsFile());
        // The file-type bits are unchanged, so the store did not put a regular file in its place.
        EXPECT_TRUE(c.fifo ? S_ISFIFO(mode) : S_ISDIR(mode));
    }
}

// Runs the event loop until `done` holds or `limitMs` pass.
template <typename Condition>
bool processEventsUntil(Condition done, int limitMs = 5000) {
    QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The short sleep keeps the loop from spinning while nothing is queued.
        QThread::msleep(1);
    }
    // done is checked once more, so the result reflects the final state even when time ran out.
    return done();
}

// A lock held elsewhere makes storeText return false at once. The values wait in memory, and a
// retry driven through the event loop writes them after the lock is released, with no warning.
TEST_F(SettingsStoreFile, LockHeldByAnotherRunningCopyNeverBlocksAndTheRecordIsWrittenOnceItFrees) {
    auto store = makeStore();
    store.open(kKeyPath);
    // Locked here the way another running copy would lock it.
    QLockFile other(settingsFile() + ".lock");
    ASSERT_TRUE(other.tryLock());

    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(store.storeText("HiScoreA", "120"));
    EXPECT_FALSE(store.storeText("HiScoreB", "30"));
    EXPECT_LT(took.elapsed(), 1000) << "a held lock must not block the caller";
    // true: a write is still pending for the retry.
    EXPECT_TRUE(store.writeWaiting());
    EXPECT_EQ(store.readText("HiscoreA"), "120");
    EXPECT_EQ(readBytes(settingsFile()), "");
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);

    other.unlock();
    // The retry runs only while events are processed, so the loop is pumped until nothing waits.
    ASSERT_TRUE(processEventsUntil([&] { return !store.writeWaiting(); }));
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "120"}, {"HiScoreB", "30"}}));
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

TEST_F(SettingsStoreFile, ALongWaitForTheLockIsReportedOnceAndARecordWaitingAtExitIsStillWritten) {
    StoreTiming timing = quickTiming();
    // After 30 ms of failed tries the wait is reported, well inside the 5 s that
    // processEventsUntil allows.
    timing.patience = std::chrono::milliseconds(30);
    timing.atExit = std::chrono::milliseconds(5000);
    QLockFile other(settingsFile() + ".lock");
    {
        auto store = makeStore(timing);
        store.open(kKeyPath);
        ASSERT_TRUE(other.tryLock());
        EXPECT_FALSE(store.storeText("HiScoreA", "120"));
        ASSERT_TRUE(processEventsUntil([&] { return !warnings.empty(); }));
        processEventsUntil([] { return false; }, 200);  // more tries, no second warning
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_TRUE(mentions(warnings[0], "locked")) << warnings[0];
        EXPECT_TRUE(mentions(warnings[0], "kept in memory")) << warnings[0];
        int recovered = 0;
        // Set only now, so it counts just the recovery that follows the unlock.
        store.setRecoveryListener([&] { ++recovered; });
        other.unlock();
        // Once written, the wait is over: a notice not shown yet is withdrawn.
        ASSERT_TRUE(processEventsUntil([&] { return !store.writeWaiting(); }));
        EXPECT_EQ(recovered, 1);
    }
    // Checked after the store is destroyed: the record written after the unlock is still on disk.
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "120"}}));
}

// Sets up an empty lock file with a one-second-old modification time. Without an flock it is
// broken and the record is written; with an flock held, it is left alone and the write waits.
TEST_F(SettingsStoreFile, EmptyLockFileIsBrokenOnlyWhenNobodyHoldsIt) {
    // An empty lock file is what a copy killed right after creating its lock
    // leaves behind; a live holder keeps an flock on it.
    const struct {
        const char* label;
        bool heldByALiveCopy;
        bool stored;
    } cases[] = {{"abandoned", false, true}, {"held", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        warnings.clear();
        ASSERT_TRUE(QDir(config()).removeRecursively());
        auto store = makeStore();
        store.open(kKeyPath);
        const QByteArray lockPath = QFile::encodeName(settingsFile() + ".lock");
        // O_EXCL fails if a lock file already exists, so the assertion also checks that open left
        // none behind.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        if (c.heldByALiveCopy) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        // Older than a holder's first instant, younger than the stale time.
        const timeval aWhileAgo[2] = {{::time(nullptr) - 1, 0}, {::time(nullptr) - 1, 0}};
        ASSERT_EQ(::utimes(lockPath.constData(), aWhileAgo), 0);

        // true only in the abandoned case, where the empty lock is broken.
        EXPECT_EQ(store.storeText("HiScoreA", "120"), c.stored);
        EXPECT_EQ(store.writeWaiting(), !c.stored);
        EXPECT_EQ(readBytes(settingsFile()), c.stored ? "HiScoreA=120\n" : "");
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
        ::close(fd);
    }
}

// Repair is offered for a damaged file that was read whole, and afterwards is no longer offered. A
// file cut short at the size limit is never offered it.
TEST_F(SettingsStoreFile, ADamagedFileIsRepairedOnRequestAndAFileReadInPartNever) {
    writeBytes(settingsFile(), "HiScoreA=40\nbad\nhiscorea=70\n");
    auto store = makeStore();
    int recovered = 0;
    store.setRecoveryListener([&] { ++recovered; });
    store.open(kKeyPath);
    ASSERT_TRUE(store.canRepair());
    EXPECT_TRUE(store.repair());
    // HiScoreA=40 and hiscorea=70 become one line with the greater 70 under the first spelling,
    // and "bad" is dropped.
    EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=70\n");
    EXPECT_FALSE(store.canRepair());
    // A successful repair counts as one recovery.
    EXPECT_EQ(recovered, 1);

    // A single line of kMaxSettingsBytes '#' characters pushes the file past the read limit, so it
    // is read only in part.
    const std::string big = "HiScoreA=50\n" + std::string(kMaxSettingsBytes, '#') + "\n";
    writeBytes(settingsFile(), big);
    auto bigStore = makeStore();
    bigStore.open(kKeyPath);
    EXPECT_FALSE(bigStore.canRepair()) << "rewriting it would drop what was not read";
}

// Each "Filler=1\n" is 9 bytes, so 8000 of them plus the 11-byte first line put HiScoreB at byte
// 72011, past 65536.
TEST_F(SettingsStoreFile, ARecordBeyondTheFirst64KiBIsKept) {
    std::string bytes = "HiScoreA=0\n";
    for (int i = 0; i < 8000; ++i) bytes += "Filler=1\n";
    bytes += "HiScoreB=340\n";
    writeBytes(settingsFile(), bytes);
    auto store = makeStore();
    store.open(kKeyPath);
    EXPECT_EQ(store.readText("HiscoreB"), "340");

    EXPECT_TRUE(store.storeText("HiScoreA", "10"));
    // The 8000 Filler lines collapse to one, kept in file order between the two scores.
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "10"}, {"Filler", "1"}, {"HiScoreB", "340"}}));
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);  // the duplicate Filler lines
    EXPECT_TRUE(mentions(warnings[0], "\"Filler\" is on 8000 lines")) << warnings[0];
}

// A file over the limit is read in part. The values read stay usable, but storeText refuses to
// rewrite the file, since a rewrite would drop the unread rest.
TEST_F(SettingsStoreFile, AFileBeyondTheSizeLimitIsNeverReplaced) {
    const std::string bytes = "HiScoreA=50\n" + std::string(kMaxSettingsBytes, '#') + "\nHiScoreB=340\n";
    writeBytes(settingsFile(), bytes);
    auto store = makeStore();
    store.open(kKeyPath);
    EXPECT_EQ(store.readText("HiscoreA"), "50");

    EXPECT_FALSE(store.storeText("HiScoreA", "60"));
    EXPECT_EQ(store.readText("HiscoreA"), "60");
    EXPECT_TRUE(readBytes(settingsFile()) == bytes) << "the file changed";
    ASSERT_FALSE(warnings.empty());
    // Told as what it is, not as damage that the next record would drop.
    EXPECT_TRUE(mentions(warnings[0], "is larger than 16 MiB")) << warnings[0];
    EXPECT_FALSE(mentions(warnings[0], "damaged")) << warnings[0];
    EXPECT_FALSE(mentions(warnings[0], "dropped")) << warnings[0];
    // The last warning names the file and says it is left as it is.
    EXPECT_TRUE(mentions(warnings.back(), "left as it is")) << warnings.back();
    EXPECT_TRUE(mentions(warnings.back(), settingsFile().toStdString())) << warnings.back();
}

TEST_F(SettingsStoreFile, AByteOrderMarkAndBlanksAroundANumberHideNoRecord) {
    writeBytes(settingsFile(), "\xEF\xBB\xBFHiScoreA= 120 \nHiScoreB=\t40\n");
    auto store = makeStore();
    store.open(kKeyPath);
    EXPECT_EQ(store.readText("HiscoreA"), "120");
    EXPECT_EQ(store.readText("HiscoreB"), "40");
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);

    // Still true because the merged file is written; the rewritten text loses the byte-order mark
    // and the blanks, and keeps 120 because 120 is greater than 90.
    EXPECT_TRUE(store.storeText("HiScoreA", "90"));  // lower: the file's record stays
    EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=120\nHiScoreB=40\n");
}

// Temporaries with Zelvora.conf's name are removed when the store next writes under its lock. In
// this set, only the two with a six-character suffix after "Zelvora.conf." go; the five-character
// suffixes and the other base name stay.
TEST_F(SettingsStoreFile, TemporariesLeftByAKilledWriterAreRemovedUnderTheLock) {
    auto store = makeStore();
    store.open(kKeyPath);
    const QString folder = config() + "/Quenmoth/";
    for (const char* name : {"Zelvora.conf.Ab12Cd", "Zelvora.conf.x9Y8z7", "Zelvora.conf.notes", "Zelvora.conf.Ab12C",
                             "Other.conf.Ab12Cd"})
        writeBytes(folder + name, "HiScoreA=999\n");

    EXPECT_TRUE(store.storeText("HiScoreA", "120"));
    // QDir::Hidden makes dot-files show up in the listing too.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Other.conf.Ab12Cd", "Zelvora.conf", "Zelvora.conf.Ab12C", "Zelvora.conf.notes"}));
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "120"}}));
}

// Two stores open the same file, and each store merges with what is on disk, so the greater score
// from either copy survives.
TEST_F(SettingsStoreFile, RecordStoredByAnotherCopySinceOpenIsNeverLost) {
    auto one = makeStore();
    auto two = makeStore();
    one.open(kKeyPath);
    two.open(kKeyPath);

    EXPECT_TRUE(one.storeText("HiScoreA", "500"));
    EXPECT_TRUE(two.storeText("HiScoreA", "120"));  // the file holds a greater one
    // two learned 500 from the file while merging its own record.
    EXPECT_EQ(two.readText("HiscoreA"), "500");
    EXPECT_TRUE(two.storeText("HiScoreB", "30"));
    // one stores 20, but the 30 that two wrote is greater and stays.
    EXPECT_TRUE(one.storeText("HiScoreB", "20"));
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "500"}, {"HiScoreB", "30"}}));
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

// Text with a line break cannot be one line, so it stays only in memory. Later records still write
// the file, without Note.
TEST_F(SettingsStoreFile, TextThatCannotBeALineStaysInMemoryOnly) {
    auto store = makeStore();
    store.open(kKeyPath);
    EXPECT_FALSE(store.storeText("Note", "two\nlines"));
    EXPECT_EQ(store.readText("Note"), "two\nlines");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(mentions(warnings[0], "line break")) << warnings[0];

    EXPECT_TRUE(store.storeText("HiScoreA", "120"));
    EXPECT_EQ(parsedFile(settingsFile()), (Settings{{"HiScoreA", "120"}}));
    EXPECT_EQ(store.readText("Note"), "two\nlines");
}

TEST_F(SettingsStoreFile, KeyPathThatNamesNoFileKeepsEverythingInMemory) {
    auto store = makeStore();
    // The .. segments make settingsFileFor yield no path, so filePath is empty and everything
    // stays in memory.
    store.open("Software\\..\\..");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(mentions(warnings[0], "names no usable file")) << warnings[0];
    EXPECT_TRUE(store.filePath().isEmpty());

    EXPECT_FALSE(store.storeText("HiScoreA", "120"));
    EXPECT_EQ(store.readText("HiscoreA"), "120");
    EXPECT_EQ(warnings.size(), 2u);
    // No folder was created, not even config() itself.
    EXPECT_FALSE(QFileInfo::exists(config()));
}

}  // namespace
}  // namespace zelvora::store::testing

#include "desktop/store/file_settings_store.h"

#include "core/text/ascii_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <unordered_set>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora::store {
namespace {

std::string errnoText(int error) { return std::strerror(error); }

std::string utf8(const QString& text) { return text.toStdString(); }

struct FileContents {
    enum class Outcome { Read, Missing, Failed };
    Outcome outcome = Outcome::Failed;
    std::string bytes;
    bool cutShort = false;
    std::string error;
};

// Opened without blocking and checked to be a regular file, so that a FIFO
// or a device put in its place can neither hang nor flood the program.
FileContents readSettingsFile(const QString& path) {
    FileContents contents;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            contents.outcome = FileContents::Outcome::Missing;
        } else {
            contents.error = errnoText(errno);
        }
        return contents;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        contents.error = errnoText(errno);
    } else if (!S_ISREG(status.st_mode)) {
        contents.error = "it is not a regular file";
    } else {
        // Room for what the file holds now and one byte more, to see it grow
        // past the limit; never more than the limit allows.
        constexpr std::size_t room = store::kMaxSettingsBytes + 1;
        contents.bytes.resize(std::min(static_cast<std::size_t>(status.st_size) + 1, room));
        std::size_t filled = 0;
        while (filled < room) {
            if (filled == contents.bytes.size()) contents.bytes.resize(std::min(filled * 2, room));
            const ssize_t got = ::read(fd, contents.bytes.data() + filled, contents.bytes.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                contents.error = errnoText(errno);
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        if (contents.error.empty()) {
            contents.cutShort = filled > store::kMaxSettingsBytes;
            contents.bytes.resize(contents.cutShort ? store::kMaxSettingsBytes : filled);
            contents.outcome = FileContents::Outcome::Read;
        }
    }
    ::close(fd);
    return contents;
}

// Missing folders are made for their user only, as they hold per-user data.
std::optional<std::string> makeFolders(const QString& folder) {
    QStringList missing;
    QString path = QFileInfo(folder).absoluteFilePath();
    for (;;) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) return "\"" + utf8(path) + "\" is not a folder";
            break;
        }
        if (errno != ENOENT) return "the folder \"" + utf8(path) + "\" cannot be reached (" + errnoText(errno) + ")";
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path) break;
        path = parent;
    }
    for (const QString& create : missing) {
        if (::mkdir(QFile::encodeName(create).constData(), 0700) != 0 && errno != EEXIST)
            return "the folder \"" + utf8(create) + "\" cannot be created (" + errnoText(errno) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> createEmptyFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno == EEXIST) return std::nullopt;  // another running copy made it first
    return errnoText(errno);
}

// The new contents land under the file's name only once they are complete
// on disk. Unbuffered, so that a short write (a full disk) shows in the
// count: a failure while flushing a buffer at commit goes unreported.
std::optional<std::string> replaceFile(const QString& path, const std::string& bytes) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return utf8(out.errorString());
    // Private to the user, as when it was first made, also where the file
    // was removed meanwhile (a new one would take the usual 0644).
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto size = static_cast<qint64>(bytes.size());
    // Writing on after a short write brings out the system's reason.
    for (qint64 written = 0; written < size;) {
        const qint64 more = out.write(bytes.data() + written, size - written);
        if (more <= 0) {
            const std::string error = utf8(out.errorString());
            out.cancelWriting();
            return error;
        }
        written += more;
    }
    if (!out.commit()) return utf8(out.errorString());
    return std::nullopt;
}

long long millisecondsBetween(const timespec& earlier, const timespec& later) {
    return (static_cast<long long>(later.tv_sec) - earlier.tv_sec) * 1000 + (later.tv_nsec - earlier.tv_nsec) / 1000000;
}

// A copy killed between creating its lock file and writing its process id
// into it leaves an empty lock that QLockFile takes for a live one until the
// stale time. Every holder keeps an flock on its lock file from right after
// creating it, so an empty lock file that nobody holds, past a short grace
// for that first instant, is abandoned.
void breakAbandonedLock(const QString& lockPath, std::chrono::milliseconds grace) {
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    timespec now{};
    const bool abandoned =
        ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == 0 &&
        ::clock_gettime(CLOCK_REALTIME, &now) == 0 && millisecondsBetween(held.st_mtim, now) > grace.count() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        // Still the same file under that name, not a new lock made meanwhile.
        ::stat(native.constData(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev;
    if (abandoned) ::unlink(native.constData());
    ::close(fd);
}

// One try, never a wait: QLockFile breaks a lock whose holder died on this
// machine by itself; an empty one it would take for live until the stale time.
// It clears a dead holder's lock under a second lock, "<lock>.rmlock", made
// the same way: a copy killed while clearing leaves that one behind, empty,
// and QLockFile would then leave the dead holder's lock alone for as long.
bool tryLock(QLockFile& lock, const QString& lockPath, const StoreTiming& timing) {
    lock.setStaleLockTime(static_cast<int>(timing.staleLock.count()));
    if (lock.tryLock(0)) return true;
    if (lock.error() != QLockFile::LockFailedError) return false;
    // Clearing a dead clearer's ".rmlock" takes a ".rmlock.rmlock" in turn.
    for (const QString& held :
         {lockPath, lockPath + QStringLiteral(".rmlock"), lockPath + QStringLiteral(".rmlock.rmlock")})
        breakAbandonedLock(held, timing.abandonedLock);
    return lock.tryLock(0);
}

// QLockFile tells only that it failed; making a small file of our own
// beside it brings out the system's reason (no room on the disk, no right
// to write to the folder, a read-only disk).
std::string describeLockFailure(const QString& lockPath) {
    const QString folder = QFileInfo(lockPath).path();
    const std::string where = "its lock file cannot be made in the folder \"" + utf8(folder) + "\"";
    const QByteArray probe = QFile::encodeName(lockPath + QStringLiteral(".probe-%1").arg(::getpid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return where + ": " + errnoText(errno);
    const char line[64] = {};
    const ssize_t written = ::write(fd, line, sizeof line);
    const int error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    if (written < 0) return where + ": " + errnoText(error);
    return where;
}

// A writer killed while replacing the file leaves its new contents under
// QSaveFile's temporary name, "<file>.XXXXXX". Only a lock holder writes
// those, so under the lock every one of them is a leftover.
void removeLeftoverTemporaries(const QString& file) {
    const QFileInfo info(file);
    const QRegularExpression temporary("^" + QRegularExpression::escape(info.fileName()) + "\\.[A-Za-z0-9]{6}$");
    QDir folder = info.dir();
    for (const QFileInfo& entry : folder.entryInfoList({info.fileName() + ".??????"}, QDir::Files | QDir::Hidden)) {
        if (!entry.isSymLink() && temporary.match(entry.fileName()).hasMatch()) folder.remove(entry.fileName());
    }
}

}  // namespace

void FileSettingsStore::warnOnStandardError(const std::string& line) {
    const std::string withEnd = line + '\n';
    std::fwrite(withEnd.data(), 1, withEnd.size(), stderr);
    std::fflush(stderr);
}

FileSettingsStore::FileSettingsStore(QString configFolder, WarningSink warn, StoreTiming timing)
    : configFolder_(std::move(configFolder)), warn_(warn ? std::move(warn) : warnOnStandardError), timing_(timing) {
    retryTimer_.setSingleShot(true);
    retryTimer_.callOnTimeout([this] { retryWaitingWrite(); });
}

FileSettingsStore::~FileSettingsStore() { finishBeforeExit(); }

void FileSettingsStore::finishBeforeExit() {
    if (waiting_) finishWaitingWrite(timing_.atExit);
}

void FileSettingsStore::open(const std::string& keyPath) {
    values_.clear();
    file_.clear();
    damaged_ = false;
    const auto location = store::settingsFileFor(configFolder_, keyPath);
    if (!location) {
        warn("the settings key \"" + keyPath + "\" names no usable file; high scores are kept in memory only");
        return;
    }
    file_ = *location;
    if (auto failure = makeFolders(QFileInfo(file_).path())) {
        warn("settings file " + shownPath() + ": " + *failure +
             "; high scores are kept in memory and each new record tries again to store them");
        return;
    }
    const FileContents contents = readSettingsFile(file_);
    switch (contents.outcome) {
    case FileContents::Outcome::Missing:
        if (auto failure = createEmptyFile(file_))
            warn("settings file " + shownPath() + " cannot be created (" + *failure +
                 "); each new record tries again to store it");
        break;
    case FileContents::Outcome::Failed:
        warn("settings file " + shownPath() + " cannot be read (" + contents.error +
             "); no high scores are loaded, and new records are kept in memory until it can be read");
        break;
    case FileContents::Outcome::Read: {
        auto parsed = store::parseSettings(contents.bytes, contents.cutShort);
        values_ = std::move(parsed.settings);
        if (contents.cutShort) {
            // Rewriting a file read only in part would drop what was not read.
            warn("settings file " + shownPath() + " is larger than " + std::to_string(store::kMaxSettingsBytes >> 20) +
                 " MiB: the high scores in its first " + std::to_string(store::kMaxSettingsBytes >> 20) +
                 " MiB are used, the file is left as it is, and new records are kept in memory only "
                 "until it is made smaller");
        } else if (!parsed.problems.empty()) {
            damaged_ = true;
            warnDamaged(parsed.problems);
        }
        warnNonNumbers();
        break;
    }
    }
}

std::optional<std::string> FileSettingsStore::readText(const std::string& name) {
    if (const auto* found = store::findSetting(values_, name)) return found->text;
    return std::nullopt;
}

void FileSettingsStore::writeText(const std::string& name, const std::string& text) { storeText(name, text); }

bool FileSettingsStore::storeText(const std::string& name, const std::string& text) {
    return storeTexts({{name, text}});
}

bool FileSettingsStore::storeTexts(const store::Settings& records) {
    bool storable = true;
    for (const auto& record : records) {
        const std::string& name = record.name;
        const std::string& text = record.text;
        remember(name, text);
        if (file_.isEmpty()) {
            warn("the high score \"" + name + "\" cannot be stored: no settings file is open; it is kept in memory");
            storable = false;
        } else if (auto why = store::whyNotStorable(name, text)) {
            warn("settings file " + shownPath() + ": the value \"" + name + "\" cannot be stored (" + *why +
                 "); it is kept in memory only");
            storable = false;
        } else if (std::none_of(written_.begin(), written_.end(),
                                [&](const std::string& w) { return store::sameName(w, name); })) {
            written_.push_back(name);
        }
    }
    if (file_.isEmpty() || written_.empty()) return false;
    return attemptWrite() && storable;
}

bool FileSettingsStore::repair() {
    if (file_.isEmpty()) return false;
    return attemptWrite();
}

bool FileSettingsStore::attemptWrite() {
    const Attempt attempt = writeFile();
    if (attempt == Attempt::Busy && !waiting_) {
        waiting_ = true;
        waitingSince_ = std::chrono::steady_clock::now();
    }
    if (waiting_ && !retryTimer_.isActive()) retryTimer_.start(timing_.retry);
    return attempt == Attempt::Stored;
}

void FileSettingsStore::retryWaitingWrite() {
    if (!waiting_) return;
    if (writeFile() != Attempt::Busy) return;
    if (std::chrono::steady_clock::now() - waitingSince_ > timing_.patience)
        warnNotStored("another running copy of the program has kept it locked for more than " +
                      std::to_string(timing_.patience.count()) + " ms; it is written as soon as the lock is free");
    retryTimer_.start(timing_.retry);
}

bool FileSettingsStore::finishWaitingWrite(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (waiting_ && writeFile() == Attempt::Busy && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(static_cast<unsigned long>(timing_.retry.count()));
    return !waiting_;
}

FileSettingsStore::Attempt FileSettingsStore::writeFile() {
    if (auto failure = makeFolders(QFileInfo(file_).path())) {
        waiting_ = false;
        warnNotStored(*failure);
        return Attempt::Failed;
    }
    const QString lockPath = file_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!tryLock(lock, lockPath, timing_)) {
        if (lock.error() == QLockFile::LockFailedError) return Attempt::Busy;
        waiting_ = false;
        warnNotStored(describeLockFailure(lockPath));
        return Attempt::Failed;
    }
    waiting_ = false;
    removeLeftoverTemporaries(file_);
    breakAbandonedLock(lockPath + QStringLiteral(".rmlock"), timing_.abandonedLock);

    // Read again under the lock: another running copy may have stored a
    // record since this one last looked.
    const FileContents contents = readSettingsFile(file_);
    store::Settings inFile;
    if (contents.outcome == FileContents::Outcome::Failed) {
        // Replacing a file that cannot be read could throw away records.
        warnNotStored("it cannot be read (" + contents.error + ")");
        return Attempt::Failed;
    }
    if (contents.cutShort) {
        warnNotStored("it is larger than " + std::to_string(store::kMaxSettingsBytes >> 20) +
                      " MiB, so it is left as it is");
        return Attempt::Failed;
    }
    if (contents.outcome == FileContents::Outcome::Read) {
        auto parsed = store::parseSettings(contents.bytes, contents.cutShort);
        if (!parsed.problems.empty()) warnDamaged(parsed.problems);
        inFile = std::move(parsed.settings);
    }

    store::Settings merged = store::mergeSettings(inFile, storableValues(), written_);
    if (auto failure = replaceFile(file_, store::formatSettings(merged))) {
        warnNotStored(*failure);
        return Attempt::Failed;
    }
    // Values that cannot be a line stay in memory.
    std::unordered_set<std::string> inMerged;
    for (const auto& held : values_) {
        if (!store::whyNotStorable(held.name, held.text)) continue;
        if (inMerged.empty())
            for (const auto& kept : merged) inMerged.insert(text::foldedAscii(kept.name));
        if (inMerged.insert(text::foldedAscii(held.name)).second) merged.push_back(held);
    }
    values_ = std::move(merged);
    written_.clear();
    damaged_ = false;
    const bool hadProblem = !lastWarning_.empty();
    lastWarning_.clear();
    if (hadProblem && recovered_) recovered_();
    return Attempt::Stored;
}

void FileSettingsStore::remember(const std::string& name, const std::string& text) {
    for (auto& held : values_) {
        if (store::sameName(held.name, name)) {
            held = {name, text};
            return;
        }
    }
    values_.push_back({name, text});
}

store::Settings FileSettingsStore::storableValues() const {
    store::Settings storable;
    for (const auto& held : values_) {
        if (!store::whyNotStorable(held.name, held.text)) storable.push_back(held);
    }
    return storable;
}

void FileSettingsStore::warn(const std::string& what) {
    const std::string line = "Zelvora Simulator: warning: " + what;
    if (line == lastWarning_) return;
    lastWarning_ = line;
    warn_(line);
    if (problems_) problems_(what);
}

void FileSettingsStore::warnDamaged(const std::vector<std::string>& problems) {
    std::string described;
    for (const auto& problem : problems) {
        if (!described.empty()) described += "; ";
        described += problem;
    }
    warn("settings file " + shownPath() + " is damaged: " + described +
         ". The readable values are used; the rest is dropped when the next record is stored");
}

// Every value of this store is a record: one that is no number reads as no
// record, and the next record replaces it, which the user should hear of.
void FileSettingsStore::warnNonNumbers() {
    std::string described;
    std::size_t found = 0;
    constexpr std::size_t describedValues = 3;  // a file full of them is told of by its first few
    for (const auto& held : values_) {
        if (store::wholeNumber(held.text) || ++found > describedValues) continue;
        described += described.empty() ? "" : ", ";
        constexpr std::size_t shown = 40;  // enough to recognise it
        described +=
            "\"" + held.name + "\" (\"" + held.text.substr(0, shown) + (held.text.size() > shown ? "...\")" : "\")");
    }
    if (found > describedValues) described += " and " + std::to_string(found - describedValues) + " more values";
    if (!described.empty())
        warn("settings file " + shownPath() + ": no whole number in " + described +
             "; it counts as no record, and the next record replaces it");
}

void FileSettingsStore::warnNotStored(const std::string& reason) {
    warn("settings file " + shownPath() + ": the high score cannot be stored (" + reason +
         "); it is kept in memory and the next record tries again");
}

std::string FileSettingsStore::shownPath() const { return "\"" + utf8(file_) + "\""; }

}  // namespace zelvora::store

#include "desktop/store/file_settings_store.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora {
namespace {

// Writers hold the lock for a few milliseconds; a copy that waits longer
// than this keeps its record in memory and tries again at the next one.
constexpr int kLockWaitMs = 2000;
// A lock left by a dead process on this machine is broken at once; this age
// only matters for a holder that hangs or lives on another machine.
constexpr int kStaleLockMs = 10000;
// Longer than the holder's first instant even where modification times are
// kept in whole seconds, shorter than the lock wait.
constexpr long long kAbandonedLockGraceMs = 1500;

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
        contents.bytes.resize(store::kMaxSettingsBytes + 1);
        std::size_t filled = 0;
        while (filled < contents.bytes.size()) {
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
void breakAbandonedLock(const QString& lockPath) {
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    timespec now {};
    const bool abandoned =
        ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == 0 &&
        ::clock_gettime(CLOCK_REALTIME, &now) == 0 && millisecondsBetween(held.st_mtim, now) > kAbandonedLockGraceMs &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        // Still the same file under that name, not a new lock made meanwhile.
        ::stat(native.constData(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev;
    if (abandoned) ::unlink(native.constData());
    ::close(fd);
}

// QLockFile's own wait sleeps ever longer between tries, so a copy that
// stores records in quick succession can hold the lock at each of them; short
// tries at random intervals give every copy its turn.
bool takeLock(QLockFile& lock, const QString& lockPath) {
    lock.setStaleLockTime(kStaleLockMs);
    QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
        breakAbandonedLock(lockPath);
        QThread::usleep(1000 + QRandomGenerator::global()->bounded(4000u));
    }
}

std::string describeLockFailure(const QLockFile& lock) {
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return "another running copy of the program kept it locked for " + std::to_string(kLockWaitMs / 1000) +
               " seconds";
    case QLockFile::PermissionError:
        return "its lock file cannot be created in its folder";
    default:
        return "its lock file cannot be made";
    }
}

}  // namespace

void FileSettingsStore::warnOnStandardError(const std::string& line) {
    const std::string withEnd = line + '\n';
    std::fwrite(withEnd.data(), 1, withEnd.size(), stderr);
    std::fflush(stderr);
}

FileSettingsStore::FileSettingsStore(QString configFolder, WarningSink warn)
    : configFolder_(std::move(configFolder)), warn_(warn ? std::move(warn) : warnOnStandardError) {}

void FileSettingsStore::open(const std::string& keyPath) {
    values_.clear();
    file_.clear();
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
        if (!parsed.problems.empty()) warnDamaged(parsed.problems);
        break;
    }
    }
}

std::optional<std::string> FileSettingsStore::readText(const std::string& name) {
    if (const auto* found = store::findSetting(values_, name)) return found->text;
    return std::nullopt;
}

void FileSettingsStore::writeText(const std::string& name, const std::string& text) {
    storeText(name, text);
}

bool FileSettingsStore::storeText(const std::string& name, const std::string& text) {
    remember(name, text);
    if (file_.isEmpty()) {
        warn("the high score \"" + name + "\" cannot be stored: no settings file is open; it is kept in memory");
        return false;
    }
    if (auto why = store::whyNotStorable(name, text)) {
        warn("settings file " + shownPath() + ": the value \"" + name + "\" cannot be stored (" + *why +
             "); it is kept in memory only");
        return false;
    }
    if (auto failure = makeFolders(QFileInfo(file_).path())) {
        warnNotStored(*failure);
        return false;
    }

    const QString lockPath = file_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath)) {
        warnNotStored(describeLockFailure(lock));
        return false;
    }

    // Read again under the lock: another running copy may have stored a
    // record since this one last looked.
    const FileContents contents = readSettingsFile(file_);
    store::Settings inFile;
    if (contents.outcome == FileContents::Outcome::Failed) {
        // Replacing a file that cannot be read could throw away records.
        warnNotStored("it cannot be read (" + contents.error + ")");
        return false;
    }
    if (contents.outcome == FileContents::Outcome::Read) {
        auto parsed = store::parseSettings(contents.bytes, contents.cutShort);
        if (!parsed.problems.empty()) warnDamaged(parsed.problems);
        inFile = std::move(parsed.settings);
    }

    store::Settings merged = store::mergeSettings(inFile, storableValues(), name);
    if (auto failure = replaceFile(file_, store::formatSettings(merged))) {
        warnNotStored(*failure);
        return false;
    }
    for (const auto& held : values_) {
        if (store::whyNotStorable(held.name, held.text) && !store::findSetting(merged, held.name))
            merged.push_back(held);
    }
    values_ = std::move(merged);
    lastWarning_.clear();
    return true;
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

void FileSettingsStore::warnNotStored(const std::string& reason) {
    warn("settings file " + shownPath() + ": the high score cannot be stored (" + reason +
         "); it is kept in memory and the next record tries again");
}

std::string FileSettingsStore::shownPath() const { return "\"" + utf8(file_) + "\""; }

}  // namespace zelvora

/*
 * Keeps the view settings file as a map from key to value in memory. load fills the map from the
 * file, value, setValue and remove work only on the map, and save writes the whole map back. A
 * load that finds the file unreadable, not regular or too large records why in problem_, and save
 * then refuses to write. Reading goes through readSmallRegularFile, which uses plain POSIX calls
 * so that a FIFO or device at the path cannot stall the program.
 */
#include "desktop/store/view_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/store/settings_location.h"

namespace zelvora::store {

namespace {

// Reads a regular file of at most `limit` bytes without ever blocking on a
// FIFO or a device in its place. Nothing, with the reason, otherwise.
std::optional<QByteArray> readSmallRegularFile(const QString& path, qint64 limit, QString& problem) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. O_NOCTTY keeps
    // a terminal at the path from becoming the controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file leaves problem empty, so it counts as no settings and a later save may
        // still create the file.
        if (errno != ENOENT) problem = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) != 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        problem = QStringLiteral("it is not a regular file");
    } else if (info.st_size > limit) {
        problem = QStringLiteral("it is larger than %1 bytes").arg(limit);
    } else {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                problem = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (got == 0) {
                result = std::move(bytes);
                break;
            }
            bytes.append(buffer, got);
            // The fstat size was checked above, but the file can grow between fstat and the reads,
            // so the running total is checked again.
            if (bytes.size() > limit) {
                problem = QStringLiteral("it is larger than %1 bytes").arg(limit);
                break;
            }
        }
    }
    ::close(fd);
    // result is set only on a clean end of file, so any problem above returns nothing.
    return result;
}

}  // namespace

QString ViewSettings::defaultPath() {
    const QString folder = defaultConfigFolder();
    // No home, no file: never one relative to wherever the program was started.
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(QStringLiteral("Quenmoth/zelvora-view.conf"));
}

void ViewSettings::load() {
    values_.clear();
    problem_.clear();
    const auto bytes = readSmallRegularFile(path_, kLargestFile, problem_);
    if (!bytes) return;
    const QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // indexOf gives -1 when there is no '=' and 0 when the line starts with one, and both are
        // skipped. For example, "zoom = 150" gives equals 5, key "zoom" and value "150".
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        // The first line of a key wins, and later lines with the same key are ignored.
        if (!key.isEmpty() && !values_.count(key)) values_[key] = line.mid(equals + 1).trimmed();
    }
}

std::optional<QString> ViewSettings::value(const QString& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void ViewSettings::setValue(const QString& key, const QString& value) { values_[key] = value; }

void ViewSettings::remove(const QString& key) { values_.erase(key); }

bool ViewSettings::save(QString* error) const {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // A file that could not be read is left as it is: replacing it would lose what it holds.
    if (!problem_.isEmpty()) return fail(problem_ + QStringLiteral(", so it is left as it is"));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    QByteArray text;
    // std::map iterates in key order, so the file is written sorted by key, one line per key.
    for (const auto& [key, value] : values_) text += (key + QLatin1Char('=') + value + QLatin1Char('\n')).toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // below leaves the old file untouched.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(text) != text.size()) return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

}  // namespace zelvora::store

/*
 * Opens a named file without blocking and uses it only when fstat shows a regular file within the
 * caller's byte limit. openChecked does the opening and the checks for both entry points, filling
 * in outcome and reason when it refuses. readBoundedFile then reads the whole file into bytes,
 * while openBoundedFile hands the checked descriptor to a QFile instead. The outcome stays Refused
 * unless the file is read or found missing.
 */
#include "desktop/store/bounded_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora::store {
namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString describeSize(std::size_t bytes) {
    // Whole units only: 2048 gives "2 KiB", 67108864 gives "64 MiB", but 1536 is not a whole KiB
    // and gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString describeKind(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a file");
    if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a regular file");
}

}  // namespace

namespace {

// The descriptor of the opened file when it may be read; -1 with the
// outcome and the reason otherwise.
int openChecked(const QString& path, std::size_t limit, BoundedFile& file, std::size_t& size) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps open from hanging on a FIFO with no writer; O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // Only ENOENT counts as Missing; any other error leaves the outcome Refused, with the
        // system's reason.
        if (error == ENOENT) file.outcome = BoundedFile::Outcome::Missing;
        file.reason = error == ENOENT ? QStringLiteral("the file is missing") : systemReason(error);
        return -1;
    }
    struct stat status {};
    // The checks look at the opened descriptor, not the path, so they concern the very file that
    // is then read.
    if (::fstat(fd, &status) != 0) {
        file.reason = systemReason(errno);
    } else if (!S_ISREG(status.st_mode)) {
        file.reason = describeKind(status.st_mode);
    } else if (static_cast<std::size_t>(status.st_size) > limit) {
        file.reason = QStringLiteral("it is larger than %1").arg(describeSize(limit));
    } else {
        size = static_cast<std::size_t>(status.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

BoundedFile readBoundedFile(const QString& path, std::size_t limit) {
    BoundedFile file;
    std::size_t size = 0;
    const int fd = openChecked(path, limit, file, size);
    if (fd < 0) return file;
    // The size may change while it is read; never past the limit.
    file.bytes.resize(static_cast<qsizetype>(std::min(size + 1, limit + 1)));
    std::size_t filled = 0;
    for (;;) {
        if (filled == static_cast<std::size_t>(file.bytes.size())) {
            // The buffer never exceeds limit + 1, so filling it proves the file is over the limit
            // and reading stops.
            if (filled > limit) break;
            // Doubling, capped at limit + 1: from 11 bytes with limit 100 the buffer grows to 22,
            // 44, 88, then 101.
            file.bytes.resize(static_cast<qsizetype>(std::min(filled * 2, limit + 1)));
        }
        const ssize_t got =
            ::read(fd, file.bytes.data() + filled, static_cast<std::size_t>(file.bytes.size()) - filled);
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the file; a failure other than EINTR refuses the file with the
        // system's reason.
        if (got <= 0) {
            if (got < 0) file.reason = systemReason(errno);
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // A file that grew past the limit while it was read is refused, just as one found too large at
    // opening.
    if (filled > limit) {
        file.reason = QStringLiteral("it is larger than %1").arg(describeSize(limit));
    } else if (file.reason.isEmpty()) {
        file.bytes.resize(static_cast<qsizetype>(filled));
        file.outcome = BoundedFile::Outcome::Read;
        return file;
    }
    // A refused read hands back no partial bytes.
    file.bytes.clear();
    return file;
}

BoundedFile openBoundedFile(const QString& path, std::size_t limit, QFile& opened) {
    BoundedFile file;
    std::size_t size = 0;
    const int fd = openChecked(path, limit, file, size);
    if (fd < 0) return file;
    // With AutoCloseHandle, the descriptor is closed when the QFile is closed.
    if (!opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        file.reason = opened.errorString();
        ::close(fd);
        return file;
    }
    // bytes stays empty; the caller reads what it needs from the QFile.
    file.outcome = BoundedFile::Outcome::Read;
    return file;
}

}  // namespace zelvora::store

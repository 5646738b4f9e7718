// Reading a file the program opens by name, whatever may be put in its place:
// it is opened without blocking (a FIFO with no writer, a device) and read
// only when it is a regular file no larger than the caller allows.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>

namespace zelvora::store {

struct BoundedFile {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Refused;
    QByteArray bytes;
    // Why it was refused, in words for a message ("it is a folder", "it is
    // larger than 64 MiB", the system's reason).
    QString reason;
};

BoundedFile readBoundedFile(const QString& path, std::size_t limit);

// Opens it the same way for a reader that takes only what it needs (a
// picture's header): on Read, `file` is open for reading and `bytes` stays
// empty.
BoundedFile openBoundedFile(const QString& path, std::size_t limit, QFile& file);

}  // namespace zelvora::store

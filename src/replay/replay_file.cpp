/*
 * Reads a replay file into memory through POSIX calls. It refuses folders, devices, pipes, sockets
 * and files above kLargestReplayBytes before reading a byte, and it never returns more than the
 * size fstat reported.
 */
#include "replay/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvora::replay {

ReplayFileText readReplayFile(const std::string& path) {
    ReplayFileText file;
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.error = std::string("cannot open it: ") + std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.error = std::string("cannot read it: ") + std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        file.error = "it is a folder, not a file";
    } else if (!S_ISREG(status.st_mode)) {
        file.error = "it is not a regular file (a device, a pipe or a socket)";
    } else if (static_cast<std::uint64_t>(status.st_size) > kLargestReplayBytes) {
        // The shift by 20 turns bytes into MiB, so a bound of 4u << 20 reads as "larger than 4
        // MiB".
        file.error = "it is larger than " + std::to_string(kLargestReplayBytes >> 20) + " MiB";
    } else {
        // Read to the end, but never past the bound: the file may grow meanwhile.
        file.text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t filled = 0;
        char extra = 0;
        for (;;) {
            // Once the buffer holds st_size bytes, one more byte is tried: a read of 0 means the
            // file ended where fstat said, and any byte means it grew.
            const bool full = filled == file.text.size();
            const ssize_t got =
                full ? ::read(fd, &extra, 1) : ::read(fd, file.text.data() + filled, file.text.size() - filled);
            // A read cut short by a signal is simply tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file.error = std::string("cannot read it: ") + std::strerror(errno);
                break;
            }
            if (got == 0) break;
            if (full) {
                file.error = "it changed while it was read";
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        // Shrinks the text to what arrived, so a file that shrank after fstat gives its shorter
        // text with no error.
        file.text.resize(filled);
    }
    ::close(fd);
    return file;
}

}  // namespace zelvora::replay

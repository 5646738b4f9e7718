// Reading scenario files: regular files only, bounded in size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scenario/scenario.h"

namespace zelvora::scenario {

namespace {
// Turns the errno left by open into the reason shown to the user. The common path errors get plain
// words; any other code falls back to the system's own text from strerror, in parentheses.
std::string openFailure(int error) {
    switch (error) {
    case ENOENT: return "the file does not exist";
    case EACCES: return "no permission to read it";
    case ENOTDIR: return "a part of its path is not a folder";
    case ENAMETOOLONG: return "its path is too long";
    case ELOOP: return "its path has too many symbolic links";
    default: return std::string("it cannot be opened (") + std::strerror(error) + ")";
    }
}

}  // namespace

// Only regular files are read: opened without blocking, so that a pipe with
// no writer cannot hang the runner, and with their size capped, so that a
// device cannot flood it.
FileText readScenarioFile(const std::string& path) {
    FileText file;
    // O_NONBLOCK lets opening a FIFO with no writer return at once instead of waiting. O_NOCTTY
    // keeps a terminal from becoming the controlling one. O_CLOEXEC keeps the descriptor out of
    // any child process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.error = openFailure(errno);
        return file;
    }
    struct stat status {};
    // Built before the checks because two places report it: a stated size over the cap, and more
    // bytes read than the cap allows. kMaxFileBytes >> 20 gives the cap in MiB, 64.
    const std::string tooLarge = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    if (::fstat(fd, &status) != 0) {
        file.error = std::string("it cannot be read (") + std::strerror(errno) + ")";
    } else if (S_ISDIR(status.st_mode)) {
        file.error = "it is a folder, not a file";
    } else if (!S_ISREG(status.st_mode)) {
        file.error = "it is not a regular file (a device, a pipe or a socket)";
    } else if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
        file.error = tooLarge;
    } else {
        // One byte beyond the stated size, so a file that grew after fstat fills the buffer
        // instead of reaching end of file, and the loop grows the buffer.
        file.text.resize(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t filled = 0;
        for (;;) {
            if (filled == file.text.size()) {
                // Growth doubles but stops at kMaxFileBytes + 1. One byte past the cap is enough
                // to know the file is too large. Example: st_size 10 gives 11 bytes; if all 11
                // arrive, the buffer becomes 22, then 44.
                if (filled > kMaxFileBytes) break;
                file.text.resize(std::min(filled * 2, kMaxFileBytes + 1));
            }
            const ssize_t got = ::read(fd, file.text.data() + filled, file.text.size() - filled);
            // A read cut short by a signal is retried.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file.error = std::string("it cannot be read (") + std::strerror(errno) + ")";
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        // The text is cut back to the bytes actually read.
        if (filled > kMaxFileBytes) file.error = tooLarge;
        file.text.resize(filled);
    }
    ::close(fd);
    return file;
}

}  // namespace zelvora::scenario

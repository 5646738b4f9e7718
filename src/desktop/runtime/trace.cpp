#include "desktop/runtime/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zelvora::desktop::trace {

namespace detail {
int file = -1;

void write(const char* event, std::int64_t a, std::int64_t b) {
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%lld %s %lld %lld\n", static_cast<long long>(now()), event,
                                     static_cast<long long>(a), static_cast<long long>(b));
    if (length > 0) {
        // A lost record only makes the benchmark's sample smaller.
        [[maybe_unused]] const ssize_t written = ::write(file, line, static_cast<std::size_t>(length));
    }
}
}  // namespace detail

void openFromEnvironment() {
    const char* path = std::getenv("ZELVORA_TRACE");
    if (path == nullptr || *path == '\0') return;
    // Without blocking, and only a regular file: a named pipe nobody reads
    // would hold the start for ever, a device would take every line. It is
    // emptied only once it is known to be one.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat status {};
    const char* refused = nullptr;
    if (fd < 0) {
        // A named pipe nobody reads fails the open (ENXIO): say what it is.
        refused =
            ::stat(path, &status) == 0 && !S_ISREG(status.st_mode) ? "it is not a regular file" : std::strerror(errno);
    } else if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refused = "it is not a regular file";
    } else if (::ftruncate(fd, 0) != 0) {
        refused = std::strerror(errno);
    }
    if (refused != nullptr) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "zelvora: cannot write the trace file \"%s\" (%s); the program runs without a trace\n",
                     path, refused);
        return;
    }
    detail::file = fd;
}

void close() {
    if (detail::file >= 0) ::close(detail::file);
    detail::file = -1;
}

std::int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace zelvora::desktop::trace

/*
 * Records timed events to the file named in ZELVORA_TRACE: each event is formatted into one line,
 * "<monotonic ns> <event> <a> <b>", and sent with a single write to a descriptor opened for
 * appending.
 */
#include "desktop/app/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
    // O_TRUNC empties an earlier trace; O_APPEND puts each line's write at the end of the file.
    detail::file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (detail::file < 0) std::fprintf(stderr, "zelvora: cannot write the trace file %s\n", path);
}

void close() {
    if (detail::file >= 0) ::close(detail::file);
    detail::file = -1;
}

std::int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Nanoseconds from the monotonic clock's start: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace zelvora::desktop::trace

// Timestamps the program takes of itself for the benchmarks: when it
// started, how late each timer tick came, how long a key took to reach the
// screen. Asked for with ZELVORA_TRACE=FILE; when it is not set, a record
// is one test of a flag.
#pragma once

#include <cstdint>

namespace zelvora::desktop::trace {

namespace detail {
extern int file;  // -1 when no trace was asked for
void write(const char* event, std::int64_t a, std::int64_t b);
}  // namespace detail

// Opens the file named by ZELVORA_TRACE, if set; the trace is off otherwise.
void openFromEnvironment();
// Closes the trace (and turns it off).
void close();

inline bool on() { return detail::file >= 0; }

// Nanoseconds on the system's monotonic clock, which other processes read too.
std::int64_t now();

// Appends the line "<now> <event> <a> <b>" at once, so that the record
// survives however the program ends.
inline void record(const char* event, std::int64_t a = 0, std::int64_t b = 0) {
    if (on()) detail::write(event, a, b);
}

}  // namespace zelvora::desktop::trace

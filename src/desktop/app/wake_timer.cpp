#include "desktop/app/wake_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zelvora::desktop {

WakeTimer::WakeTimer(std::function<void()> onWake, QObject* parent) : QObject(parent), onWake_(std::move(onWake)) {
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error(std::string("Cannot make a timer: ") + std::strerror(errno));
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { fired(); });
}

WakeTimer::~WakeTimer() {
    notifier_.reset();
    ::close(fd_);
}

void WakeTimer::wakeAt(Clock::time_point moment) {
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    itimerspec when{};
    // A moment at or before the clock's zero would disarm the timer: the
    // earliest it can name is one nanosecond.
    const std::int64_t nanos = sinceBoot > 0 ? sinceBoot : 1;
    when.it_value.tv_sec = static_cast<time_t>(nanos / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void WakeTimer::cancel() {
    const itimerspec never{};
    timerfd_settime(fd_, 0, &never, nullptr);
    // An expiry not yet read would still wake the loop.
    std::uint64_t expiries = 0;
    [[maybe_unused]] const ssize_t read = ::read(fd_, &expiries, sizeof expiries);
}

void WakeTimer::fired() {
    std::uint64_t expiries = 0;
    // Nothing to read: the expiry was cancelled, or re-armed, after the loop saw it.
    if (::read(fd_, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries)) return;
    onWake_();
}

}  // namespace zelvora::desktop

#include "desktop/app/signal_exit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zelvora::desktop {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The one pipe a handler may reach: a handler has no other way to its owner.
// Written by the handler, read on the interface thread; -1 while no
// SignalExit stands.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;

extern "C" void onSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Async-signal-safe: one write of one byte; a full pipe already wakes the reader.
    if (writeEnd >= 0) [[maybe_unused]]
        const ssize_t ignored = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

}  // namespace

SignalExit::SignalExit(std::function<void(int)> arrived) : arrived_(std::move(arrived)) {
    if (writeEnd >= 0) return;  // one at a time
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readSignals(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
    installed_ = true;
}

SignalExit::~SignalExit() {
    if (!installed_) return;
    for (const int signal : kSignals) ::signal(signal, SIG_DFL);
    notifier_.reset();
    const int write = writeEnd;
    writeEnd = -1;
    ::close(write);
    ::close(readEnd);
    readEnd = -1;
}

void SignalExit::readSignals() {
    unsigned char numbers[16];
    for (;;) {
        const ssize_t got = ::read(readEnd, numbers, sizeof numbers);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) {
            if (arrived_)
                arrived_(numbers[i]);
            else
                QCoreApplication::exit(0);
        }
    }
}

}  // namespace zelvora::desktop

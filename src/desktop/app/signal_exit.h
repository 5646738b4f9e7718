// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the
// program as Exit does: the handler only writes the signal's number to a
// pipe, and the interface thread, woken by it, asks the event loops to end.
// What follows the main loop (the game in progress kept as a replay, the
// store's queued work written) then runs as after Exit.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zelvora::desktop {

class SignalExit : public QObject {
public:
    // `arrived` runs on the interface thread for each signal taken;
    // by default it ends the event loops with status 0.
    explicit SignalExit(std::function<void(int signal)> arrived = {});
    // The signals' former handling comes back.
    ~SignalExit() override;
    SignalExit(const SignalExit&) = delete;
    SignalExit& operator=(const SignalExit&) = delete;

    // Whether the pipe and the handlers are in place.
    bool installed() const { return installed_; }

private:
    void readSignals();

    std::function<void(int)> arrived_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

}  // namespace zelvora::desktop

// Work kept off the interface thread: jobs run one after another on a thread
// of their own, and each job's answer runs on the interface thread after it.
#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zelvora::desktop {

class BackgroundWork : public QObject {
public:
    using Answer = std::function<void()>;
    using Job = std::function<Answer()>;

    BackgroundWork();
    // Drops the jobs not begun and waits for the one under way.
    ~BackgroundWork() override;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void post(Job job);
    // The jobs not begun are dropped, and no answer of an earlier job comes any more.
    void dropAll();
    // Whether a job waits, runs or has an answer still to come.
    bool busy() const;

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::uint64_t, Job>> queue_;
    std::uint64_t generation_ = 0;
    int unanswered_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zelvora::desktop

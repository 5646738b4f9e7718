/*
 * One worker thread takes (generation, job) pairs from queue_ under mutex_, runs each job without
 * the lock, and sends its Answer to this object's thread as a queued call. dropAll raises
 * generation_, so answers of older jobs are thrown away. unanswered_ counts from post until the
 * answer has run or been dropped.
 */
#include "desktop/replay/background_work.h"

namespace zelvora::desktop {

// worker_ is declared last, so every other member exists before the thread starts.
BackgroundWork::BackgroundWork() : worker_([this] { work(); }) {}

BackgroundWork::~BackgroundWork() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundWork::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(generation_, std::move(job));
        ++unanswered_;
    }
    changed_.notify_all();
}

void BackgroundWork::dropAll() {
    std::lock_guard lock(mutex_);
    // With three posted, one running and two queued, unanswered_ goes from 3 to 1; the running
    // job's answer still counts down, then is dropped as stale.
    unanswered_ -= static_cast<int>(queue_.size());
    queue_.clear();
    ++generation_;
}

bool BackgroundWork::busy() const {
    std::lock_guard lock(mutex_);
    return unanswered_ > 0;
}

void BackgroundWork::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        auto [generation, job] = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // The job runs unlocked, so post, dropAll and busy do not wait for it.
        Answer answer = job();
        lock.lock();
        QMetaObject::invokeMethod(
            this,
            [this, generation, answer = std::move(answer)] {
                {
                    std::lock_guard held(mutex_);
                    --unanswered_;
                    // The count drops before the generation check, so stale answers still leave
                    // busy.
                    if (generation != generation_) return;
                }
                if (answer) answer();
            },
            Qt::QueuedConnection);
    }
}

}  // namespace zelvora::desktop

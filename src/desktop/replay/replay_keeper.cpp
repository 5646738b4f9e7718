/*
 * Writes finished games into the catalogue on a worker thread that the constructor starts and the
 * destructor joins. keep, finish and work share the queue and the writing and stopping flags under
 * one mutex and condition variable. Each write's outcome is posted back as a queued call to the
 * object's thread. Failures gather into one pending notice, which waits while a game runs and then
 * goes to show_ or to a single reused box.
 */
#include "desktop/replay/replay_keeper.h"

#include "desktop/runtime/message_boxes.h"

#include "core/app/device.h"

#include <iostream>

namespace zelvora::desktop {

void ReplayKeeper::showInBox(const QString& text) {
    // One box: a loss told while the last one is still up updates it.
    if (box_) {
        box_->setText(text);
        box_->raise();
        return;
    }
    box_ = showNonModalWarning(text);
    box_->setObjectName(QStringLiteral("ReplayNotKeptBox"));
}

ReplayKeeper::ReplayKeeper(std::filesystem::path folder, GameRunning gameRunning, Show show)
    : catalogue_(std::move(folder)), gameRunning_(std::move(gameRunning)), show_(std::move(show)) {
    noticeTimer_.setSingleShot(true);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] { showWhenNoGameRuns(); });
    worker_ = std::thread([this] { work(); });
}

ReplayKeeper::~ReplayKeeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ReplayKeeper::keep(replay::Replay replay) {
    if (!replay::worthKeeping(replay)) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(replay));
    }
    changed_.notify_all();
}

void ReplayKeeper::finish() {
    std::unique_lock lock(mutex_);
    // The queue empties as soon as the worker takes the last replay, before that replay is
    // written; writing_ covers that gap.
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void ReplayKeeper::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // On stop this returns only once the queue is empty, so replays queued before destruction
        // are still written.
        if (queue_.empty()) return;
        replay::Replay next = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Released during the write so that keep() does not wait on the disk.
        lock.unlock();
        const auto error = catalogue_.keep(next);
        if (error) {
            QMetaObject::invokeMethod(
                this, [this, text = *error] { failed(text); }, Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (kept_) kept_();
                },
                Qt::QueuedConnection);
        }
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ReplayKeeper::failed(const std::string& error) {
    std::cerr << "zelvora: a game is not kept as a replay: " << error << std::endl;
    ++lostSinceTold_;
    const QString what = lostSinceTold_ == 1 ? QStringLiteral("A game was not kept as a replay.")
                                             : QStringLiteral("%1 games were not kept as replays.").arg(lostSinceTold_);
    pending_ = QStringLiteral("%1\n\n%2.").arg(what, QString::fromStdString(error));
    showWhenNoGameRuns();
}

void ReplayKeeper::showWhenNoGameRuns() {
    if (!pending_) return;
    // An empty gameRunning_ counts as no game running; otherwise the single-shot timer checks
    // again in 250 ms.
    if (gameRunning_ && gameRunning_()) {
        noticeTimer_.start(250);
        return;
    }
    // The count restarts only when a notice is actually shown.
    lostSinceTold_ = 0;
    const QString text = *pending_;
    pending_.reset();
    if (show_)
        show_(text);
    else
        showInBox(text);
}

}  // namespace zelvora::desktop

#include "desktop/replay/replay_keeper.h"

#include "desktop/app/message_boxes.h"

#include "core/app/device.h"

namespace zelvora::desktop {

void ReplayKeeper::showNonModal(const QString& text) { showNonModalWarning(text); }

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
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(replay));
    }
    changed_.notify_all();
}

void ReplayKeeper::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void ReplayKeeper::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        replay::Replay next = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        const auto error = catalogue_.keep(next);
        if (error) {
            QMetaObject::invokeMethod(
                this, [this, text = *error] { failed(text); }, Qt::QueuedConnection);
        }
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ReplayKeeper::failed(const std::string& error) {
    if (told_ || pending_) return;
    pending_ = QStringLiteral("Your games are not kept as replays.\n\n%1.").arg(QString::fromStdString(error));
    showWhenNoGameRuns();
}

void ReplayKeeper::showWhenNoGameRuns() {
    if (!pending_) return;
    if (gameRunning_ && gameRunning_()) {
        noticeTimer_.start(250);
        return;
    }
    told_ = true;
    const QString text = *pending_;
    pending_.reset();
    show_(text);
}

}  // namespace zelvora::desktop

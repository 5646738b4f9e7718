// Keeps finished games in the replay folder from a thread of its own, so that
// writing never holds up play. A failure is told once a run, when no game
// runs, in a box that does not stop the program; play goes on.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "replay/replay_catalogue.h"

namespace zelvora::desktop {

class ReplayKeeper : public QObject {
public:
    using GameRunning = std::function<bool()>;
    using Show = std::function<void(const QString& text)>;
    static void showNonModal(const QString& text);

    ReplayKeeper(std::filesystem::path folder, GameRunning gameRunning, Show show = showNonModal);
    ~ReplayKeeper() override;
    ReplayKeeper(const ReplayKeeper&) = delete;
    ReplayKeeper& operator=(const ReplayKeeper&) = delete;

    // Queues the replay for writing and returns at once.
    void keep(replay::Replay replay);
    // Waits until every queued replay is written.
    void finish();
    const replay::ReplayCatalogue& catalogue() const { return catalogue_; }

private:
    void work();
    void failed(const std::string& error);
    void showWhenNoGameRuns();

    replay::ReplayCatalogue catalogue_;
    GameRunning gameRunning_;
    Show show_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<replay::Replay> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_;
    // The notice, on the interface thread.
    std::optional<QString> pending_;
    bool told_ = false;
    QTimer noticeTimer_;
};

}  // namespace zelvora::desktop

// Keeps finished games in the replay folder from a thread of its own, so that
// writing never holds up play. Games shorter than ten seconds that scored
// nothing are not kept. Every failure is told, on stderr at once and in a box
// that does not stop the program once no game runs (one box, brought up to
// date while it is open); play goes on.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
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
    // Without `show`, a non-modal box tells it.
    ReplayKeeper(std::filesystem::path folder, GameRunning gameRunning, Show show = {});
    ~ReplayKeeper() override;
    ReplayKeeper(const ReplayKeeper&) = delete;
    ReplayKeeper& operator=(const ReplayKeeper&) = delete;

    // Queues the replay for writing and returns at once; a game not worth
    // keeping is dropped.
    void keep(replay::Replay replay);
    // Told on the interface thread after each replay is written.
    void setKeptListener(std::function<void()> kept) { kept_ = std::move(kept); }
    // Waits until every queued replay is written.
    void finish();
    const replay::ReplayCatalogue& catalogue() const { return catalogue_; }

private:
    void work();
    void failed(const std::string& error);
    void showWhenNoGameRuns();
    void showInBox(const QString& text);

    replay::ReplayCatalogue catalogue_;
    GameRunning gameRunning_;
    Show show_;
    std::function<void()> kept_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<replay::Replay> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_;
    // The notice, on the interface thread.
    std::optional<QString> pending_;
    int lostSinceTold_ = 0;
    QTimer noticeTimer_;
    QPointer<QMessageBox> box_;
};

}  // namespace zelvora::desktop

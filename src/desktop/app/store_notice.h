// Tells the user, once per run, that the high-score file does not keep their
// records as it should (it cannot be read or written, or holds no number
// where a record should be): someone who starts the program from a menu never
// sees its standard error. The notice never interrupts a running game: it
// waits until none runs.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zelvora::desktop {

class StoreNotice : public QObject {
public:
    using GameRunning = std::function<bool()>;
    using Show = std::function<void(const QString& text)>;
    static void showMessageBox(const QString& text);

    explicit StoreNotice(GameRunning gameRunning, Show show = showMessageBox,
                         std::chrono::milliseconds recheck = std::chrono::milliseconds(250));

    // A problem as the store describes it (naming the file and the reason).
    // Only the first of a run is shown, after the current event.
    void report(const std::string& problem);
    // Another part's notice, told the same way: the first of a run, never
    // during a game.
    void tell(const QString& text);

    static QString textFor(const std::string& problem);

private:
    void showWhenNoGameRuns();

    GameRunning gameRunning_;
    Show show_;
    std::chrono::milliseconds recheck_;
    std::optional<QString> pending_;
    bool told_ = false;
    QTimer timer_;
};

}  // namespace zelvora::desktop

// Tells the user, once per run, that the high-score file does not keep their
// records as it should (it cannot be read or written, or holds no number
// where a record should be): someone who starts the program from a menu never
// sees its standard error. The notice never interrupts a running game: it
// waits until none runs, and is dropped if the trouble ends meanwhile. Its
// box never ends the program, even when it is the only window up.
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
    // Shows the text; with offerRepair, the box offers to repair the file
    // and tells whether the user asked for it.
    using Show = std::function<bool(const QString& text, bool offerRepair)>;
    using Repair = std::function<void()>;
    static bool showMessageBox(const QString& text, bool offerRepair);

    // `heading` says what the user may lose; the problem follows it.
    explicit StoreNotice(GameRunning gameRunning, Show show = showMessageBox,
                         std::chrono::milliseconds recheck = std::chrono::milliseconds(250),
                         QString heading = QStringLiteral("Your high scores may not be kept."));

    // A problem as the store describes it (naming the file and the reason).
    // Only the first of a run is shown, after the current event. `repair`,
    // when given, mends the file now, and is offered in the box.
    void report(const std::string& problem, Repair repair = {});
    // The trouble is over (a record was written whole): a notice not shown
    // yet is dropped.
    void troubleEnded();

    QString textFor(const std::string& problem) const;

private:
    void showWhenNoGameRuns();

    GameRunning gameRunning_;
    Show show_;
    std::chrono::milliseconds recheck_;
    QString heading_;
    std::optional<QString> pending_;
    Repair repair_;
    bool told_ = false;
    QTimer timer_;
};

}  // namespace zelvora::desktop

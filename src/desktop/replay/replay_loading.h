// A replay made ready to play: read (no larger than the stated limit),
// read as steps and verified headless, all of it meant for a thread other
// than the interface's; and the small window that tells meanwhile that the
// replay is being checked.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "replay/replay_script.h"

class QLabel;

namespace zelvora::desktop {

struct LoadedReplay {
    std::optional<replay::ReplayScript> script;
    QString refusal;  // why there is no script, naming the file or the failing check
};

LoadedReplay loadReplay(const QString& path);

class ReplayCheckingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReplayCheckingWindow(const QString& name, QWidget* parent = nullptr);

signals:
    // Closed by the player before the check ended.
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace zelvora::desktop

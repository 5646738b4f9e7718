/*
 * Turns a replay file path into a verified script or a refusal text, and provides the window shown
 * while that runs. loadReplay checks in order and stops at the first failure: reading the file,
 * parsing it into steps, finding a played game, and headless verification that the replay
 * reproduces. Only after all four checks pass is the script moved into the result. The checking
 * window closes on Esc and reports every close as cancelled.
 */
#include "desktop/replay/replay_loading.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app/device.h"
#include "replay/replay_catalogue.h"
#include "replay/replay_check.h"
#include "replay/replay_file.h"

namespace zelvora::desktop {

LoadedReplay loadReplay(const QString& path) {
    LoadedReplay loaded;
    // encodeName gives the path in the local file-name encoding.
    const std::string file = QFile::encodeName(path).toStdString();
    const replay::ReplayFileText read = replay::readReplayFile(file);
    if (read.error) {
        loaded.refusal = QStringLiteral("Cannot play %1: %2.").arg(path, QString::fromStdString(*read.error));
        return loaded;
    }
    // Read as steps first, which is cheap and refuses what no game holds
    // (a wait of a thousand hours among them) before the runner plays it.
    replay::ScriptReading reading = replay::readReplayScript(read.text);
    if (!reading.script) {
        loaded.refusal = QStringLiteral("%1 is not a replay: %2.").arg(path, QString::fromStdString(reading.error));
        return loaded;
    }
    if (!replay::playsAGame(*reading.script)) {
        loaded.refusal = QStringLiteral("%1 is not a replay: no game is played in it.").arg(path);
        return loaded;
    }
    // Verification runs on the text already read, so the file is not read a second time.
    const replay::Verdict verdict = replay::verifyReplayText(file, read.text);
    if (!verdict.reproduces) {
        loaded.refusal = QStringLiteral("This replay does not show a game this simulator plays:\n\n%1")
                             .arg(QString::fromStdString(verdict.firstFailure));
        return loaded;
    }
    // refusal stays empty on success, so script alone marks a usable replay.
    loaded.script = std::move(reading.script);
    return loaded;
}

ReplayCheckingWindow::ReplayCheckingWindow(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ReplayCheckingWindow"));
    // Closing this window does not end the program even when it is the last one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Replay: %1 (checking) - %2").arg(name, QString(kApplicationTitle)));
    auto* text = new QLabel(
        QStringLiteral("Checking the replay %1...\n\nThe device plays it once headless before it is shown.").arg(name),
        this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->setContentsMargins(24, 24, 24, 24);
}

void ReplayCheckingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReplayCheckingWindow::closeEvent(QCloseEvent* event) {
    // Emitted on every close, by Esc, by the window frame or from code.
    event->accept();
    emit cancelled();
}

}  // namespace zelvora::desktop

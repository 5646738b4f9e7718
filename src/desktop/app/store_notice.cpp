/*
 * Holds one notice at a time and shows it after the current event, checking again on a timer until
 * no game runs; once one is shown, later ones are dropped.
 */
#include "desktop/app/store_notice.h"

#include <QMessageBox>

#include "core/app/device.h"

namespace zelvora::desktop {

void StoreNotice::showMessageBox(const QString& text) { QMessageBox::warning(nullptr, kApplicationTitle, text); }

StoreNotice::StoreNotice(GameRunning gameRunning, Show show, std::chrono::milliseconds recheck)
    : gameRunning_(std::move(gameRunning)), show_(std::move(show)), recheck_(recheck) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { showWhenNoGameRuns(); });
}

QString StoreNotice::textFor(const std::string& problem) {
    QString reason = QString::fromStdString(problem);
    // Only the first character is raised, so "cannot read x" becomes "Cannot read x." in the text.
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    return "Your high scores may not be kept.\n\n" + reason + ".";
}

void StoreNotice::report(const std::string& problem) { tell(textFor(problem)); }

void StoreNotice::tell(const QString& text) {
    // A notice already waiting or shown wins; later ones are dropped, not queued.
    if (told_ || pending_) return;
    pending_ = text;
    // Never from inside the handler that raised it.
    timer_.start(0);
}

void StoreNotice::showWhenNoGameRuns() {
    if (!pending_) return;
    if (gameRunning_()) {
        timer_.start(recheck_);
        return;
    }
    told_ = true;
    const QString text = *pending_;
    pending_.reset();
    show_(text);
}

}  // namespace zelvora::desktop

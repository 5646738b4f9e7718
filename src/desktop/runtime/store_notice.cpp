/*
 * Shows the first store problem of a run, but only once no game is running. report() keeps the
 * text and the optional repair, then starts a zero-length single-shot timer so the check runs from
 * the event loop. showWhenNoGameRuns() either re-arms the timer for the recheck interval while a
 * game runs, or hands the text to the show function. troubleEnded() drops a notice not yet shown,
 * and told_ silences every later report.
 */
#include "desktop/runtime/store_notice.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/app/device.h"

namespace zelvora::desktop {

bool StoreNotice::showMessageBox(const QString& text, bool offerRepair) {
    const QString choice =
        QStringLiteral("\n\nRepair the file to drop what cannot be read now; OK leaves it as it is until then.");
    QMessageBox box(QMessageBox::Warning, kApplicationTitle, offerRepair ? text + choice : text, QMessageBox::Ok);
    // At start the box may be the only window that ends the program when it
    // closes (the splash window does not); closing it must not.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    QPushButton* repair =
        offerRepair ? box.addButton(QStringLiteral("&Repair the file"), QMessageBox::AcceptRole) : nullptr;
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // True only when a repair button was added and it was the button clicked; OK or closing the
    // box gives false.
    return repair != nullptr && box.clickedButton() == repair;
}

StoreNotice::StoreNotice(GameRunning gameRunning, Show show, std::chrono::milliseconds recheck, QString heading)
    : gameRunning_(std::move(gameRunning)), show_(std::move(show)), recheck_(recheck), heading_(std::move(heading)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { showWhenNoGameRuns(); });
}

QString StoreNotice::textFor(const std::string& problem) const {
    QString reason = QString::fromStdString(problem);
    // Only the first character is raised, so "cannot read x" turns into "Cannot read x." after the
    // heading and a blank line.
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    return heading_ + "\n\n" + reason + ".";
}

void StoreNotice::report(const std::string& problem, Repair repair) {
    // A second report while one waits, or after one was shown, is dropped with its repair.
    if (told_ || pending_) return;
    pending_ = textFor(problem);
    repair_ = std::move(repair);
    // Never from inside the handler that raised it.
    timer_.start(0);
}

void StoreNotice::troubleEnded() {
    pending_.reset();
    repair_ = nullptr;
    timer_.stop();
}

void StoreNotice::showWhenNoGameRuns() {
    if (!pending_) return;
    if (gameRunning_()) {
        timer_.start(recheck_);
        return;
    }
    // told_ is set and the pending state cleared before show_ runs, so a report arriving while the
    // box is up is ignored rather than queued.
    told_ = true;
    const QString text = *pending_;
    const Repair repair = std::move(repair_);
    pending_.reset();
    repair_ = nullptr;
    if (show_(text, static_cast<bool>(repair)) && repair) repair();
}

}  // namespace zelvora::desktop

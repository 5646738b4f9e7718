/*
 * Plays a verified replay in a window by driving its own ReplayRun on virtual time. A precise 10
 * ms timer calls frame, which measures the real time since the last frame; advance multiplies that
 * by the speed and runs the device to that point. Painting draws the run's device face at the
 * screen's pixel ratio, with a PAUSED label while paused. Pausing, ending, closing and destruction
 * each stop every cue.
 */
#include "desktop/replay/replay_player.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace zelvora::desktop {

namespace {
// Speed doubles and halves between 1 and this: 1, 2, 4, 8.
constexpr int kFastest = 8;
}  // namespace

ReplayPlayer::ReplayPlayer(replay::ReplayScript script, SoundOutput& sound, const CuePlayers& soundOwner,
                           FacePictureSets& pictures, QString title, QWidget* parent)
    : QWidget(parent, Qt::Window), sound_(sound, soundOwner), pictures_(pictures), title_(std::move(title)) {
    setObjectName(QStringLiteral("ReplayPlayer"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    run_ = std::make_unique<replay::ReplayRun>(std::move(script), sound_);
    setFixedSize(FaceScale(1.0, devicePixelRatioF()).windowSize());
    showState();
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, &ReplayPlayer::frame);
    realTime_.start();
    frames_.start(10);
}

ReplayPlayer::~ReplayPlayer() { silence(); }

void ReplayPlayer::silence() {
    // What the replay left sounding stops with it.
    for (int c = 0; c < kCueCount; ++c) run_->device().cues().Stop(static_cast<Cue>(c));
}

void ReplayPlayer::showState() {
    QString state = QStringLiteral("%1x").arg(speed_);
    // The state shown is chosen by the later line: ended over paused over the speed.
    if (paused_) state = QStringLiteral("paused");
    if (run_->finished()) state = QStringLiteral("ended");
    setWindowTitle(QStringLiteral("Replay: %1 (%2) - %3").arg(title_, state, QString(kApplicationTitle)));
}

void ReplayPlayer::advance(std::int64_t realMs) {
    if (paused_ || run_->finished()) return;
    // For example, 10 ms of real time at 4x moves the replay on 40 ms.
    virtualTime_ += realMs * speed_;
    run_->runTo(virtualTime_);
    // Repaints only when the device reports changed regions; taking them also clears them.
    if (!run_->device().takeChangedRects().empty()) update();
    if (run_->finished()) {
        frames_.stop();
        silence();
        showState();
    }
}

void ReplayPlayer::frame() {
    const std::int64_t now = realTime_.elapsed();
    // lastFrame_ moves on even while paused, so resuming does not play the paused time at once.
    advance(now - lastFrame_);
    lastFrame_ = now;
}

void ReplayPlayer::paintEvent(QPaintEvent*) {
    const FaceScale scale(1.0, devicePixelRatioF());
    try {
        renderer_.setScale(scale, pictures_.forScale(scale.pictureScale()));
    } catch (const PictureError&) {
        // Without the pictures for this scale, nothing is painted.
        return;
    }
    QPainter painter(this);
    // Scaled down by the pixel ratio so the renderer draws in device pixels; at a ratio of 2 it
    // scales by 0.5.
    painter.scale(1.0 / scale.pixelRatio(), 1.0 / scale.pixelRatio());
    renderer_.paint(painter, QRect(QPoint(0, 0), scale.pixelSize()), run_->device().face());
    if (paused_) paintPausedMark(painter);
}

void ReplayPlayer::paintPausedMark(QPainter& painter) const {
    // As on the program's face: a label on the case below the screen, between
    // the arrow buttons, the LCD left as the replay stands.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20, 220));
    painter.drawRoundedRect(pausedMarkArea(), 8, 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pausedMarkArea(), Qt::AlignCenter, QStringLiteral("PAUSED"));
}

void ReplayPlayer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        paused_ = !paused_;
        if (paused_) silence();
        // Only the mark's area is repainted; on resume it is redrawn without the mark.
        update(pausedMarkArea().toAlignedRect());
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: speed_ = std::min(kFastest, speed_ * 2); break;
    case Qt::Key_Minus:
    // Halving from 1 gives 0, which is raised back to 1.
    case Qt::Key_Underscore: speed_ = std::max(1, speed_ / 2); break;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(event); return;
    }
    showState();
}

void ReplayPlayer::closeEvent(QCloseEvent* event) {
    frames_.stop();
    silence();
    event->accept();
    emit stopped();
}

}  // namespace zelvora::desktop

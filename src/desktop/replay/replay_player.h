// A window that plays a replay in real time, with its sounds, on a device of
// its own: the program's device takes no part and hears nothing. Space
// pauses and resumes (PAUSED shows on the case meanwhile), + and - step the speed through 1x, 2x, 4x and 8x, Esc
// or closing the window stops.
#pragma once

#include <QElapsedTimer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "desktop/face/face_pictures.h"
#include "desktop/face/face_renderer.h"
#include "desktop/face/face_scale.h"
#include "desktop/replay/shared_sound.h"
#include "replay/replay_run.h"

class QPainter;

namespace zelvora::desktop {

class ReplayPlayer : public QWidget {
    Q_OBJECT
public:
    // `script` must have been verified; `title` names the game shown.
    ReplayPlayer(replay::ReplayScript script, SoundOutput& sound, const CuePlayers& soundOwner,
                 FacePictureSets& pictures, QString title, QWidget* parent = nullptr);
    ~ReplayPlayer() override;

    int speed() const { return speed_; }
    bool paused() const { return paused_; }
    const replay::ReplayRun& run() const { return *run_; }
    // Where PAUSED shows while the replay is paused, in the window's coordinates.
    static QRectF pausedMarkArea() { return {190, 330, 180, 40}; }
    // Moves the replay on by `realMs` of real time at the current speed.
    void advance(std::int64_t realMs);

signals:
    void stopped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void frame();
    void showState();
    void paintPausedMark(QPainter& painter) const;
    void silence();

    SharedSound sound_;
    std::unique_ptr<replay::ReplayRun> run_;
    FacePictureSets& pictures_;
    FaceRenderer renderer_;
    QString title_;
    QTimer frames_;
    QElapsedTimer realTime_;
    std::int64_t lastFrame_ = 0;
    std::int64_t virtualTime_ = 0;
    int speed_ = 1;
    bool paused_ = false;
};

}  // namespace zelvora::desktop

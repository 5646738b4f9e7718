// Game controllers through SDL's game-controller layer: controllers are
// found when plugged in and lost when pulled, their buttons come by place
// (South, East, D-pad ...) and the left stick works as the D-pad, with
// hysteresis so that one push is one press.
//
// SDL is asked for news only while one of the program's windows is active,
// and only when there may be some: each controller's input device is
// watched for readiness (SDL reads it, this program only looks), and a
// watch on the input devices' folder wakes it when a controller may have
// come. So an idle controller, or none, does not wake the program. A
// controller whose device cannot be watched is polled instead.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "desktop/sdl/sdl_module.h"

namespace zelvora::desktop {

class Gamepads final : public QObject, public GameControllers {
public:
    // Mappings beyond SDL's own come from the SDL_GAMECONTROLLERCONFIG
    // variable (SDL reads it) and from `mappingFile`, when it exists.
    explicit Gamepads(QString mappingFile, QObject* parent = nullptr);
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game-controller layer; false, with the reason on the
    // error output, when it cannot start (the program goes on without).
    bool start() override;
    bool started() const override { return started_; }
    int connectedCount() const override { return static_cast<int>(pads_.size()); }
    void setButtonListener(ButtonListener listener) override { buttonListener_ = std::move(listener); }

    // Asks SDL for news now (the test seam calls it after attaching a
    // virtual controller; the folder watch after a change).
    void pollNow() override;

    // How often SDL is asked for a controller that cannot be watched, and
    // the least time between two looks at a watched one (a stick that
    // trembles sends news all the time).
    static constexpr int kPollMs = 8;
    // The stick counts as pushed beyond this share of its travel, and as
    // back once within the smaller one.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 8000;

    // For the Controls window: the mapping file's problems, if any.
    QString mappingProblem() const override { return mappingProblem_; }

private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        // The controller's input device, watched for readiness; none: polled.
        int fd = -1;
        std::unique_ptr<QSocketNotifier> ready;
        bool polled = false;
        std::set<PadButton> down;  // as this program has told them
        int stickX = 0;            // -1, 0, 1: the stick's direction as a D-pad press
        int stickY = 0;
    };
    void readMappingFile();
    void handleEvents();
    void updatePolling();
    void setDown(Pad& pad, PadButton button, bool down);
    void moveStick(Pad& pad, bool horizontal, int value);
    void releaseAll(Pad& pad);
    void watchDevice(Pad& pad, bool isVirtual);
    void closePad(Pad& pad);
    void updateWatches();
    // After the program was inactive: what happened meanwhile is dropped,
    // and buttons held now count only once let go.
    void resynchronise();

    ButtonListener buttonListener_;
    QString mappingFile_;
    QString mappingProblem_;
    bool started_ = false;
    bool active_ = false;
    std::map<int, Pad> pads_;  // by SDL's instance id
    QTimer poll_;
    QFileSystemWatcher devices_;
    // Polls that follow a change of the devices' folder, while the system
    // makes the new device readable.
    QTimer settle_;
    int settlePollsLeft_ = 0;
    // Watches rest between two looks (kPollMs).
    QTimer rest_;
};

}  // namespace zelvora::desktop

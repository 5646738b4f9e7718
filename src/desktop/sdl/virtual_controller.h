// A game controller made by SDL itself, for the end-to-end tests and the
// benchmarks, which have no real one: ZELVORA_TEST_CONTROLLER=FIFO makes the
// program read lines from the named pipe and work the controller with them:
//
//   attach | detach            plug the controller in, pull it
//   down NAME | up NAME        a button by SDL's name (a, b, dpleft, back ...)
//   axis NAME VALUE            an axis (leftx, lefty ...), -32768 to 32767
//
// Without the variable nothing of this is made. A path that is not a named
// pipe is neither opened nor read (a stray variable naming /dev/zero or a
// file); a pipe is read a little at each wake-up, a line longer than a
// command is dropped, and a pipe that sends mostly what is no command is
// shut, so no writer can hold the program or make it grow.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace zelvora::desktop {

class GameControllers;

// Plugs in a controller made by SDL itself, with every button and axis of a
// game controller; SDL's joystick index, or -1 with SDL's error set.
int attachVirtualGameController();

class VirtualController : public QObject {
    Q_OBJECT
public:
    // Made only when the variable names a named pipe; null otherwise.
    static std::unique_ptr<VirtualController> fromEnvironment(GameControllers& gamepads);
    ~VirtualController() override;

private:
    VirtualController(GameControllers& gamepads, int fd);
    void readCommands();
    // Whether the line was a command.
    bool run(const QByteArray& line);
    void attach();
    void detach();

    GameControllers& gamepads_;
    int fd_;
    QSocketNotifier notifier_;
    QByteArray pending_;
    int unknownLines_ = 0;
    int index_ = -1;
    void* joystick_ = nullptr;  // SDL_Joystick
};

}  // namespace zelvora::desktop

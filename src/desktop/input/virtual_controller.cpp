/*
 * When ZELVORA_TEST_CONTROLLER names a pipe, reads text commands from it and plays them on an SDL
 * virtual game controller. After each command that is understood, Gamepads is asked to poll, so
 * the change is seen at once. The commands are "attach", "detach", "down NAME", "up NAME" and
 * "axis NAME VALUE", with SDL's own names for buttons and axes. The joystick exists only between
 * attach and detach, and the destructor detaches it before closing the pipe.
 */
#include "desktop/input/virtual_controller.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "desktop/app/trace.h"
#include "desktop/input/gamepads.h"

namespace zelvora::desktop {

std::unique_ptr<VirtualController> VirtualController::fromEnvironment(Gamepads& gamepads) {
    const QByteArray path = qgetenv("ZELVORA_TEST_CONTROLLER");
    if (path.isEmpty()) return nullptr;
    // Opened for writing too, so that the pipe stays open between writers.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "zelvora: cannot open the test controller's pipe %s\n", path.constData());
        return nullptr;
    }
    return std::unique_ptr<VirtualController>(new VirtualController(gamepads, fd));
}

VirtualController::VirtualController(Gamepads& gamepads, int fd)
    : gamepads_(gamepads), fd_(fd), notifier_(fd, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { readCommands(); });
}

VirtualController::~VirtualController() {
    detach();
    ::close(fd_);
}

void VirtualController::readCommands() {
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) pending_.append(buffer, got);
    qsizetype end = 0;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end).trimmed();
        pending_.remove(0, end + 1);
        // trimmed drops a trailing \r and outer spaces, and blank lines are skipped.
        if (!line.isEmpty()) run(line);
    }
}

void VirtualController::run(const QByteArray& line) {
    // The split is on single spaces, so "down  a" has three words, fails the size check and is
    // reported as unknown. A non-empty line always gives at least one word.
    const QList<QByteArray> words = line.split(' ');
    auto* joystick = static_cast<SDL_Joystick*>(joystick_);
    if (words[0] == "attach") {
        attach();
    } else if (words[0] == "detach") {
        detach();
    } else if ((words[0] == "down" || words[0] == "up") && words.size() == 2 && joystick != nullptr) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(words[1].constData());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) return;
        trace::record("pad-command", button, words[0] == "down");
        SDL_JoystickSetVirtualButton(joystick, button, words[0] == "down" ? 1 : 0);
    } else if (words[0] == "axis" && words.size() == 3 && joystick != nullptr) {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(words[1].constData());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) return;
        // A VALUE that is not a number reads as 0.
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(words[2].toInt()));
    } else {
        std::fprintf(stderr, "zelvora: the test controller does not know \"%s\"\n", line.constData());
        return;
    }
    // Reached after attach, detach and each valid command; a bad button or axis name returns early
    // and skips the poll.
    gamepads_.pollNow();
}

int attachVirtualGameController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // A game-controller type with SDL's full counts of axes and buttons, so SDL's button and axis
    // numbers can be used directly as the virtual joystick's.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Zelvora test controller";
    return SDL_JoystickAttachVirtualEx(&desc);
}

void VirtualController::attach() {
    // A second attach does nothing, and so does any attach before Gamepads has started.
    if (joystick_ != nullptr || !gamepads_.started()) return;
    index_ = attachVirtualGameController();
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
}

void VirtualController::detach() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    joystick_ = nullptr;
    // The joystick is closed before the virtual device it was opened on is detached.
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
}

}  // namespace zelvora::desktop

/*
 * Reads text commands from a named pipe and uses them to plug in, pull out and work a virtual game
 * controller made through SDL. fromEnvironment opens the pipe only after checking that it is a
 * FIFO, both before and after opening, and the constructor ties a socket notifier on the pipe to
 * readCommands. readCommands splits what has arrived into lines and hands each one to run. run
 * drives attach, detach and SDL's virtual button and axis calls, then has the gamepads poll at
 * once. The joystick exists only between attach and detach, and the destructor detaches it before
 * closing the pipe.
 */
#include "desktop/sdl/virtual_controller.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "desktop/runtime/trace.h"
#include "desktop/sdl/sdl_module.h"

namespace zelvora::desktop {
namespace {

// A command is a few words; a longer line is no command.
constexpr qsizetype kLongestLine = 128;
// Read at each wake-up, so that a writer that never stops shares the
// interface thread with everything else.
constexpr std::size_t kReadAtOnce = 512;
// A pipe that keeps sending what is no command is not a test's: it is shut.
constexpr int kMostUnknownLines = 16;

// Checks the descriptor that was actually opened, since the path may name something else by the
// time open runs.
bool isPipe(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

std::unique_ptr<VirtualController> VirtualController::fromEnvironment(GameControllers& gamepads) {
    const QByteArray path = qgetenv("ZELVORA_TEST_CONTROLLER");
    if (path.isEmpty()) return nullptr;
    // Only a named pipe: anything else (a device, a file) is not opened for
    // writing, and not read. Looked at before opening, and again after.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
        std::fprintf(stderr, "zelvora: ZELVORA_TEST_CONTROLLER is ignored: %s is not a named pipe\n", path.constData());
        return nullptr;
    }
    // Opened for writing too, so that the pipe stays open between writers.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 || !isPipe(fd)) {
        std::fprintf(stderr, "zelvora: cannot open the test controller's pipe %s: %s\n", path.constData(),
                     fd < 0 ? std::strerror(errno) : "it is not a named pipe");
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<VirtualController>(new VirtualController(gamepads, fd));
}

VirtualController::VirtualController(GameControllers& gamepads, int fd)
    : gamepads_(gamepads), fd_(fd), notifier_(fd, QSocketNotifier::Read) {
    // The notifier fires whenever the pipe has bytes to read, and each firing reads at most one
    // buffer.
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { readCommands(); });
}

VirtualController::~VirtualController() {
    // The virtual joystick is closed and detached while SDL still holds it, before the pipe goes.
    detach();
    ::close(fd_);
}

void VirtualController::readCommands() {
    char buffer[kReadAtOnce];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    // A read with nothing waiting gives -1, and one that fails gives 0 or -1; either way nothing
    // is added.
    if (got <= 0) return;
    pending_.append(buffer, got);
    qsizetype end = 0;
    // Each complete line is taken out with its newline. Blank lines are skipped and not counted,
    // while a line run refuses adds to the count of unknown lines.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end).trimmed();
        pending_.remove(0, end + 1);
        if (!line.isEmpty() && !run(line)) ++unknownLines_;
    }
    // What is left is an unfinished line. For example, 512 bytes with no newline leave 512
    // pending, which is over 128, so they are dropped and counted as one unknown line.
    if (pending_.size() > kLongestLine) {
        pending_.clear();
        ++unknownLines_;
    }
    // The count is never reset, so 16 bad lines over the pipe's whole life shut it, however many
    // good ones came between them.
    if (unknownLines_ >= kMostUnknownLines) {
        std::fprintf(stderr, "zelvora: the test controller's pipe sends no commands; it is no longer read\n");
        notifier_.setEnabled(false);
    }
}

bool VirtualController::run(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    auto* joystick = static_cast<SDL_Joystick*>(joystick_);
    if (words[0] == "attach") {
        attach();
    } else if (words[0] == "detach") {
        detach();
    } else if ((words[0] == "down" || words[0] == "up") && words.size() == 2 && joystick != nullptr) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(words[1].constData());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
        trace::record("pad-command", button, words[0] == "down");
        SDL_JoystickSetVirtualButton(joystick, button, words[0] == "down" ? 1 : 0);
    } else if (words[0] == "axis" && words.size() == 3 && joystick != nullptr) {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(words[1].constData());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
        // The value is parsed with toInt, so text that is not a number gives 0.
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(words[2].toInt()));
    } else {
        std::fprintf(stderr, "zelvora: the test controller does not know \"%s\"\n", line.constData());
        return false;
    }
    // This runs for every command that was understood, attach and detach included.
    gamepads_.pollNow();
    return true;
}

int attachVirtualGameController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Using SDL's maximum counts gives the device every index that SDL_GameControllerButton and
    // SDL_GameControllerAxis can name, so any name the parser accepts has a slot.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Zelvora test controller";
    return SDL_JoystickAttachVirtualEx(&desc);
}

void VirtualController::attach() {
    // Attach does nothing when a controller is already plugged in or before the gamepads have
    // started. If attaching fails, index_ holds -1 and joystick_ stays null.
    if (joystick_ != nullptr || !gamepads_.started()) return;
    index_ = attachVirtualGameController();
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
}

void VirtualController::detach() {
    // Detach does nothing when no controller is plugged in. Otherwise it closes SDL's handle
    // before removing the virtual device it refers to.
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
}

}  // namespace zelvora::desktop

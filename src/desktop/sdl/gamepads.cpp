/*
 * Runs SDL's game-controller layer inside the Qt event loop. start() initialises SDL, loads extra
 * mappings, begins watching the input-device folder and takes the controllers already present.
 * handleEvents() drains SDL's queue: it opens and closes pads and turns button and left-stick
 * events into presses and releases for the listener. Each pad's device file is watched by a socket
 * notifier, or polled by poll_ when it cannot be; a notifier is disabled when it fires and
 * re-enabled by rest_ after kPollMs. updatePolling() and updateWatches() work out which of these
 * run from started_, active_ and the pads' polled flags.
 */
#include "desktop/sdl/gamepads.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zelvora::desktop {

namespace {

// Mapping files larger than this are refused unread, since the whole file is read into memory at
// once.
constexpr qint64 kLargestMappingFile = 1024 * 1024;

SDL_GameController* controllerOf(void* controller) { return static_cast<SDL_GameController*>(controller); }

// The folder where the system makes input devices appear; /dev when it has
// none yet (it appears with the first device).
QString inputDeviceFolder() {
    return QDir(QStringLiteral("/dev/input")).exists() ? QStringLiteral("/dev/input") : QStringLiteral("/dev");
}

}  // namespace

// Only wires the timers and watch here; SDL is not touched until start().
Gamepads::Gamepads(QString mappingFile, QObject* parent) : QObject(parent), mappingFile_(std::move(mappingFile)) {
    poll_.setInterval(kPollMs);
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, [this] { handleEvents(); });
    rest_.setSingleShot(true);
    rest_.setInterval(kPollMs);
    connect(&rest_, &QTimer::timeout, this, [this] { updateWatches(); });
    settle_.setSingleShot(true);
    // After a folder change this polls up to five times, at 50, 100, 200, 400 and 800 ms apart,
    // and stops early once any pad is known.
    connect(&settle_, &QTimer::timeout, this, [this] {
        pollNow();
        if (--settlePollsLeft_ > 0 && pads_.empty()) settle_.start(settle_.interval() * 2);
    });
    connect(&devices_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Watching /dev until /dev/input exists; then /dev/input alone.
        if (devices_.directories() != QStringList{inputDeviceFolder()}) {
            // Moves the watch to /dev/input once it exists, or back to /dev if it is gone.
            devices_.removePaths(devices_.directories());
            devices_.addPath(inputDeviceFolder());
        }
        settlePollsLeft_ = 5;
        settle_.start(50);
    });
}

Gamepads::~Gamepads() {
    // Without a successful start() SDL was never initialised, so there is nothing to close.
    if (!started_) return;
    for (auto& [id, pad] : pads_) closePad(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::start() {
    if (started_) return true;
    // The program has its own ways to end and to tell focus; SDL's signal
    // handlers would take Ctrl+C from it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Makes SDL deliver controller events whatever it makes of focus; this class filters them by
    // active_ itself.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "zelvora: game controllers cannot be used: %s\n", SDL_GetError());
        return false;
    }
    started_ = true;
    // Mappings are added before the first poll, so controllers already plugged in open with them.
    readMappingFile();
    devices_.addPath(inputDeviceFolder());
    auto* app = qGuiApp;
    if (app != nullptr) {
        active_ = app->applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            const bool active = state == Qt::ApplicationActive;
            if (active == active_) return;
            active_ = active;
            if (active) {
                resynchronise();
                // Controllers that came meanwhile are taken now.
                handleEvents();
            } else
                for (auto& [id, pad] : pads_) releaseAll(pad);
            updatePolling();
        });
    }
    // Takes the controllers already present at start.
    pollNow();
    return true;
}

void Gamepads::readMappingFile() {
    const QByteArray name = QFile::encodeName(mappingFile_);
    // Non-blocking, so that a named pipe at that path cannot stall the start.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is normal and silent; any other failure to open it is reported.
        if (errno != ENOENT) mappingProblem_ = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        struct stat info {};
        QByteArray text;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            mappingProblem_ = QStringLiteral("it is not a regular file");
        } else if (info.st_size > kLargestMappingFile) {
            mappingProblem_ = QStringLiteral("it is larger than %1 bytes").arg(kLargestMappingFile);
        } else {
            // Reads up to the size fstat gave, retrying on EINTR and stopping at end of file or on
            // error; if the file shrank, what was read is kept.
            text.resize(static_cast<qsizetype>(info.st_size));
            qsizetype got = 0;
            while (got < text.size()) {
                const ssize_t n = ::read(fd, text.data() + got, static_cast<std::size_t>(text.size() - got));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += n;
            }
            text.truncate(got);
        }
        ::close(fd);
        if (mappingProblem_.isEmpty() && !text.isEmpty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(text.constData(), static_cast<int>(text.size()));
            // The 1 makes SDL free the stream; a negative result means no mapping could be taken.
            if (SDL_GameControllerAddMappingsFromRW(rw, 1) < 0) mappingProblem_ = QString::fromUtf8(SDL_GetError());
        }
    }
    if (!mappingProblem_.isEmpty())
        std::fprintf(stderr, "zelvora: the controller mappings in %s are not used: %s\n", name.constData(),
                     mappingProblem_.toLocal8Bit().constData());
}

void Gamepads::pollNow() {
    if (started_) handleEvents();
}

void Gamepads::handleEvents() {
    SDL_Event event;
    // Drains every queued event, so one wake-up handles everything SDL has gathered.
    while (SDL_PollEvent(&event) == 1) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (controller == nullptr) break;
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (pads_.count(id) > 0) {
                SDL_GameControllerClose(controller);  // the same one, told twice
                break;
            }
            Pad& pad = pads_[id];
            pad.controller = controller;
            watchDevice(pad, SDL_JoystickIsVirtual(event.cdevice.which) == SDL_TRUE);
            std::fprintf(stderr, "zelvora: game controller connected: %s\n", SDL_GameControllerName(controller));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // In a removal, which is the instance id (the key of pads_), whereas in an added event
            // it is a device index.
            const auto found = pads_.find(event.cdevice.which);
            if (found == pads_.end()) break;
            // Buttons still held are reported released before the pad goes.
            releaseAll(found->second);
            closePad(found->second);
            pads_.erase(found);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto found = pads_.find(event.cbutton.which);
            // Dropped while inactive, and so are buttons numbered beyond what PadButton covers.
            if (found == pads_.end() || !active_ || event.cbutton.button >= controls::kPadButtonCount) break;
            setDown(found->second, static_cast<PadButton>(event.cbutton.button),
                    event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto found = pads_.find(event.caxis.which);
            if (found == pads_.end() || !active_) break;
            // Only the left stick counts; other axes are dropped.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) moveStick(found->second, true, event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) moveStick(found->second, false, event.caxis.value);
            break;
        }
        default: break;
        }
    }
    // Events may have added, removed or switched pads to polling, so the poll timer and the
    // watches are worked out again.
    updatePolling();
}

void Gamepads::updatePolling() {
    bool anyPolled = false;
    for (const auto& [id, pad] : pads_) anyPolled = anyPolled || pad.polled;
    const bool wanted = started_ && active_ && anyPolled;
    if (wanted && !poll_.isActive()) poll_.start();
    if (!wanted) poll_.stop();
    updateWatches();
}

void Gamepads::watchDevice(Pad& pad, bool isVirtual) {
    // A virtual controller changes only when its maker says, and asks then.
    if (isVirtual) return;
    const char* path = SDL_JoystickPath(SDL_GameControllerGetJoystick(controllerOf(pad.controller)));
    if (path != nullptr) pad.fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // No device path, or one that cannot be opened, falls back to polling.
    if (pad.fd < 0) {
        pad.polled = true;
        return;
    }
    pad.ready = std::make_unique<QSocketNotifier>(pad.fd, QSocketNotifier::Read);
    // Captures the fd rather than the pad, and finds the pad again by fd, because handleEvents()
    // below may erase it.
    connect(pad.ready.get(), &QSocketNotifier::activated, this, [this, fd = pad.fd] {
        // Our own copy of the device's news is only a sign: SDL reads its own.
        char buffer[1024];
        ssize_t got = 0;
        bool gone = false;
        // Drains the device until it would block, so the same news does not fire the notifier
        // again.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        }
        // ENODEV means the device was pulled; the pad is polled until SDL reports its removal.
        if (got < 0 && errno == ENODEV) gone = true;
        for (auto& entry : pads_)
            if (entry.second.fd == fd) {
                // Disabled until rest_ fires and updateWatches() enables it again, so a trembling
                // stick wakes the program at most once per kPollMs.
                entry.second.ready->setEnabled(false);
                if (gone) entry.second.polled = true;
            }
        handleEvents();
        rest_.start();
    });
}

void Gamepads::updateWatches() {
    // Nothing is re-enabled while resting; rest_'s timeout calls this again.
    if (rest_.isActive()) return;
    for (auto& [id, pad] : pads_)
        if (pad.ready) pad.ready->setEnabled(active_ && !pad.polled);
}

void Gamepads::closePad(Pad& pad) {
    // It may be the watch whose news is being handled.
    if (pad.ready) pad.ready.release()->deleteLater();
    if (pad.fd >= 0) ::close(pad.fd);
    pad.fd = -1;
    SDL_GameControllerClose(controllerOf(pad.controller));
}

void Gamepads::setDown(Pad& pad, PadButton button, bool down) {
    // A state equal to the known one is swallowed, so the listener sees each press and each
    // release once.
    if (down == (pad.down.count(button) > 0)) return;
    if (down)
        pad.down.insert(button);
    else
        pad.down.erase(button);
    if (buttonListener_) buttonListener_(button, down);
}

void Gamepads::moveStick(Pad& pad, bool horizontal, int value) {
    int& direction = horizontal ? pad.stickX : pad.stickY;
    int next = direction;
    // Between 8000 and 16000 of either sign the direction stays as it was: 17000 presses right, a
    // fall to 12000 keeps it held, and only a value under 8000 lets go.
    if (value <= -kStickPress)
        next = -1;
    else if (value >= kStickPress)
        next = 1;
    else if (value > -kStickRelease && value < kStickRelease)
        next = 0;
    if (next == direction) return;
    const PadButton negative = horizontal ? PadButton::DpadLeft : PadButton::DpadUp;
    const PadButton positive = horizontal ? PadButton::DpadRight : PadButton::DpadDown;
    // A swing straight from one side to the other releases the old direction before pressing the
    // new one.
    if (direction != 0) setDown(pad, direction < 0 ? negative : positive, false);
    direction = next;
    if (direction != 0) setDown(pad, direction < 0 ? negative : positive, true);
}

void Gamepads::releaseAll(Pad& pad) {
    // Iterates over a copy, because setDown() erases from pad.down.
    const std::set<PadButton> held = pad.down;
    for (const PadButton button : held) setDown(pad, button, false);
    pad.stickX = pad.stickY = 0;
}

void Gamepads::resynchronise() {
    SDL_PumpEvents();
    // Drops queued input from axis motion through button up in SDL's event-type order; device
    // added and removed events fall outside that range and are kept.
    SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP);
    for (auto& [id, pad] : pads_) {
        // Held now: taken as down without a press, so only a new press counts.
        for (int b = 0; b < controls::kPadButtonCount; ++b)
            if (SDL_GameControllerGetButton(controllerOf(pad.controller), static_cast<SDL_GameControllerButton>(b)))
                pad.down.insert(static_cast<PadButton>(b));
    }
}

}  // namespace zelvora::desktop

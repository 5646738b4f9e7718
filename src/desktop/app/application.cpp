/*
 * Builds the desktop program around the device core and connects its windows, sound, settings,
 * replays and game controllers. The constructor creates the parts in the order they depend on one
 * another: splash, sound, device, driver, replay keeper and recorder, face, menu and controls. It
 * then connects their signals, and every device call goes through driver.deliver. start delivers
 * the device's start and holds back other work until the splash is first painted; splashShown then
 * reads the face's pictures ahead, starts sound and schedules the controllers. Controls and window
 * choices live in the view settings file, which is read again before every write.
 */
#include "desktop/app/application.h"

#include "desktop/runtime/message_boxes.h"

#include "desktop/app/command_line.h"
#include "desktop/runtime/trace.h"
#include "desktop/shell/shell_open.h"
#include "desktop/runtime/window_place.h"
#include "replay/replay_check.h"
#include "replay/replay_file.h"
#include "desktop/store/view_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAction>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <utility>
#include <future>
#include <iostream>

namespace zelvora::desktop {
namespace {

// Runs `then` once, just after `widget` is first painted, or after `latest`
// if it never is.
void afterFirstPaint(QWidget& widget, std::chrono::milliseconds latest, std::function<void()> then) {
    // A one-shot helper owned by the widget as its child; it runs `then` at most once, on
    // whichever comes first, the first paint or the deadline.
    class Watch final : public QObject {
    public:
        explicit Watch(std::function<void()> then) : then_(std::move(then)) {}
        void run() {
            if (!then_) return;
            // std::exchange empties then_ before the call, so a later paint or the deadline finds
            // nothing left to run and returns.
            std::exchange(then_, {})();
            // Deleted later rather than at once, because run is called from a slot whose context
            // is this object.
            deleteLater();
        }
        bool eventFilter(QObject*, QEvent* event) override {
            // Once the painting is over and on its way to the screen.
            if (event->type() == QEvent::Paint && then_) QTimer::singleShot(0, this, [this] { run(); });
            // Returning false lets the paint event still reach the widget.
            return false;
        }

    private:
        std::function<void()> then_;
    };
    auto* watch = new Watch(std::move(then));
    // As a child of the widget it is destroyed with the widget even if it never runs.
    watch->setParent(&widget);
    widget.installEventFilter(watch);
    // The deadline uses watch as its context, so it is dropped once watch has been deleted.
    QTimer::singleShot(latest, watch, [watch] { watch->run(); });
}

// A path as messages show it: in double quotes, with no doubled slashes.
std::string quoted(const QString& path) { return '"' + QDir::cleanPath(path).toStdString() + '"'; }

}  // namespace

Application::Application(const DataLocation& data, std::optional<int> zoomPercent)
    : shellFolder_(data.assets() + "/shell"), pictures_(data.assets() + "/face"),
      modules_(sdlModuleCandidates(programFolder())) {
    desktop_.setDocumentFolder(data.folder);
    // Store problems go to storeNotice_; a repairable one carries an action that calls
    // store_.repair.
    store_.setProblemListener([this](const std::string& problem, bool repairable) {
        StoreNotice::Repair repair;
        if (repairable) repair = [this] { store_.repair(); };
        storeNotice_.report(problem, std::move(repair));
    });
    // When the store works again, the notice is told that the trouble has ended.
    store_.setRecoveryListener([this] { storeNotice_.troubleEnded(); });
    QString viewProblem;
    // The kept zoom is used only when no percent was given; any read problem leaves its text in
    // viewProblem.
    const int keptZoom = zoomSettings_.load(&viewProblem);
    // The asked flag makes fittingZoom report a reduction only for a zoom that was given
    // explicitly.
    const int zoom = fittingZoom(zoomPercent.value_or(keptZoom), zoomPercent.has_value());
    // Told with the controls' problems, once the splash is up: the file holds both.
    if (!viewProblem.isEmpty())
        viewFileProblem_ = QString::fromStdString(
            "The view settings file " + quoted(zoomSettings_.path()) + " cannot be read (" + viewProblem.toStdString() +
            "): the zoom starts at " + std::to_string(zoom) +
            " % and is not kept, nor are the controls and the window's choices, which start at their defaults.");
    // Made before the sound and the device, so the splash exists before the device can be started.
    splash_ = std::make_unique<SplashWindow>(shellFolder_);
    trace::record("splash-made");

    sound_ = std::make_unique<ProgramSound>(data.soundFolders(), modules_);
    // An unusable sound system is told on stderr and also in an error box.
    sound_->setUnavailableListener([this](const std::string& text) {
        std::cerr << "zelvora: " << text << std::endl;
        desktop_.errorBox(text);
    });
    // A lost sound is only a warning: stderr plus the sound notice.
    sound_->setLossListener([this](const std::string& notice) {
        std::cerr << "zelvora: warning: " << notice << std::endl;
        soundNotice_.report(notice);
    });
    // The device reaches the platform only through Ports; random numbers pass through
    // observedRandom_ so that each draw can be recorded.
    device_ = std::make_unique<Device>(Ports{*sound_, store_, clock_, observedRandom_, desktop_});
    // After each delivery the driver passes the changed rectangles; the face repaints them and the
    // recorder is told that the device has settled.
    driver_ = std::make_unique<DeviceDriver>(*device_, [this](const std::vector<Rect>& rects) {
        if (face_) face_->repaintRects(rects);
        if (recorder_) recorder_->settled();
    });
    // The keeper asks the device whether a game is in play.
    keeper_ =
        std::make_unique<ReplayKeeper>(replay::replayFolder(), [this] { return device_ && device_->state().InGame; });
    recorder_ = std::make_unique<replay::ReplayRecorder>(
        *device_,
        replay::ReplayRecorder::Context{
            programVersion().toStdString(),
            [] { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); },
            [this] { return clock_.now(); }},
        [this](replay::Replay replay) { keeper_->keep(std::move(replay)); });
    // The recorder sees every player input the device receives, as well as every random draw (see
    // the next line).
    device_->setInputObserver(recorder_.get());
    observedRandom_.setListener([this](int range, int value) { recorder_->drawn(range, value); });
    face_ = std::make_unique<FaceWindow>(*device_, *driver_, pictures_, zoom);
    // A zoom that cannot be saved stays in effect for this run; the failure goes to stderr and to
    // viewNotice_.
    QObject::connect(face_.get(), &FaceWindow::zoomChanged, [this](int percent) {
        QString error;
        if (zoomSettings_.save(percent, &error)) return;
        const std::string told = "the zoom of " + std::to_string(percent) + " % cannot be kept in " +
                                 quoted(zoomSettings_.path()) + " (" + error.toStdString() +
                                 "); it holds until the program ends";
        std::cerr << "zelvora: warning: " << told << std::endl;
        viewNotice_.report(told);
    });
    // A screen position is turned into device units by dividing by the zoom and rounding: at zoom
    // 2, x 301 gives 150.5, which lround makes 151.
    desktop_.setPlaceListener([this](QPoint place) {
        const double z = face_->zoom();
        device_->mainWindowMoved(static_cast<int>(std::lround(place.x() / z)),
                                 static_cast<int>(std::lround(place.y() / z)));
    });
    menu_ = std::make_unique<PopupMenu>();
    connectWindowItems();
    desktop_.attach(
        face_.get(), splash_.get(), [this]() -> AboutWindow& { return aboutWindow(); }, menu_.get());

    // The lambdas below capture these by reference; each turns a window signal into a device call
    // made through driver.deliver.
    DeviceDriver& driver = *driver_;
    Device& device = *device_;
    QObject::connect(splash_.get(), &SplashWindow::playClicked,
                     [&] { driver.deliver([&] { device.Puls_PlayClick(); }); });
    QObject::connect(splash_.get(), &SplashWindow::linkClicked,
                     [&](Link link) { driver.deliver([&] { device.linkClick(link); }); });
    // Before PLAY nothing has started: closing the splash ends the program.
    QObject::connect(splash_.get(), &SplashWindow::closedBeforePlay, [] { QCoreApplication::quit(); });
    QObject::connect(menu_.get(), &PopupMenu::itemChosen,
                     [&](MenuItem item) { driver.deliver([&] { device.chooseMenuItem(item); }); });
    // The replays item bypasses the device and opens the replays window directly.
    QObject::connect(menu_.get(), &PopupMenu::replaysChosen, [this] { openReplaysWindow(); });

    PlayerControls::Hooks hooks;
    hooks.setMuted = [this](bool muted) { sound_->setMuted(muted); };
    // The menu pops up with its top edge centred on the face's centre, shifted left by half its
    // width.
    hooks.openMenu = [this] { menu_->popup(face_->centreOnScreen() - QPoint(menu_->sizeHint().width() / 2, 0)); };
    hooks.menuOpen = [this] { return menu_->isVisible(); };
    hooks.menuKey = [this](int key) {
        // A menu key is sent synchronously to the menu as a key press with no modifiers.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(menu_.get(), &press);
    };
    controls_ = std::make_unique<PlayerControls>(device, driver, std::move(hooks));
    loadControls();
    face_->setControls(controls_.get());
    // Losing focus pauses only when that option is on and the main window is shown; regaining
    // focus does not unpause.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, face_.get(),
                     [this](Qt::ApplicationState state) {
                         if (pauseOnFocusLoss_ && state != Qt::ApplicationActive && device_->windowShown(Window::Form1))
                             controls_->setPaused(true);
                     });
    QObject::connect(controls_.get(), &PlayerControls::pausedChanged, face_.get(), &FaceWindow::setPausedLook);
    // The muted look is set once from the loaded state before the signal below is connected.
    face_->setMutedLook(controls_->muted());
    setBoxAnchor(face_.get());
    QObject::connect(controls_.get(), &PlayerControls::mutedChanged, face_.get(), &FaceWindow::setMutedLook);
    QObject::connect(controls_.get(), &PlayerControls::pausedChanged,
                     [](bool paused) { trace::record("paused", paused ? 1 : 0); });
    // A change of mute is written to the settings file at once.
    QObject::connect(controls_.get(), &PlayerControls::mutedChanged, [this] { keepControls(); });
    QObject::connect(face_.get(), &FaceWindow::menuWanted, menu_.get(), &PopupMenu::openAtPointer);
    // With the controls as context: the menu outlives them as the program ends.
    PlayerControls* controls = controls_.get();
    QObject::connect(menu_.get(), &QMenu::aboutToShow, controls, [controls] { controls->menuShown(true); });
    QObject::connect(menu_.get(), &QMenu::aboutToHide, controls, [controls] { controls->menuShown(false); });
    // The controls window is centred on the face only when it is not already showing, so a window
    // the user has moved stays where it is.
    QObject::connect(menu_.get(), &PopupMenu::controlsChosen, [this] {
        ControlsWindow& window = controlsWindow();
        if (!window.isVisible()) centreOnFace(window, *face_);
        window.show();
        window.raise();
        window.activateWindow();
    });
}

void Application::startControllers(SdlModule* module) {
    // No module means SDL could not be loaded; this is told on stderr only, and there are no
    // controllers.
    if (module == nullptr) {
        std::cerr << "zelvora: game controllers cannot be used: " << modules_.problem() << std::endl;
        return;
    }
    const QString settingsFolder = QFileInfo(store::ViewSettings::defaultPath()).absolutePath();
    // The controller mapping database sits next to the view settings file.
    gamepads_ = module->makeControllers(settingsFolder + QStringLiteral("/zelvora-gamecontrollerdb.txt"));
    gamepads_->setButtonListener([this](PadButton button, bool down) { padButton(button, down); });
    // The test controller from the environment is set up only when the controllers started.
    if (gamepads_->start()) virtualController_ = module->testControllerFromEnvironment(*gamepads_);
}

void Application::padButton(PadButton button, bool down) {
    // The controls window gets a button first, while it is capturing a binding for example.
    if (controlsWindow_ && controlsWindow_->padButton(button, down)) return;
    // A replay on the screen takes no player input, from a controller either.
    if (down && player_ && player_->isVisible()) return;
    // Releases always reach the controls, even during a replay, so a press made before the replay
    // opened still gets its release.
    if (!down) {
        controls_->padUp(button);
        return;
    }
    // Timed from here to the end of the repaint, as keys are.
    trace::record("pad", static_cast<int>(button));
    face_->traceInput("pad-painted", [&] { controls_->padDown(button); });
}

ControlsWindow& Application::controlsWindow() {
    // Created on first use from the current settings; each change it reports is applied and saved
    // at once.
    if (!controlsWindow_) {
        controlsWindow_ = std::make_unique<ControlsWindow>();
        controlsWindow_->setBindings(controls_->bindings());
        controlsWindow_->setPauseOnFocusLoss(pauseOnFocusLoss_);
        controlsWindow_->setPauseWhileMenuOpen(controls_->pauseWhileMenuOpen());
        QObject::connect(controlsWindow_.get(), &ControlsWindow::pauseWhileMenuOpenChanged, [this](bool pause) {
            controls_->setPauseWhileMenuOpen(pause);
            keepControls();
        });
        QObject::connect(controlsWindow_.get(), &ControlsWindow::pauseOnFocusLossChanged, [this](bool pause) {
            pauseOnFocusLoss_ = pause;
            keepControls();
        });
        QObject::connect(controlsWindow_.get(), &ControlsWindow::bindingsChanged,
                         [this](const ControlBindings& bindings) {
                             controls_->setBindings(bindings);
                             keepControls();
                         });
    }
    return *controlsWindow_;
}

namespace {
const QString kMutedKey = QStringLiteral("control.muted");
const QString kPauseOnFocusLossKey = QStringLiteral("control.pause-on-focus-loss");
const QString kPauseWhileMenuOpenKey = QStringLiteral("control.pause-while-menu-open");

// "1" or "0"; anything else is damage, named in `damaged`.
bool readFlag(const store::ViewSettings& settings, const QString& key, QStringList& damaged) {
    const auto text = settings.value(key);
    // A value other than "0" or "1" is listed as damaged and reads as off; a missing value is not
    // damage and also reads as off.
    if (text && *text != QLatin1String("0") && *text != QLatin1String("1")) damaged << key;
    return text == QStringLiteral("1");
}
}  // namespace

void Application::loadControls() {
    store::ViewSettings settings;
    settings.load();
    ControlBindings bindings;
    // Damaged entries are collected in damagedControls_; start reports them once and writes the
    // defaults back.
    bindings.load(settings, &damagedControls_);
    controls_->setBindings(bindings);
    controls_->setMuted(readFlag(settings, kMutedKey, damagedControls_.defaulted));
    pauseOnFocusLoss_ = readFlag(settings, kPauseOnFocusLossKey, damagedControls_.defaulted);
    controls_->setPauseWhileMenuOpen(readFlag(settings, kPauseWhileMenuOpenKey, damagedControls_.defaulted));
}

void Application::keepControls() {
    // The file is read again first: other parts of the program keep their keys in it too.
    store::ViewSettings settings;
    settings.load();
    // The bindings are written over the freshly loaded values; keys this program does not own are
    // left as they are.
    controls_->bindings().store(settings);
    settings.setValue(kMutedKey, controls_->muted() ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setValue(kPauseOnFocusLossKey, pauseOnFocusLoss_ ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setValue(kPauseWhileMenuOpenKey,
                      controls_->pauseWhileMenuOpen() ? QStringLiteral("1") : QStringLiteral("0"));
    QString error;
    // A failed save is told on stderr only; the controls stay in effect for this run.
    if (!settings.save(&error))
        std::cerr << "zelvora: cannot keep the controls in " << settings.path().toStdString() << ": "
                  << error.toStdString() << std::endl;
}

void Application::finishBeforeExit() {
    // Polled first so pending device work finishes before the recorder closes.
    driver_->poll();
    // Closed before the keeper finishes, since the recorder hands its replays to the keeper.
    recorder_->close();
    keeper_->finish();
    store_.finishBeforeExit();
}

ReplaysWindow& Application::replaysWindow() {
    if (!replaysWindow_) {
        replaysWindow_ = std::make_unique<ReplaysWindow>(keeper_->catalogue());
        QObject::connect(replaysWindow_.get(), &ReplaysWindow::playRequested, [this](const QString& path) {
            // Marks the replay as being checked; the callback ends that state and shows any
            // refusal, and an empty refusal means the replay played.
            replaysWindow_->setPlayChecking(QFileInfo(path).completeBaseName());
            playReplay(path, [this](const QString& refusal) {
                replaysWindow_->playCheckingEnded();
                if (!refusal.isEmpty()) QMessageBox::warning(replaysWindow_.get(), kApplicationTitle, refusal);
            });
        });
        QObject::connect(replaysWindow_.get(), &ReplaysWindow::showFolderRequested, [this](const QString& folder) {
            // Before the first game is kept, the folder is made to be shown.
            std::error_code ignored;
            // A failure to create the folder is ignored here; the open that follows reports it.
            std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), ignored);
            const QFileInfo shown(folder);
            // A failure is told in a box, as the read-me's is.
            shellOpen("./" + shown.fileName().toStdString(), shown.absolutePath(), [this](const QString& message) {
                showNonModalWarning(message, replaysWindow_.get())->setObjectName(QStringLiteral("OpenFailureBox"));
            });
        });
        // A game kept while the list is open is listed.
        keeper_->setKeptListener([this] {
            if (replaysWindow_ && replaysWindow_->isVisible()) replaysWindow_->refresh();
        });
    }
    return *replaysWindow_;
}

void Application::openReplaysWindow() {
    ReplaysWindow& window = replaysWindow();
    // The list is refreshed on every opening; the window is centred only when it was hidden.
    window.refresh();
    if (!window.isVisible()) {
        centreOnFace(window, *face_);
        window.show();
    }
    window.raise();
    window.activateWindow();
}

void Application::playReplay(const QString& path, PlayRefused refused) {
    // One worker is reused; dropAll discards any pending answer, so only the latest request can
    // open a player.
    if (!replayLoading_) replayLoading_ = std::make_unique<BackgroundWork>();
    replayLoading_->dropAll();
    const QString name = QFileInfo(path).completeBaseName();
    // Replaces any earlier checking window.
    checking_ = std::make_unique<ReplayCheckingWindow>(name);
    QObject::connect(checking_.get(), &ReplayCheckingWindow::cancelled, [this, refused] {
        replayLoading_->dropAll();
        // The window is the sender of this signal, so it is released from its owner and deleted
        // later.
        checking_.release()->deleteLater();
        refused(QStringLiteral("The replay was not played: its check was stopped."));
    });
    centreOnFace(*checking_, *face_);
    checking_->show();
    // The loading runs as posted work; its answer does the window work. The result is held in a
    // shared_ptr so the copied answer can still move the script out.
    replayLoading_->post([this, path, name, refused]() -> BackgroundWork::Answer {
        auto loaded = std::make_shared<LoadedReplay>(loadReplay(path));
        return [this, loaded, name, refused] {
            checking_.reset();
            // A missing script means the load was refused, with its reason.
            if (!loaded->script) {
                refused(loaded->refusal);
                return;
            }
            // The old player is destroyed before the new one is built.
            player_.reset();
            player_ =
                std::make_unique<ReplayPlayer>(std::move(loaded->script), *sound_, device_->cues(), pictures_, name);
            // The program's device takes no player input while the replay plays.
            player_->setWindowModality(Qt::ApplicationModal);
            player_->show();
            player_->activateWindow();
            refused(QString());
        };
    });
}

namespace {
// The face above other windows, kept between runs in the view settings file.
const QString kOnTopKey = QStringLiteral("window.on_top");
}  // namespace

void Application::connectWindowItems() {
    QAction* fullScreen = menu_->fullScreenAction();
    QObject::connect(fullScreen, &QAction::triggered, [this](bool on) { face_->setFullScreenView(on); });
    QObject::connect(face_.get(), &FaceWindow::fullScreenChanged, fullScreen, &QAction::setChecked);

    store::ViewSettings settings(zoomSettings_.path());
    settings.load();
    // Only "1" turns it on; a missing or other value leaves it off.
    const bool onTop = settings.value(kOnTopKey).value_or(QString()) == QLatin1String("1");
    face_->setOnTop(onTop);
    QAction* onTopItem = menu_->onTopAction();
    onTopItem->setChecked(onTop);
    QObject::connect(onTopItem, &QAction::triggered, [this](bool on) {
        face_->setOnTop(on);
        // Loaded again before writing so that other keys in the file are kept.
        store::ViewSettings kept(zoomSettings_.path());
        kept.load();
        kept.setValue(kOnTopKey, on ? QStringLiteral("1") : QStringLiteral("0"));
        QString error;
        if (!kept.save(&error))
            std::cerr << "zelvora: cannot keep \"Always on top\" in " << kept.path().toStdString() << ": "
                      << error.toStdString() << std::endl;
    });
}

int Application::fittingZoom(int percent, bool asked) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the percent is used as given.
    if (screen == nullptr) return percent;
    const QSize area = screen->availableGeometry().size();
    const int fitting = largestFittingZoom(percent, area);
    if (fitting != percent && asked) {
        const QSize size = FaceScale(percent / 100.0).windowSize();
        std::cerr << "zelvora: --zoom " << percent << ": the face at " << percent << " % (" << size.width() << " x "
                  << size.height() << ") is larger than the screen's free area (" << area.width() << " x "
                  << area.height() << "); shown at " << fitting << " %" << std::endl;
    }
    return fitting;
}

AboutWindow& Application::aboutWindow() {
    if (!about_) {
        about_ = std::make_unique<AboutWindow>(shellFolder_);
        // Closing the about window is reported to the device through the driver.
        QObject::connect(about_.get(), &AboutWindow::closed,
                         [this] { driver_->deliver([this] { device_->closeAbout(); }); });
    }
    return *about_;
}

void Application::start() {
    // A picture set that cannot be used is told before any window appears;
    // the files' headers tell it, without waiting for the pictures' decoding.
    face_->checkPictures();
    trace::record("face-pictures");
    // Delivered through the driver so the device's first drawing reaches the face.
    driver_->deliver([this] { device_->start(); });
    trace::record("started");
    // What the splash does not need waits until it is drawn on the screen,
    // so that nothing shares the processor with the way there.
    afterFirstPaint(*splash_, kSplashShownAtTheLatest, [this] { splashShown(); });
    if (!damagedControls_.empty() || !viewFileProblem_.isEmpty()) {
        // Told once: the repaired controls are written back.
        const QString text =
            damagedControls_.empty() ? viewFileProblem_ : damagedControls_.message(store::ViewSettings::defaultPath());
        std::cerr << "zelvora: " << text.toStdString() << std::endl;
        // Writing the defaults back stops the same damage from being reported on the next start.
        if (!damagedControls_.empty()) keepControls();
        damagedControls_ = {};
        // Shown non-modal on the splash after the current event, once the splash can parent it.
        QTimer::singleShot(0, splash_.get(), [this, text] { showNonModalWarning(text, splash_.get()); });
    }
}

void Application::splashShown() {
    trace::record("splash-shown");
    // Only the set the face is first drawn from is read, while the splash is up.
    pictures_.readAhead(face_->faceScale().pictureScale(), [this] {
        // Queued, so picturesRead runs later from the event loop of the thread picturesRead_
        // belongs to.
        QMetaObject::invokeMethod(
            &picturesRead_, [this] { picturesRead(); }, Qt::QueuedConnection);
    });
    // SDL's module is loaded, and the audio device opened.
    sound_->start();
    // Controllers are looked for a little later: starting SDL's controller
    // layer takes several milliseconds.
    QTimer::singleShot(kGamepadStartDelayMs, face_.get(), [this] { startControllers(modules_.load()); });
    // The list is emptied before it runs, so work added during the loop is not run here.
    for (auto& work : std::exchange(afterSplash_, {})) work();
}

void Application::picturesRead() {
    try {
        // Decoding may throw PictureError for damage that the headers did not show.
        face_->preparePictures();
    } catch (const PictureError& error) {
        // Damage inside a picture's data, which its header did not show: the
        // program ends as it would have before its windows appeared. The box
        // keeps the windows from input meanwhile.
        std::cerr << "zelvora: " << error.what() << std::endl;
        QMessageBox::critical(nullptr, kApplicationTitle, QString::fromStdString(error.what()));
        // Ends the event loop with exit code 1.
        QCoreApplication::exit(1);
    }
}

}  // namespace zelvora::desktop

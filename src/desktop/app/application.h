// The desktop program: the device with its real windows, clock, sound,
// settings file and shell.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/device.h"
#include "desktop/app/data_location.h"
#include "desktop/runtime/device_driver.h"
#include "desktop/app/qt_desktop.h"
#include "desktop/runtime/store_notice.h"
#include "desktop/runtime/system_clock.h"
#include "desktop/sdl/sdl_module_loader.h"
#include "desktop/sdl/sdl_module.h"
#include "desktop/sdl/program_sound.h"
#include "desktop/store/background_settings_store.h"
#include "desktop/face/face_pictures.h"
#include "desktop/face/face_window.h"
#include "desktop/face/zoom.h"
#include "core/game/random.h"
#include "desktop/input/player_controls.h"
#include "desktop/shell/about_window.h"
#include "desktop/shell/controls_window.h"
#include "desktop/shell/popup_menu.h"
#include "desktop/shell/splash_window.h"
#include "desktop/replay/background_work.h"
#include "desktop/replay/replay_keeper.h"
#include "desktop/replay/replay_loading.h"
#include "desktop/replay/replay_player.h"
#include "desktop/replay/replays_window.h"
#include "replay/observed_random.h"
#include "replay/replay_recorder.h"

namespace zelvora::desktop {

class Application {
public:
    // Makes the face and the splash window from the pictures of the data
    // folder; the sounds and the read-me are taken from there too. The
    // About window is made when it is first shown. The face shows at
    // `zoomPercent`, or at the zoom kept by the last run when not given.
    explicit Application(const DataLocation& data, std::optional<int> zoomPercent = std::nullopt);
    // Starts the device: the main window's creation handler, then the
    // windows appear; the audio device is opened once they are up. Throws PictureError, before any window appears,
    // naming a face picture that cannot be used. The face's pictures are then decoded on a second thread while the
    // splash is up; damage that only decoding finds is told in a box, and the program ends (exit status 1).
    void start();
    // Runs `work` once the splash is on the screen (after start), with the
    // program's own work of that moment.
    void whenSplashShown(std::function<void()> work) { afterSplash_.push_back(std::move(work)); }
    // Writes a record that still waits for the high-score file's lock; the
    // program ends without destroying its parts, so it calls this first.
    // A game still running is kept as a replay first.
    void finishBeforeExit();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Device& device() { return *device_; }
    DeviceDriver& driver() { return *driver_; }
    FaceWindow& faceWindow() { return *face_; }
    SplashWindow& splashWindow() { return *splash_; }
    // Makes the About window if it was not made yet (throws PictureError).
    AboutWindow& aboutWindow();
    PopupMenu& popupMenu() { return *menu_; }
    PlayerControls& controls() { return *controls_; }
    static constexpr int kGamepadStartDelayMs = 250;
    // Game controllers; made and started once the windows are up and the
    // SDL module is loaded, null before (or without the module).
    GameControllers* gamepads() { return gamepads_.get(); }
    // The SDL module, loaded once the splash is on the screen.
    SdlModuleLoader& sdlModule() { return modules_; }
    // Made when first shown.
    ControlsWindow& controlsWindow();
    QtDesktop& desktop() { return desktop_; }

    // The Replays window, made when first opened.
    ReplaysWindow& replaysWindow();
    void openReplaysWindow();
    // Verifies the replay headless off the interface thread, a window telling
    // meanwhile that it is checked, and, when the device reproduces it, plays
    // it in a window of its own; otherwise nothing is shown and `refused`
    // gets the reason, naming the first check that fails. Returns at once.
    using PlayRefused = std::function<void(const QString& refusal)>;
    void playReplay(const QString& path, PlayRefused refused);
    // Whether a replay chosen to play is still being checked.
    bool replayChecking() const { return checking_ != nullptr; }
    QWidget* replayCheckingWindow() { return checking_.get(); }
    ReplayPlayer* replayPlayer() { return player_.get(); }
    ReplayKeeper& replayKeeper() { return *keeper_; }

    FacePictureSets& facePictures() { return pictures_; }
    ZoomSettings& zoomSettings() { return zoomSettings_; }

private:
    void picturesRead();
    // The pop-up menu's "Full screen" and "Always on top", the latter as the last run left it.
    void connectWindowItems();
    // The zoom lowered to the largest that fits the screen; one asked for on
    // the command line is told on stderr when lowered.
    static int fittingZoom(int percent, bool asked);
    // The player's controls and the mute kept in the view settings file;
    // entries that cannot be read are told once and written back repaired.
    void loadControls();
    void keepControls();
    void padButton(PadButton button, bool down);
    // The splash is on the screen: the face's pictures are read, SDL's
    // module loaded, the audio device opened and the controllers started.
    void splashShown();
    void startControllers(SdlModule* module);
    // When the splash is not painted (a box holds it back), the work after it starts anyway.
    static constexpr std::chrono::milliseconds kSplashShownAtTheLatest{1000};

    QString shellFolder_;
    // Receives the news that the face's pictures are read, on the interface
    // thread; it outlives the reading thread, which the picture sets end.
    QObject picturesRead_;
    FacePictureSets pictures_;
    ZoomSettings zoomSettings_;
    SeededRandom random_;
    // The device draws through this, so that the replay hears each draw.
    replay::ObservedRandom observedRandom_{random_};
    SystemLocalClock clock_;
    // Outlives the store, which may report a last problem as it goes.
    StoreNotice storeNotice_{[this] { return device_ && device_->state().InGame; }};
    // The view settings file (the zoom) that cannot be read or written.
    StoreNotice viewNotice_{[this] { return device_ && device_->state().InGame; }, StoreNotice::showMessageBox,
                            std::chrono::milliseconds(250), QStringLiteral("Your zoom may not be kept.")};
    store::BackgroundSettingsStore store_;
    // A sound output lost during a game, told once no game runs.
    StoreNotice soundNotice_{[this] { return device_ && device_->state().InGame; }, StoreNotice::showMessageBox,
                             std::chrono::milliseconds(250), QStringLiteral("The game goes on without sound.")};
    SdlModuleLoader modules_;
    std::unique_ptr<ProgramSound> sound_;
    QtDesktop desktop_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<DeviceDriver> driver_;
    std::unique_ptr<FaceWindow> face_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<PopupMenu> menu_;
    std::unique_ptr<ReplayKeeper> keeper_;
    std::unique_ptr<replay::ReplayRecorder> recorder_;
    std::unique_ptr<ReplaysWindow> replaysWindow_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<ReplayCheckingWindow> checking_;
    std::unique_ptr<BackgroundWork> replayLoading_;
    std::unique_ptr<PlayerControls> controls_;
    std::unique_ptr<GameControllers> gamepads_;
    std::unique_ptr<QObject> virtualController_;  // the tests' controller, when asked for
    std::unique_ptr<ControlsWindow> controlsWindow_;
    ControlBindings::LoadReport damagedControls_;
    // Why the view settings file could not be read at all; empty when it could.
    QString viewFileProblem_;
    std::vector<std::function<void()>> afterSplash_;
    // Off unless the player asks: nothing pauses by itself otherwise.
    bool pauseOnFocusLoss_ = false;
};

}  // namespace zelvora::desktop

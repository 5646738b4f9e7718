// The desktop program: the device with its real windows, clock, sound,
// settings file and shell.
#pragma once

#include <QString>

#include <future>
#include <memory>
#include <optional>

#include "core/app/device.h"
#include "desktop/app/data_location.h"
#include "desktop/app/device_driver.h"
#include "desktop/app/qt_desktop.h"
#include "desktop/app/store_notice.h"
#include "desktop/app/system_clock.h"
#include "desktop/sound/sound_module.h"
#include "desktop/store/file_settings_store.h"
#include "desktop/face/face_pictures.h"
#include "desktop/face/face_window.h"
#include "desktop/face/zoom.h"
#include "core/game/random.h"
#include "desktop/shell/about_window.h"
#include "desktop/shell/popup_menu.h"
#include "desktop/shell/splash_window.h"

namespace zelvora::desktop {

class Application {
public:
    // Makes the face and the splash window from the pictures of the data
    // folder; the sounds and the read-me are taken from there too. The
    // About window is made when it is first shown. The face shows at
    // `zoomPercent`, or at the zoom kept by the last run when not given. The
    // sound check comes from `soundCheck` when the program began loading it
    // early (beginLoadingSound), and is loaded here otherwise.
    explicit Application(const DataLocation& data, std::optional<int> zoomPercent = std::nullopt,
                         std::future<std::shared_ptr<SoundCheck>> soundCheck = {});
    // Starts the device: the main window's creation handler, then the
    // windows appear. Throws PictureError, before any window appears, naming
    // a face picture that cannot be used. The face's pictures are then
    // decoded on a second thread while the splash is up; damage that only
    // decoding finds is told in a box, and the program ends (exit status 1).
    void start();
    // Writes a record that still waits for the high-score file's lock; the
    // program ends without destroying its parts, so it calls this first.
    void finishBeforeExit() { store_.finishBeforeExit(); }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Device& device() { return *device_; }
    DeviceDriver& driver() { return *driver_; }
    FaceWindow& faceWindow() { return *face_; }
    SplashWindow& splashWindow() { return *splash_; }
    // Makes the About window if it was not made yet (throws PictureError).
    AboutWindow& aboutWindow();
    PopupMenu& popupMenu() { return *menu_; }
    QtDesktop& desktop() { return desktop_; }

    FacePictureSets& facePictures() { return pictures_; }
    ZoomSettings& zoomSettings() { return zoomSettings_; }

private:
    void picturesRead();
    // The pop-up menu's "Full screen" and "Always on top", the latter as the last run left it.
    void connectWindowItems();
    // The zoom lowered to the largest that fits the screen; one asked for on
    // the command line is told on stderr when lowered.
    static int fittingZoom(int percent, bool asked);

    QString shellFolder_;
    // Receives the news that the face's pictures are read, on the interface
    // thread; it outlives the reading thread, which the picture sets end.
    QObject picturesRead_;
    FacePictureSets pictures_;
    ZoomSettings zoomSettings_;
    SeededRandom random_;
    SystemLocalClock clock_;
    // Outlives the store, which may report a last problem as it goes.
    StoreNotice storeNotice_{[this] { return device_ && device_->state().InGame; }};
    store::FileSettingsStore store_;
    std::unique_ptr<DesktopSound> sound_;
    QtDesktop desktop_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<DeviceDriver> driver_;
    std::unique_ptr<FaceWindow> face_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<PopupMenu> menu_;
};

}  // namespace zelvora::desktop

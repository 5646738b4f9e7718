#include "desktop/app/application.h"

#include "desktop/app/trace.h"
#include "desktop/store/view_settings.h"
#include "desktop/sound/sound_module_entry.h"
#include "desktop/sound/staged_sound.h"

#include <QFile>
#include <QGuiApplication>
#include <QAction>
#include <QMessageBox>
#include <QScreen>

#include <cmath>
#include <future>
#include <iostream>

namespace zelvora::desktop {

Application::Application(const DataLocation& data, std::optional<int> zoomPercent,
                         std::future<std::shared_ptr<SoundCheck>> soundCheck)
    : shellFolder_(data.assets() + "/shell"), pictures_(data.assets() + "/face") {
    desktop_.setDocumentFolder(data.folder);
    store_.setProblemListener([this](const std::string& problem) { storeNotice_.report(problem); });
    const int zoom = fittingZoom(zoomPercent.value_or(zoomSettings_.load()), zoomPercent.has_value());
    // Made while the sound check loads and the sound server answers.
    splash_ = std::make_unique<SplashWindow>(shellFolder_);
    trace::record("splash-made");

    const std::filesystem::path modules = QFile::encodeName(programFolder()).toStdString();
    sound_ = std::make_unique<StagedSound>(std::move(soundCheck), findSoundModule(modules, kSoundCheckModuleFile),
                                           findSoundModule(modules, kSoundModuleFile), data.soundFolders());
    // A missing output is known before the device starts, so that its error
    // box comes before the splash.
    sound_->chooseNow();
    trace::record("sound-chosen");
    device_ = std::make_unique<Device>(Ports{*sound_, store_, clock_, random_, desktop_});
    driver_ = std::make_unique<DeviceDriver>(*device_, [this](const std::vector<Rect>& rects) {
        if (face_) face_->repaintRects(rects);
    });
    face_ = std::make_unique<FaceWindow>(*device_, *driver_, pictures_, zoom);
    QObject::connect(face_.get(), &FaceWindow::zoomChanged, [this](int percent) {
        if (!zoomSettings_.save(percent))
            std::cerr << "zelvora: cannot keep the zoom in " << zoomSettings_.path().toStdString() << std::endl;
    });
    desktop_.setPlaceListener([this](QPoint place) {
        const double z = face_->zoom();
        device_->mainWindowMoved(static_cast<int>(std::lround(place.x() / z)),
                                 static_cast<int>(std::lround(place.y() / z)));
    });
    menu_ = std::make_unique<PopupMenu>();
    connectWindowItems();
    desktop_.attach(
        face_.get(), splash_.get(), [this]() -> AboutWindow& { return aboutWindow(); }, menu_.get());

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
    const bool onTop = settings.value(kOnTopKey).value_or(QString()) == QLatin1String("1");
    face_->setOnTop(onTop);
    QAction* onTopItem = menu_->onTopAction();
    onTopItem->setChecked(onTop);
    QObject::connect(onTopItem, &QAction::triggered, [this](bool on) {
        face_->setOnTop(on);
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
    driver_->deliver([this] { device_->start(); });
    trace::record("started");
    // Nothing plays before PLAY: the audio output is loaded, and its stream
    // opened, once the windows are up.
    sound_->openStream();
    // Only the set the face is first drawn from is read, while the splash is up.
    pictures_.readAhead(face_->faceScale().pictureScale(), [this] {
        QMetaObject::invokeMethod(
            &picturesRead_, [this] { picturesRead(); }, Qt::QueuedConnection);
    });
}

void Application::picturesRead() {
    try {
        face_->preparePictures();
    } catch (const PictureError& error) {
        // Damage inside a picture's data, which its header did not show: the
        // program ends as it would have before its windows appeared. The box
        // keeps the windows from input meanwhile.
        std::cerr << "zelvora: " << error.what() << std::endl;
        QMessageBox::critical(nullptr, kApplicationTitle, QString::fromStdString(error.what()));
        QCoreApplication::exit(1);
    }
}

}  // namespace zelvora::desktop

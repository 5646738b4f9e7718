#include "desktop/app/application.h"

#include "desktop/app/trace.h"

#include <QGuiApplication>

#include <future>
#include <iostream>

namespace zelvora::desktop {

Application::Application(const DataLocation& data, std::optional<int> zoomPercent,
                         std::future<OutputChoice> soundOutput)
    : shellFolder_(data.assets() + "/shell"), pictures_(data.assets() + "/face"), sound_(data.soundFolders()) {
    if (soundOutput.valid()) sound_.useOutputChoice(std::move(soundOutput));
    desktop_.setDocumentFolder(data.folder);
    store_.setProblemListener([this](const std::string& problem) { storeNotice_.report(problem); });
    const int zoom = zoomPercent.value_or(zoomSettings_.load());
    const int firstScale = FaceScale(zoom / 100.0, qGuiApp->devicePixelRatio()).pictureScale();
    // Only the set the face is first drawn from is read now (a damaged 1x set
    // fails here), on a second thread while the splash window is made.
    std::future<void> facePictures =
        std::async(std::launch::async, [this, firstScale] { pictures_.forScale(firstScale); });
    splash_ = std::make_unique<SplashWindow>(shellFolder_);
    trace::record("splash-made");
    device_ = std::make_unique<Device>(Ports{sound_, store_, clock_, random_, desktop_});
    driver_ = std::make_unique<DeviceDriver>(*device_, [this](const std::vector<Rect>& rects) {
        if (face_) face_->repaintRects(rects);
    });
    facePictures.get();
    trace::record("face-pictures");
    face_ = std::make_unique<FaceWindow>(*device_, *driver_, pictures_, zoom);
    QObject::connect(face_.get(), &FaceWindow::zoomChanged, [this](int percent) {
        if (!zoomSettings_.save(percent))
            std::cerr << "zelvora: cannot keep the zoom in " << zoomSettings_.path().toStdString() << std::endl;
    });
    trace::record("face-made");
    // By now the sound server has mostly answered; the stream is opened
    // before the device starts, so that a sound error comes before the splash.
    sound_.connectEarly();
    trace::record("sound-connected");
    menu_ = std::make_unique<PopupMenu>();
    desktop_.attach(face_.get(), splash_.get(), [this]() -> AboutWindow& { return aboutWindow(); }, menu_.get());

    DeviceDriver& driver = *driver_;
    Device& device = *device_;
    QObject::connect(splash_.get(), &SplashWindow::playClicked, [&] { driver.deliver([&] { device.Puls_PlayClick(); }); });
    QObject::connect(splash_.get(), &SplashWindow::linkClicked,
                     [&](Link link) { driver.deliver([&] { device.linkClick(link); }); });
    QObject::connect(menu_.get(), &PopupMenu::itemChosen,
                     [&](MenuItem item) { driver.deliver([&] { device.chooseMenuItem(item); }); });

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
    driver_->deliver([this] { device_->start(); });
    trace::record("started");
}

}  // namespace zelvora::desktop

#include "app/application.h"

#include <QGuiApplication>

#include <iostream>

namespace zelvora::desktop {

Application::Application(const QString& assetsFolder, std::optional<int> zoomPercent)
    : pictures_(assetsFolder + "/face") {
    const int zoom = zoomPercent.value_or(zoomSettings_.load());
    // Only the set the face is first drawn from is read now; a damaged 1x set fails here.
    pictures_.forScale(FaceScale(zoom / 100.0, qGuiApp->devicePixelRatio()).pictureScale());
    device_ = std::make_unique<Device>(Ports{sound_, store_, clock_, random_, desktop_});
    driver_ = std::make_unique<DeviceDriver>(*device_, [this](const std::vector<Rect>& rects) {
        if (face_) face_->repaintRects(rects);
    });
    face_ = std::make_unique<FaceWindow>(*device_, *driver_, pictures_, zoom);
    QObject::connect(face_.get(), &FaceWindow::zoomChanged, [this](int percent) {
        if (!zoomSettings_.save(percent))
            std::cerr << "zelvora: cannot keep the zoom in " << zoomSettings_.path().toStdString() << std::endl;
    });
    splash_ = std::make_unique<SplashWindow>(assetsFolder + "/shell");
    about_ = std::make_unique<AboutWindow>(assetsFolder + "/shell");
    menu_ = std::make_unique<PopupMenu>();
    desktop_.attach(face_.get(), splash_.get(), about_.get(), menu_.get());

    DeviceDriver& driver = *driver_;
    Device& device = *device_;
    QObject::connect(splash_.get(), &SplashWindow::playClicked, [&] { driver.deliver([&] { device.Puls_PlayClick(); }); });
    QObject::connect(splash_.get(), &SplashWindow::linkClicked,
                     [&](Link link) { driver.deliver([&] { device.linkClick(link); }); });
    QObject::connect(about_.get(), &AboutWindow::closed, [&] { driver.deliver([&] { device.closeAbout(); }); });
    QObject::connect(menu_.get(), &PopupMenu::itemChosen,
                     [&](MenuItem item) { driver.deliver([&] { device.chooseMenuItem(item); }); });

}

void Application::start() {
    driver_->deliver([this] { device_->start(); });
}

}  // namespace zelvora::desktop

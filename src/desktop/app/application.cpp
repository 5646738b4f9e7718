#include "app/application.h"

namespace zelvora::desktop {

Application::Application(const QString& assetsFolder) : pictures_(FacePictures::load(assetsFolder + "/face")) {
    store_.setProblemListener([this](const std::string& problem) { storeNotice_.report(problem); });
    device_ = std::make_unique<Device>(Ports{sound_, store_, clock_, random_, desktop_});
    driver_ = std::make_unique<DeviceDriver>(*device_, [this](const std::vector<Rect>& rects) {
        if (face_) face_->repaintRects(rects);
    });
    face_ = std::make_unique<FaceWindow>(*device_, *driver_, pictures_);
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

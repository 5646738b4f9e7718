// zelvora: the desktop program.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/application.h"
#include "app/trace.h"

int main(int argc, char** argv) {
    zelvora::desktop::trace::openFromEnvironment();
    zelvora::desktop::trace::record("main");
    // On X11, pictures handed over through shared memory cost a round trip to
    // the X server before each repaint, which wakes the program a second time
    // for every segment change; the changed areas are small enough to send
    // through the connection instead.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    zelvora::desktop::trace::record("application");
    QApplication::setApplicationName(zelvora::kApplicationTitle);
    const QString assets = QCoreApplication::applicationDirPath() + "/assets";
    QIcon icon;
    icon.addFile(assets + "/icon/Zelvora16.png", QSize(16, 16));
    icon.addFile(assets + "/icon/Zelvora32.png", QSize(32, 32));
    QApplication::setWindowIcon(icon);

    std::unique_ptr<zelvora::desktop::Application> program;
    try {
        program = std::make_unique<zelvora::desktop::Application>(assets);
        program->start();
    } catch (const std::exception& error) {
        std::cerr << "zelvora: " << error.what() << std::endl;
        QMessageBox::critical(nullptr, zelvora::kApplicationTitle, QString::fromStdString(error.what()));
        return 1;
    }
    const int status = QApplication::exec();
    // The program ends here, without taking the windows and the sound
    // output apart: everything worth keeping is already on disk, the system
    // frees the rest at once, and the sound library's teardown at exit could
    // abort while the sound server's last notices are in flight.
    zelvora::desktop::trace::record("exit");
    std::fflush(nullptr);
    std::_Exit(status);
}

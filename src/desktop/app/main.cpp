// zelvora: the desktop program.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <iostream>

#include "app/application.h"
#include "app/command_line.h"
#include "app/data_location.h"
#include "app/sound_identity.h"

namespace {

QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any window system is reached, so that --help works anywhere.
    const zelvora::desktop::CommandLine commandLine = zelvora::desktop::readCommandLine(rawArguments(argc, argv));
    if (commandLine.exitStatus) {
        std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
        return *commandLine.exitStatus;
    }
    zelvora::desktop::announceSoundIdentity();

    QApplication app(argc, argv);
    QApplication::setApplicationName(zelvora::kApplicationTitle);
    QApplication::setApplicationVersion(zelvora::desktop::programVersion());
    // Names the desktop entry, which is also the Wayland app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVORA_APP_ID));
    const zelvora::desktop::DataLocation data = zelvora::desktop::findDataLocation(zelvora::desktop::programFolder());
    QIcon icon;
    icon.addFile(data.assets() + "/icon/Zelvora16.png", QSize(16, 16));
    icon.addFile(data.assets() + "/icon/Zelvora32.png", QSize(32, 32));
    QApplication::setWindowIcon(icon);

    std::unique_ptr<zelvora::desktop::Application> program;
    try {
        program = std::make_unique<zelvora::desktop::Application>(data);
        program->start();
    } catch (const std::exception& error) {
        std::cerr << "zelvora: " << error.what() << std::endl;
        QMessageBox::critical(nullptr, zelvora::kApplicationTitle, QString::fromStdString(error.what()));
        return 1;
    }
    return QApplication::exec();
}

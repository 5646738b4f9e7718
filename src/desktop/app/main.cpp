// zelvora: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>

#include <iostream>

#include "app/application.h"
#include "face/zoom.h"
#include "shell/shell_picture.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(zelvora::kApplicationTitle);
    QCommandLineParser parser;
    zelvora::desktop::addZoomOption(parser);
    parser.process(app);
    const zelvora::desktop::ZoomOption zoom = zelvora::desktop::zoomFromCommandLine(parser);
    if (!zoom.error.isEmpty()) {
        std::cerr << "zelvora: " << zoom.error.toStdString() << std::endl;
        return 2;
    }
    const QString assets = QCoreApplication::applicationDirPath() + "/assets";
    QApplication::setWindowIcon(zelvora::desktop::applicationIcon(assets + "/icon"));

    std::unique_ptr<zelvora::desktop::Application> program;
    try {
        program = std::make_unique<zelvora::desktop::Application>(assets, zoom.percent);
        program->start();
    } catch (const std::exception& error) {
        std::cerr << "zelvora: " << error.what() << std::endl;
        QMessageBox::critical(nullptr, zelvora::kApplicationTitle, QString::fromStdString(error.what()));
        return 1;
    }
    return QApplication::exec();
}

// zelvora: the desktop program.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <iostream>

#include "app/application.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    return QApplication::exec();
}

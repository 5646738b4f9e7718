// zelvora: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "desktop/app/application.h"
#include "desktop/app/command_line.h"
#include "desktop/app/data_location.h"
#include "desktop/app/signal_exit.h"
#include "desktop/app/sound_identity.h"
#include "desktop/runtime/trace.h"
#include "desktop/shell/shell_picture.h"

namespace {

QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// --replay: the replay alone, verified first; the program ends with its window.
int playReplayOnly(zelvora::desktop::Application& program, const QString& file) {
    program.playReplay(file, [&program](const QString& refusal) {
        if (refusal.isEmpty()) {
            QObject::connect(program.replayPlayer(), &zelvora::desktop::ReplayPlayer::stopped,
                             [] { QApplication::quit(); });
            return;
        }
        std::cerr << "zelvora: " << refusal.toLocal8Bit().constData() << std::endl;
        QMessageBox::critical(nullptr, zelvora::kApplicationTitle, refusal);
        std::fflush(nullptr);
        std::_Exit(1);
    });
    const int status = QApplication::exec();
    std::fflush(nullptr);
    std::_Exit(status);
}

// Qt ends a program whose window system cannot be reached with an abort and
// a hint to reinstall it. While the application object is made, what Qt
// says (its platform layer's reasons) is held back; should it fail, the program says so in
// one line and ends with status 1, and otherwise the notes go out as Qt's.
namespace platform_failure {
QtMessageHandler previous = nullptr;
QStringList notes;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        QString reason = notes.isEmpty() ? QStringLiteral("no window system plug-in can start") : notes.join("; ");
        reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "zelvora: no window can be shown on the display %s: %s\n",
                     display.isEmpty() ? "(DISPLAY is not set)" : ('"' + display + '"').constData(),
                     reason.toLocal8Bit().constData());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (type != QtDebugMsg) {
        // Qt's note that a plug-in it found did not load only repeats the reason before it.
        if (!message.startsWith(QLatin1String("Could not load the Qt platform plugin"))) notes << message;
        return;
    }
    if (previous != nullptr) previous(type, context, message);
}

void watch() {
    notes.clear();
    previous = qInstallMessageHandler(&handle);
}

void done() {
    qInstallMessageHandler(previous);
    const QMessageLogContext context;
    for (const QString& note : std::exchange(notes, {}))
        if (previous != nullptr) previous(QtWarningMsg, context, note);
}
}  // namespace platform_failure

}  // namespace

int main(int argc, char** argv) {
    zelvora::desktop::trace::openFromEnvironment();
    zelvora::desktop::trace::record("main");
    // Before any window system is reached, so that --help works anywhere.
    const zelvora::desktop::CommandLine commandLine = zelvora::desktop::readCommandLine(rawArguments(argc, argv));
    if (commandLine.exitStatus) {
        std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
        return *commandLine.exitStatus;
    }
    zelvora::desktop::announceSoundIdentity();
    // On X11, pictures handed over through shared memory cost a round trip to
    // the X server before each repaint, which wakes the program a second time
    // for every segment change; the changed areas are small enough to send
    // through the connection instead.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");

    platform_failure::watch();
    QApplication app(argc, argv);
    platform_failure::done();
    zelvora::desktop::trace::record("application");
    std::unique_ptr<zelvora::desktop::Application> program;
    bool mainLoopEntered = false;
    // A termination signal ends the event loop; the game in progress is then
    // kept as after Exit. One that comes before the main loop (a box of the
    // start-up is up, whose own loop would return to the start-up) ends the
    // program at once, once the store's waiting work is written.
    const zelvora::desktop::SignalExit signalExit([&](int) {
        if (mainLoopEntered) {
            QCoreApplication::exit(0);
            return;
        }
        if (program) program->finishBeforeExit();
        zelvora::desktop::trace::record("exit");
        std::fflush(nullptr);
        std::_Exit(0);
    });
    QApplication::setApplicationName(zelvora::kApplicationTitle);
    QApplication::setApplicationVersion(zelvora::desktop::programVersion());
    // Names the desktop entry, which is also the Wayland app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVORA_APP_ID));
    const zelvora::desktop::DataLocation data = zelvora::desktop::findDataLocation(zelvora::desktop::programFolder());

    try {
        program = std::make_unique<zelvora::desktop::Application>(data, commandLine.zoomPercent);
        if (commandLine.replayFile) return playReplayOnly(*program, *commandLine.replayFile);
        program->start();
        // The icon's pictures are read once the splash is on the screen; the
        // windows take the icon as soon as it is set.
        program->whenSplashShown([iconFolder = data.assets() + "/icon"] {
            QApplication::setWindowIcon(zelvora::desktop::applicationIcon(iconFolder));
        });
    } catch (const std::exception& error) {
        std::cerr << "zelvora: " << error.what() << std::endl;
        QMessageBox::critical(nullptr, zelvora::kApplicationTitle, QString::fromStdString(error.what()));
        return 1;
    }
    mainLoopEntered = true;
    const int status = QApplication::exec();
    program->finishBeforeExit();
    // The program ends here, without taking the windows and the sound
    // output apart: everything worth keeping is on disk by now, the system
    // frees the rest at once, and the sound library's teardown at exit could
    // abort while the sound server's last notices are in flight.
    zelvora::desktop::trace::record("exit");
    std::fflush(nullptr);
    std::_Exit(status);
}

/*
 * Helpers for the shell tests: one QApplication for the whole test binary, made on demand and
 * released by a gtest global environment, plus generated JPEG pictures and checks for errors,
 * rendered pixels, colours and the quitting of the event loop.
 */
#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace zelvora::desktop::testing {

namespace {

// QApplication keeps references to argc and argv, so they live here for the whole run.
int applicationArgc = 1;
char applicationName[] = "zelvora_shell_tests";
char* applicationArgv[] = {applicationName, nullptr};

// The application made here goes when the tests are over, before the
// program's static objects are torn down.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override { owned.reset(); }
    std::unique_ptr<QApplication> owned;
};

// The environment is registered during static initialisation; gtest owns it from then on.
ApplicationEnvironment* const environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

}  // namespace

void ensureApplication() {
    // An application made elsewhere is used as it is and never owned here.
    if (QApplication::instance() != nullptr) return;
    // The offscreen platform is set only when QT_QPA_PLATFORM is not already set.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    environment->owned = std::make_unique<QApplication>(applicationArgc, applicationArgv);
}

namespace {

void writePicture(const QString& path, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "JPG")) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

ShellPictures::ShellPictures() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the test pictures");
    writePicture(file("Im_Piccina.jpg"), 232, 142, kPiccinaColour);
    writePicture(file("Im_Foto.jpg"), 252, 84, kFotoColour);
}

void expectFailureNaming(const std::function<void()>& build, const QString& path) {
    try {
        build();
        // Reaching this line means nothing was thrown. Exceptions other than std::runtime_error
        // pass on to gtest.
        ADD_FAILURE() << "built although " << path.toStdString() << " cannot be used";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos) << error.what();
    }
}

QImage renderWindow(QWidget& window) { return window.grab().toImage(); }

// Each colour channel must lie within the tolerance; alpha is not compared.
bool nearColour(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

bool quitEndsTheEventLoop() {
    bool stuck = false;
    // Both timers fire only once exec has started. The result is true only if exec returns 0 and
    // the five-second fallback, which exits with 1, did not run first.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(5000, [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    return QCoreApplication::exec() == 0 && !stuck;
}

}  // namespace zelvora::desktop::testing

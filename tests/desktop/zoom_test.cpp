// The zoom steps and how they are asked for, the view settings file, and the
// mapping of the device's face onto a window at any zoom and pixel ratio.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "desktop/app/command_line.h"
#include "desktop/face/face_scale.h"
#include "desktop/face/picture_rule.h"
#include "desktop/face/zoom.h"

namespace zelvora::desktop {
namespace {

// The zoom steps run from 100 to 300 in steps of 50. Each step in or out stops at the end it
// reaches instead of wrapping: 300 stays 300 and 100 stays 100. Reset always returns to 100
// whatever the current zoom is, and None leaves it unchanged.
TEST(ZoomSteps, StepInAndOutStoppingAtTheEnds) {
    EXPECT_EQ(zoomedIn(100), 150);
    EXPECT_EQ(zoomedIn(250), 300);
    EXPECT_EQ(zoomedIn(300), 300);
    EXPECT_EQ(zoomedOut(150), 100);
    EXPECT_EQ(zoomedOut(100), 100);
    EXPECT_EQ(applyZoomRequest(250, ZoomRequest::Reset), 100);
    EXPECT_EQ(applyZoomRequest(250, ZoomRequest::None), 250);
}

// Text is accepted only when it names one of the steps. Spaces around it and a trailing percent
// sign may be dropped. A number that is not a step, a sign, a fraction, empty text, a bare percent
// sign or a word all give no zoom.
TEST(ZoomSteps, OnlyTheStepsAreAcceptedAsText) {
    const struct {
        const char* text;
        std::optional<int> percent;
    } cases[] = {{"100", 100},
                 {"150", 150},
                 {"300%", 300},
                 {" 200 ", 200},
                 {"120", std::nullopt},
                 {"0", std::nullopt},
                 {"-150", std::nullopt},
                 {"+150", std::nullopt},
                 {"1.5", std::nullopt},
                 {"", std::nullopt},
                 {"%", std::nullopt},
                 {"big", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseZoom(QString::fromLatin1(c.text)), c.percent) << c.text;
}

// The zoom keys belong to the zoom only with Ctrl held; every other key and
// every key without Ctrl stays the device's.
TEST(ZoomRequests, KeysAndWheelOnlyWithCtrl) {
    // Each row is one key, the modifiers held with it, and the request it must give. Extra Shift
    // or keypad modifiers still count as zoom keys with Ctrl, but Alt added to Ctrl does not.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        ZoomRequest request;
    } keys[] = {
        {Qt::Key_Plus, Qt::ControlModifier, ZoomRequest::In},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, ZoomRequest::In},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, ZoomRequest::In},
        {Qt::Key_Equal, Qt::ControlModifier, ZoomRequest::In},
        {Qt::Key_Minus, Qt::ControlModifier, ZoomRequest::Out},
        {Qt::Key_0, Qt::ControlModifier, ZoomRequest::Reset},
        {Qt::Key_Plus, Qt::NoModifier, ZoomRequest::None},
        {Qt::Key_Minus, Qt::ShiftModifier, ZoomRequest::None},
        {Qt::Key_0, Qt::NoModifier, ZoomRequest::None},
        {Qt::Key_0, Qt::ControlModifier | Qt::AltModifier, ZoomRequest::None},
        {Qt::Key_Left, Qt::ControlModifier, ZoomRequest::None},
        {Qt::Key_1, Qt::ControlModifier, ZoomRequest::None},
    };
    for (const auto& k : keys) EXPECT_EQ(zoomRequestForKey(k.key, k.modifiers), k.request) << k.key;
    // A wheel delta of 120 is one notch of a standard wheel. A positive delta zooms in and a
    // negative one zooms out, but only with Ctrl held. A zero delta asks for nothing even with
    // Ctrl.
    EXPECT_EQ(zoomRequestForWheel(120, Qt::ControlModifier), ZoomRequest::In);
    EXPECT_EQ(zoomRequestForWheel(-120, Qt::ControlModifier), ZoomRequest::Out);
    EXPECT_EQ(zoomRequestForWheel(120, Qt::NoModifier), ZoomRequest::None);
    EXPECT_EQ(zoomRequestForWheel(0, Qt::ControlModifier), ZoomRequest::None);
}

TEST(ZoomSettingsFile, KeepsTheZoomAndReadsDamageAsOneHundred) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The settings file sits in a subfolder that does not exist yet. The save that follows must
    // succeed, so saving makes the folder itself.
    const ZoomSettings settings(dir.filePath("Quenmoth/zelvora-view.conf"));
    EXPECT_EQ(settings.load(), 100) << "missing file";
    ASSERT_TRUE(settings.save(250));
    EXPECT_EQ(settings.load(), 250);
    // A second reader on the same path reads 250, so the zoom really reached the file and was not
    // only held in the first object.
    EXPECT_EQ(ZoomSettings(settings.path()).load(), 250) << "read back by a new reader";

    // Each damaged content must read as 100: a value that is not a step, an empty value, a line
    // without the equals sign, bytes that are not text, and a file far larger than any settings
    // file.
    for (const QByteArray& damaged :
         {QByteArray("zoom=120\n"), QByteArray("zoom=\n"), QByteArray("\xff\xfe\x00garbage"), QByteArray("zoom 200\n"),
          QByteArray(100000, 'z')}) {
        QFile file(settings.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        // Only the first 20 bytes go into the failure message, which keeps the 100000-byte case
        // readable.
        EXPECT_EQ(settings.load(), 100) << damaged.left(20).toStdString();
    }
    // A folder where the file should be: nothing to read, nothing written, no crash.
    QFile::remove(settings.path());
    // A folder is made at the file's own path, so the settings file can neither be opened for
    // reading nor written.
    ASSERT_TRUE(QDir().mkpath(settings.path()));
    EXPECT_EQ(settings.load(), 100);
    EXPECT_FALSE(settings.save(150));
}

// A file that cannot be read is told of, and a zoom is never saved over it:
// that would lose the settings of the program's other parts.
TEST(ZoomSettingsFile, AFileThatCannotBeReadIsToldOfAndLeftAsItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ZoomSettings settings(dir.filePath("zelvora-view.conf"));
    // The file starts with another part's setting and is padded past the size limit. This lets the
    // test check that those contents survive the refused save byte for byte.
    const QByteArray tooLarge = "controls=kept\n" + QByteArray(100000, '#');
    QFile file(settings.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tooLarge);
    file.close();

    QString problem;
    // Load still gives the default of 100, and it reports why through the optional problem string.
    EXPECT_EQ(settings.load(&problem), 100);
    EXPECT_TRUE(problem.contains("larger than")) << problem.toStdString();
    QString error;
    // Save refuses to write over a file it could not read, and it says so in its error string.
    EXPECT_FALSE(settings.save(150, &error));
    EXPECT_TRUE(error.contains("left as it is")) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), tooLarge);

    // The string is preset so the test can see that load clears it when the file is simply
    // missing.
    problem = "stale";
    ASSERT_TRUE(QFile::remove(settings.path()));
    EXPECT_EQ(settings.load(&problem), 100);
    EXPECT_TRUE(problem.isEmpty()) << "a missing file is no problem";
}

TEST(ZoomSettingsFile, LivesBesideButApartFromTheHighScoreFile) {
    // Setting XDG_CONFIG_HOME redirects the default path, which is then built from that folder, a
    // subfolder and the view file's name.
    qputenv("XDG_CONFIG_HOME", "/tmp/zelvora-config-probe");
    EXPECT_EQ(ZoomSettings::defaultPath(), QStringLiteral("/tmp/zelvora-config-probe/Quenmoth/zelvora-view.conf"));
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(ZoomOnTheCommandLine, AcceptsAStepAndExplainsAnythingElse) {
    const struct {
        QStringList arguments;
        std::optional<int> percent;
        bool error;
    } cases[] = {
        {{"zelvora"}, std::nullopt, false},
        {{"zelvora", "--zoom", "250"}, 250, false},
        {{"zelvora", "--zoom=150%"}, 150, false},
        {{"zelvora", "--zoom", "120"}, std::nullopt, true},
        {{"zelvora", "--zoom", "abc"}, std::nullopt, true},
        {{"zelvora", "--zoom="}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // An accepted zoom fills zoomPercent and leaves exitStatus empty. A refused one leaves the
        // zoom empty, sets exit status 2, and gives an error that lists the five steps.
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.zoomPercent, c.percent);
        EXPECT_EQ(line.exitStatus.has_value(), c.error);
        if (c.error) {
            EXPECT_EQ(line.exitStatus, 2);
            EXPECT_TRUE(line.error.contains("100, 150, 200, 250 and 300")) << line.error.toStdString();
        }
    }
}

TEST(PictureSets, TheSetIsTheDensityRoundedUp) {
    const struct {
        double ratio;
        int scale;
    } cases[] = {{1.0, 1}, {1.25, 2}, {1.5, 2}, {2.0, 2}, {2.0000001, 2}, {2.5, 3}, {3.0, 3}, {4.5, 3}, {0.5, 1}};
    for (const auto& c : cases) EXPECT_EQ(pictureScaleFor(c.ratio), c.scale) << c.ratio;
    // The scale is inserted as "@Nx" before the extension, and scale 1 keeps the plain name.
    EXPECT_EQ(scaledFileName("Im_Foto.jpg", 1), "Im_Foto.jpg");
    EXPECT_EQ(scaledFileName("Im_Foto.jpg", 3), "Im_Foto@3x.jpg");
    // A face picture file is named after its control and ends in ".bmp".
    EXPECT_EQ(facePictureFile(ControlId::Im_Heli1, 2), "Im_Heli1@2x.bmp");
}

// At every zoom and pixel ratio: the controls' places tile the window's
// pixels without gaps, the repaint of a control covers all its pixels, and
// a pointer anywhere over a control's place lands on that control.
TEST(FaceScaleMapping, PlacesTileRepaintsCoverAndPointersLandOnTheirControl) {
    for (int percent : kZoomSteps)
        for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(std::to_string(percent) + "% at ratio " + std::to_string(ratio));
            // A FaceScale is built from the zoom as a factor (250 becomes 2.5) and the device
            // pixel ratio.
            const FaceScale scale(percent / 100.0, ratio);
            // The base control covers the whole face, so its place must be exactly the full pixel
            // area starting at the origin.
            const QRect whole = scale.toPixels(controlInfo(ControlId::Im_Base).rect());
            EXPECT_EQ(whole, QRect(QPoint(0, 0), scale.pixelSize()));
            // The picture set is at least the density, capped at 3. The 1e-9 allows for
            // floating-point error when the two are equal.
            EXPECT_GE(scale.pictureScale() * 1.0 + 1e-9, std::min(scale.density(), 3.0));
            for (const ControlInfo& control : kControls) {
                const QRect place = scale.toPixels(control.rect());
                // Neighbouring face pixels meet exactly: the place ends where the next begins.
                const QRect right = scale.toPixels({control.left + control.width, control.top, 1, control.height});
                EXPECT_EQ(place.left() + place.width(), right.left()) << control.name;
                const QRect update = scale.toUpdateRect(control.rect());
                // toUpdateRect is in logical pixels, so it is scaled by the ratio to compare it
                // with the place, which is in device pixels.
                const QRectF updatePixels(update.left() * ratio, update.top() * ratio, update.width() * ratio,
                                          update.height() * ratio);
                // The last device pixel may stick out of a window of fractional device size.
                const QRectF shown = QRectF(place).intersected(
                    QRectF(0, 0, scale.windowSize().width() * ratio, scale.windowSize().height() * ratio));
                EXPECT_TRUE(updatePixels.contains(shown)) << control.name;
                // Every logical pixel whose centre falls in the place maps back into the control.
                const QRectF logical(place.left() / ratio, place.top() / ratio, place.width() / ratio,
                                     place.height() / ratio);
                // The probes are the centre of the first logical pixel, the place's centre and the
                // centre of the last logical pixel. Each one must map back inside the control.
                for (const QPointF probe : {logical.topLeft() + QPointF(0.5, 0.5), logical.center(),
                                            logical.bottomRight() - QPointF(0.5, 0.5)}) {
                    const QPoint face = scale.toFace(probe);
                    EXPECT_TRUE(control.rect().contains(face.x(), face.y()))
                        << control.name << " probe " << probe.x() << "," << probe.y() << " -> " << face.x() << ","
                        << face.y();
                }
            }
        }
}

// The program refuses a zoom it does not have before it opens a window.
TEST(ZoomOnTheCommandLine, TheProgramRefusesABadZoomWithStatusTwo) {
    // One value is a number that is not a step and the other is no number at all.
    for (const char* value : {"120", "huge"}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display. A window it opened by
        // mistake would then hang the test instead of showing.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        // ZELVORA_PROGRAM is the built program's path, given to this test at compile time.
        program.start(QStringLiteral(ZELVORA_PROGRAM), {QStringLiteral("--zoom"), QString::fromLatin1(value)});
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not stop";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2) << value;
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        // The error output must quote the option together with the refused value.
        EXPECT_TRUE(errors.contains(QStringLiteral("--zoom %1").arg(value))) << errors.toStdString();
    }
}

}  // namespace
}  // namespace zelvora::desktop

/*
 * Checks that the pictures in the folder named by ZELVORA_SHELL_PICTURES are JPEGs whose pixel
 * sizes match their boxes, and that both windows build from that folder.
 */
#include <gtest/gtest.h>

#include <QImageReader>

#include "desktop/shell/about_window.h"
#include "desktop/shell/splash_window.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

// The pictures the program ships fill their picture boxes exactly.
TEST(ShippedShellPicturesTest, AreJpegsOfTheirBoxSizesAndTheWindowsBuildFromThem) {
    testing::ensureApplication();
    // The build has to define ZELVORA_SHELL_PICTURES as a string literal, because QStringLiteral
    // accepts nothing else.
    const QString folder = QStringLiteral(ZELVORA_SHELL_PICTURES);
    const struct {
        const char* file;
        QSize size;
    } pictures[] = {{"Im_Piccina.jpg", {232, 142}}, {"Im_Foto.jpg", {252, 84}}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        QImageReader reader(folder + QLatin1Char('/') + QString::fromLatin1(picture.file));
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), picture.size);
    }
    // Building a window must not throw when the real pictures are given.
    EXPECT_NO_THROW(SplashWindow{folder});
    EXPECT_NO_THROW(AboutWindow{folder});
}

}  // namespace
}  // namespace zelvora::desktop

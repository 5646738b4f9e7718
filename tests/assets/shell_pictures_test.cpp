// The application icon and the two pictures of the shell windows.
#include "desktop/face/picture_rule.h"
#include "file_formats.h"

#include <QImage>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using assettest::readAsset;
using zelvora::desktop::scaledFileName;

// Both the 16 and 32 pixel icons are checked at scales 1 to 3, so six files must exist;
// scaledFileName gives each scale's file name.
TEST(ShellPictures, IconHasBothSizesAtEveryScaleInSixteenColoursBlackOnWhite) {
    for (int scale : {1, 2, 3})
        for (int size : {16, 32}) {
            const QString path =
                QStringLiteral("icon/") + scaledFileName(QStringLiteral("Zelvora%1.png").arg(size), scale);
            SCOPED_TRACE(path.toStdString());
            const QImage icon = QImage::fromData(readAsset(path), "PNG");
            ASSERT_FALSE(icon.isNull());
            // The pixel size grows with the scale. For example, the 32 icon at scale 3 must be 96
            // x 96.
            EXPECT_EQ(icon.size(), QSize(size, size) * scale);
            // It must be an 8-bit indexed PNG whose palette holds at most 16 entries.
            EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
            EXPECT_LE(icon.colorCount(), 16);
            std::set<QRgb> used;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) used.insert(icon.pixel(x, y));
            // The colours actually used must be exactly black and white. A palette may list more,
            // but a pixel of any other colour fails, and so does an icon of one colour only.
            EXPECT_EQ(used, (std::set<QRgb>{0xFF000000, 0xFFFFFFFF}));
        }
}

TEST(ShellPictures, DesktopIconsAreDrawnForEachSizeOnATransparentGround) {
    std::map<int, QImage> icons;
    // Each size is converted to ARGB32 so qAlpha reads real alpha whatever the PNG stored. The
    // images are kept in icons for the comparisons after the loop.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = QImage::fromData(readAsset(QStringLiteral("icon/desktop/zelvora-%1.png").arg(size)), "PNG")
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
        int ink = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) ink += qAlpha(icon.pixel(x, y)) == 255;
        // Fully opaque pixels must cover more than a sixth of the area. At size 48 that is more
        // than 384 of its 2304 pixels.
        EXPECT_GT(ink, size * size / 6) << "a drawing, not a speck";
        icons[size] = icon;
    }
    // Drawn at its size, not a smaller size enlarged: 48 is neither 16 tripled
    // nor 24 doubled pixel by pixel.
    EXPECT_NE(icons[48], icons[16].scaled(48, 48));
    EXPECT_NE(icons[48], icons[24].scaled(48, 48));
    const QByteArray svg = readAsset(QStringLiteral("icon/desktop/zelvora.svg"));
    // The SVG source is laid out on a 32 by 32 grid.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 32 32\""));
    EXPECT_FALSE(svg.contains("fill=\"#ffffff\"")) << "no white ground";
}

// Each file must start with the JPEG marker bytes and decode to its window size times the scale.
// For example, Im_Foto.jpg at scale 3 must be 756 x 252.
TEST(ShellPictures, BoxPhotographAndBannerAreJpegsOfTheirWindowsSizesAtEveryScale) {
    struct Case {
        const char* file;
        QSize size;
    };
    for (int scale : {1, 2, 3})
        for (const Case& c : {Case{"Im_Piccina.jpg", {232, 142}}, Case{"Im_Foto.jpg", {252, 84}}}) {
            const QString path = QStringLiteral("shell/") + scaledFileName(QString::fromLatin1(c.file), scale);
            SCOPED_TRACE(path.toStdString());
            const QByteArray bytes = readAsset(path);
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
            EXPECT_EQ(QImage::fromData(bytes, "JPG").size(), c.size * scale);
        }
}

TEST(ShellPictures, BannerIsYellowLetteringOnARedOvalOnBlack) {
    const QImage banner =
        QImage::fromData(readAsset(QStringLiteral("shell/Im_Foto.jpg")), "JPG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(banner.isNull());
    // The banner is read at scale 1, so it is 252 x 84. Each corner is sampled one pixel in from
    // the edges and must be near black: an HSV value under 30 of 255.
    for (QPoint corner : {QPoint(1, 1), QPoint(250, 1), QPoint(1, 82), QPoint(250, 82)})
        EXPECT_LT(QColor(banner.pixel(corner)).value(), 30) << corner.x() << "," << corner.y();
    int red = 0, yellow = 0;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x) {
            const QColor c(banner.pixel(x, y));
            // Red must cover over a quarter of the banner, more than 5292 of its 21168 pixels.
            // Yellow needs only more than 400 pixels.
            if (c.red() > 120 && c.green() < 70 && c.blue() < 70) ++red;
            if (c.red() > 200 && c.green() > 170 && c.blue() < 110) ++yellow;
        }
    EXPECT_GT(red, banner.width() * banner.height() / 4);
    EXPECT_GT(yellow, 400);
}

}  // namespace

// The application icon and the two pictures of the shell windows.
#include "file_formats.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>

namespace {

using assettest::readAsset;

TEST(ShellPictures, IconHasBothSizesInSixteenColoursBlackOnWhite) {
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        const QImage icon = QImage::fromData(readAsset(QStringLiteral("icon/Zelvora%1.png").arg(size)), "PNG");
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
        EXPECT_LE(icon.colorCount(), 16);
        std::set<QRgb> used;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) used.insert(icon.pixel(x, y));
        EXPECT_EQ(used, (std::set<QRgb>{0xFF000000, 0xFFFFFFFF}));
    }
}

TEST(ShellPictures, BoxPhotographAndBannerAreJpegsOfTheirWindowsSizes) {
    struct Case {
        const char* path;
        QSize size;
    };
    for (const Case& c : {Case{"shell/Im_Piccina.jpg", {232, 142}}, Case{"shell/Im_Foto.jpg", {252, 84}}}) {
        SCOPED_TRACE(c.path);
        const QByteArray bytes = readAsset(QString::fromLatin1(c.path));
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
        EXPECT_EQ(QImage::fromData(bytes, "JPG").size(), c.size);
    }
}

TEST(ShellPictures, BannerIsYellowLetteringOnARedOvalOnBlack) {
    const QImage banner = QImage::fromData(readAsset(QStringLiteral("shell/Im_Foto.jpg")), "JPG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(banner.isNull());
    for (QPoint corner : {QPoint(1, 1), QPoint(250, 1), QPoint(1, 82), QPoint(250, 82)})
        EXPECT_LT(QColor(banner.pixel(corner)).value(), 30) << corner.x() << "," << corner.y();
    int red = 0, yellow = 0;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x) {
            const QColor c(banner.pixel(x, y));
            if (c.red() > 120 && c.green() < 70 && c.blue() < 70) ++red;
            if (c.red() > 200 && c.green() > 170 && c.blue() < 110) ++yellow;
        }
    EXPECT_GT(red, banner.width() * banner.height() / 4);
    EXPECT_GT(yellow, 400);
}

}  // namespace

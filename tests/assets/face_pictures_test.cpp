// The face picture, the button caps and the segment pictures, as committed.
#include "face/controls.h"
#include "file_formats.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using assettest::readAsset;
using assettest::readBmpHeader;
using zelvora::ControlId;
using zelvora::PictureKind;

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRedBrown = 0xFF301010;

QString nameOf(const zelvora::ControlInfo& control) {
    return QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size()));
}

QString pathOf(const zelvora::ControlInfo& control) {
    return QStringLiteral("face/") + nameOf(control) + (control.picture == PictureKind::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
}

QImage picture(ControlId id) {
    return QImage::fromData(readAsset(pathOf(zelvora::controlInfo(id)))).convertToFormat(QImage::Format_RGB32);
}

QImage decodedFace() { return picture(ControlId::Im_Base); }

QRgb bottomLeft(const QImage& image) { return image.pixel(0, image.height() - 1); }

TEST(FacePictures, EveryControlWithAPictureOfItsOwnHasAFileOfItsSizeAndColourDepth) {
    for (const auto& control : zelvora::kControls) {
        if (!control.ownsPicture()) continue;
        SCOPED_TRACE(std::string(control.name));
        const QByteArray bytes = readAsset(pathOf(control));
        ASSERT_FALSE(bytes.isEmpty()) << "missing " << pathOf(control).toStdString();
        if (control.picture == PictureKind::Jpeg) {
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF")) << "not a JPEG";
        } else {
            const auto header = readBmpHeader(bytes);
            ASSERT_TRUE(header.has_value()) << "not a bitmap";
            EXPECT_EQ(header->bitsPerPixel, control.picture == PictureKind::TwoColour ? 1 : 24);
            EXPECT_EQ(header->compression, 0);
            EXPECT_EQ(header->width, control.width);
            EXPECT_EQ(header->height, control.height);
        }
        const QImage image = QImage::fromData(bytes);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), control.width);
        EXPECT_EQ(image.height(), control.height);
    }
}

TEST(FacePictures, TwoColourPalettesAreBlackAndWhiteAndEachSegmentHasInk) {
    for (const auto& control : zelvora::kControls) {
        if (control.picture != PictureKind::TwoColour) continue;
        SCOPED_TRACE(std::string(control.name));
        const auto header = readBmpHeader(readAsset(pathOf(control)));
        ASSERT_TRUE(header.has_value());
        const QRgb ink = control.id == ControlId::Im_Building2B ? kRedBrown : kBlack;
        EXPECT_EQ(std::set<QRgb>(header->palette.begin(), header->palette.end()), (std::set<QRgb>{ink, kWhite}));
        const QImage image = picture(control.id);
        int inkPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inkPixels += image.pixel(x, y) == ink ? 1 : 0;
        EXPECT_GT(inkPixels, 0) << "a segment with no mark";
    }
}

TEST(FacePictures, ShortDarkStrokeOfBuilding2IsRedBrownThroughout) {
    const QImage stroke = picture(ControlId::Im_Building2B);
    for (int y = 0; y < stroke.height(); ++y)
        for (int x = 0; x < stroke.width(); ++x) ASSERT_EQ(stroke.pixel(x, y), kRedBrown) << x << "," << y;
}

// A shown opaque full-colour segment must look like strokes drawn on the
// backdrop the program shows, which is the decoded face picture.
TEST(FacePictures, FullColourSegmentsAreRedBrownStrokesOverTheDecodedFace) {
    const QImage face = decodedFace();
    for (const auto& control : zelvora::kControls) {
        if (control.picture != PictureKind::FullColour) continue;
        SCOPED_TRACE(std::string(control.name));
        const QImage image = picture(control.id);
        int strokes = 0, backdrop = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb colour = image.pixel(x, y);
                if (colour == kRedBrown) {
                    ++strokes;
                    continue;
                }
                ++backdrop;
                ASSERT_EQ(colour, face.pixel(control.left + x, control.top + y)) << "pixel " << x << "," << y;
            }
        EXPECT_GT(strokes, 0);
        EXPECT_GT(backdrop, 0);
    }
}

TEST(FacePictures, PixelFactsTheDrawingRuleDependsOn) {
    struct Case {
        ControlId id;
        QRgb bottomLeft;
    };
    for (const Case& c : {Case{ControlId::Im_Heli1Bar1, kBlack}, Case{ControlId::Im_Heli1MR1, kBlack},
                          Case{ControlId::Im_Quake2A, kBlack}, Case{ControlId::Im_TimePM, kBlack},
                          Case{ControlId::Im_TimePP, kBlack}, Case{ControlId::Im_Quake4D, kRedBrown}}) {
        SCOPED_TRACE(std::string(zelvora::controlInfo(c.id).name));
        EXPECT_EQ(bottomLeft(picture(c.id)), c.bottomLeft);
    }
    const QImage bar = picture(ControlId::Im_Heli1Bar1);
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) EXPECT_EQ(bar.pixel(x, y), kBlack) << x << "," << y;
}

TEST(FacePictures, RightHandPicturesMirrorTheLeftHandOnes) {
    for (const auto& [left, right] : {std::pair{ControlId::Im_Heli1ML1, ControlId::Im_Heli1MR1},
                                      std::pair{ControlId::Im_HeliMissL, ControlId::Im_HeliMissR}}) {
        SCOPED_TRACE(std::string(zelvora::controlInfo(right).name));
        const QImage l = picture(left);
        EXPECT_FALSE(l == l.mirrored(true, false)) << "a symmetric picture proves nothing here";
        EXPECT_EQ(picture(right), l.mirrored(true, false));
    }
}

double meanLuminance(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += qGray(image.pixel(x, y));
    return sum / (area.width() * area.height());
}

// How far a colour is from grey: the spread of its channels.
double meanChroma(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            sum += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
        }
    return sum / (area.width() * area.height());
}

// Hiding a cap shows the face's own drawing of the button: it must read as
// a press, darker and greyer than the cap.
TEST(FacePictures, ButtonCapsAreBrighterAndWarmerThanTheFacesOwnDrawing) {
    const QImage face = decodedFace();
    for (ControlId id : {ControlId::Puls_Time, ControlId::Puls_GameA, ControlId::Puls_GameB, ControlId::Puls_Left,
                         ControlId::Puls_Right}) {
        const auto& control = zelvora::controlInfo(id);
        SCOPED_TRACE(std::string(control.name));
        const QImage cap = picture(id);
        // The middle of the cap, away from its rim.
        const QRect middle(control.width / 4, control.height / 4, control.width / 2, control.height / 2);
        const QImage under = face.copy(control.left, control.top, control.width, control.height);
        EXPECT_GT(meanLuminance(cap, middle), meanLuminance(under, middle) + 12);
        EXPECT_GT(meanChroma(cap, middle), meanChroma(under, middle) + 4);
    }
}

// Probes of the photograph: where the desk, card, panel and sky must be.
TEST(FacePictures, FaceShowsDeskCardPanelAndNightSkyInTheirPlaces) {
    const QImage face = decodedFace();
    struct Probe {
        const char* what;
        QPoint at;
        bool (*holds)(const QColor&);
    };
    const Probe probes[] = {
        {"neutral desk outside a rounded corner", {1, 1},
         [](const QColor& c) { return std::abs(c.red() - c.blue()) < 24 && c.value() < 140; }},
        {"cream card below the panel", {200, 290},
         [](const QColor& c) { return c.value() > 180 && c.red() >= c.blue(); }},
        {"dark red panel beside the window", {125, 140},
         [](const QColor& c) { return c.red() > c.green() + 50 && c.value() < 170; }},
        {"dark blue sky at the top of the window", {300, 66},
         [](const QColor& c) { return c.blue() > c.red() + 30 && c.value() < 150; }},
        {"grey sky low in the window", {300, 170},
         [](const QColor& c) { return c.value() > 120 && std::abs(c.red() - c.blue()) < 40; }},
        {"red brick building at the right edge", {409, 198},
         [](const QColor& c) { return c.red() > c.green() + 40; }},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(probe.holds(QColor(face.pixel(probe.at)))) << probe.what << " at " << probe.at.x() << ","
                                                                << probe.at.y() << " is "
                                                                << QColor(face.pixel(probe.at)).name().toStdString();
}

}  // namespace

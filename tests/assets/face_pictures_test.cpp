// The face picture, the button caps and the segment pictures, as committed.
#include "core/face/controls.h"
#include "desktop/face/picture_rule.h"
#include "file_formats.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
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

QString pathOf(const zelvora::ControlInfo& control, int scale = 1) {
    return QStringLiteral("face/") + zelvora::desktop::facePictureFile(control.id, scale);
}

QImage picture(ControlId id, int scale = 1) {
    return QImage::fromData(readAsset(pathOf(zelvora::controlInfo(id), scale))).convertToFormat(QImage::Format_RGB32);
}

QImage decodedFace(int scale = 1) { return picture(ControlId::Im_Base, scale); }

QRgb bottomLeft(const QImage& image) { return image.pixel(0, image.height() - 1); }

// Every check of the pictures holds for each set: 1x, 2x and 3x.
class EveryScale : public ::testing::TestWithParam<int> {
protected:
    int scale() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FacePictures, EveryScale, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& scale) { return std::to_string(scale.param) + "x"; });

TEST_P(EveryScale, EveryControlWithAPictureOfItsOwnHasAFileOfItsSizeAndColourDepth) {
    for (const auto& control : zelvora::kControls) {
        if (!control.ownsPicture()) continue;
        SCOPED_TRACE(std::string(control.name));
        const QByteArray bytes = readAsset(pathOf(control, scale()));
        ASSERT_FALSE(bytes.isEmpty()) << "missing " << pathOf(control, scale()).toStdString();
        if (control.picture == PictureKind::Jpeg) {
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF")) << "not a JPEG";
        } else {
            const auto header = readBmpHeader(bytes);
            ASSERT_TRUE(header.has_value()) << "not a bitmap";
            EXPECT_EQ(header->bitsPerPixel, control.picture == PictureKind::TwoColour ? 1 : 24);
            EXPECT_EQ(header->compression, 0);
            EXPECT_EQ(header->width, control.width * scale());
            EXPECT_EQ(header->height, control.height * scale());
        }
        const QImage image = QImage::fromData(bytes);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), control.width * scale());
        EXPECT_EQ(image.height(), control.height * scale());
    }
}

TEST_P(EveryScale, TwoColourPalettesAreBlackAndWhiteAndEachSegmentHasInk) {
    for (const auto& control : zelvora::kControls) {
        if (control.picture != PictureKind::TwoColour) continue;
        SCOPED_TRACE(std::string(control.name));
        const auto header = readBmpHeader(readAsset(pathOf(control, scale())));
        ASSERT_TRUE(header.has_value());
        const QRgb ink = control.id == ControlId::Im_Building2B ? kRedBrown : kBlack;
        EXPECT_EQ(std::set<QRgb>(header->palette.begin(), header->palette.end()), (std::set<QRgb>{ink, kWhite}));
        const QImage image = picture(control.id, scale());
        int inkPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inkPixels += image.pixel(x, y) == ink ? 1 : 0;
        EXPECT_GT(inkPixels, 0) << "a segment with no mark";
    }
}

TEST_P(EveryScale, ShortDarkStrokeOfBuilding2IsRedBrownThroughout) {
    const QImage stroke = picture(ControlId::Im_Building2B, scale());
    for (int y = 0; y < stroke.height(); ++y)
        for (int x = 0; x < stroke.width(); ++x) ASSERT_EQ(stroke.pixel(x, y), kRedBrown) << x << "," << y;
}

// A shown opaque full-colour segment must look like strokes drawn on the
// backdrop the program shows, which is the decoded face picture.
TEST_P(EveryScale, FullColourSegmentsAreRedBrownStrokesOverTheDecodedFace) {
    const QImage face = decodedFace(scale());
    for (const auto& control : zelvora::kControls) {
        if (control.picture != PictureKind::FullColour) continue;
        SCOPED_TRACE(std::string(control.name));
        const QImage image = picture(control.id, scale());
        int strokes = 0, backdrop = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb colour = image.pixel(x, y);
                if (colour == kRedBrown) {
                    ++strokes;
                    continue;
                }
                ++backdrop;
                ASSERT_EQ(colour, face.pixel(control.left * scale() + x, control.top * scale() + y))
                    << "pixel " << x << "," << y;
            }
        EXPECT_GT(strokes, 0);
        EXPECT_GT(backdrop, 0);
    }
}

TEST_P(EveryScale, PixelFactsTheDrawingRuleDependsOn) {
    struct Case {
        ControlId id;
        QRgb bottomLeft;
    };
    for (const Case& c : {Case{ControlId::Im_Heli1Bar1, kBlack}, Case{ControlId::Im_Heli1MR1, kBlack},
                          Case{ControlId::Im_Quake2A, kBlack}, Case{ControlId::Im_TimePM, kBlack},
                          Case{ControlId::Im_TimePP, kBlack}, Case{ControlId::Im_Quake4D, kRedBrown}}) {
        SCOPED_TRACE(std::string(zelvora::controlInfo(c.id).name));
        EXPECT_EQ(bottomLeft(picture(c.id, scale())), c.bottomLeft);
    }
    const QImage bar = picture(ControlId::Im_Heli1Bar1, scale());
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) EXPECT_EQ(bar.pixel(x, y), kBlack) << x << "," << y;
}

TEST_P(EveryScale, RightHandPicturesMirrorTheLeftHandOnes) {
    for (const auto& [left, right] : {std::pair{ControlId::Im_Heli1ML1, ControlId::Im_Heli1MR1},
                                      std::pair{ControlId::Im_HeliMissL, ControlId::Im_HeliMissR}}) {
        SCOPED_TRACE(std::string(zelvora::controlInfo(right).name));
        const QImage l = picture(left, scale());
        EXPECT_FALSE(l == l.mirrored(true, false)) << "a symmetric picture proves nothing here";
        EXPECT_EQ(picture(right, scale()), l.mirrored(true, false));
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
TEST_P(EveryScale, ButtonCapsAreBrighterAndWarmerThanTheFacesOwnDrawing) {
    const QImage face = decodedFace(scale());
    for (ControlId id : {ControlId::Puls_Time, ControlId::Puls_GameA, ControlId::Puls_GameB, ControlId::Puls_Left,
                         ControlId::Puls_Right}) {
        const auto& control = zelvora::controlInfo(id);
        SCOPED_TRACE(std::string(control.name));
        const QImage cap = picture(id, scale());
        // The middle of the cap, away from its rim.
        const int s = scale();
        const QRect middle(control.width * s / 4, control.height * s / 4, control.width * s / 2,
                           control.height * s / 2);
        const QImage under = face.copy(control.left * s, control.top * s, control.width * s, control.height * s);
        EXPECT_GT(meanLuminance(cap, middle), meanLuminance(under, middle) + 12);
        EXPECT_GT(meanChroma(cap, middle), meanChroma(under, middle) + 4);
    }
}

// Probes of the photograph: where the desk, card, panel and sky must be.
TEST_P(EveryScale, FaceShowsDeskCardPanelAndNightSkyInTheirPlaces) {
    const QImage face = decodedFace(scale());
    struct Probe {
        const char* what;
        QPoint at;
        bool (*holds)(const QColor&);
    };
    // clang-format off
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
    // clang-format on
    for (const Probe& probe : probes) {
        const QPoint at = probe.at * scale();
        EXPECT_TRUE(probe.holds(QColor(face.pixel(at)))) << probe.what << " at " << probe.at.x() << "," << probe.at.y()
                                                         << " is " << QColor(face.pixel(at)).name().toStdString();
    }
}

// The pixels a control's picture puts on the face: what the drawing rule
// keeps for a transparent control, the strokes or the ink otherwise.
std::vector<std::vector<bool>> marks(const zelvora::ControlInfo& control, const QImage& image) {
    const PictureKind kind = zelvora::desktop::drawnKind(control);
    const QRgb leftOut = zelvora::desktop::leftOutColour(image, kind);
    std::vector<std::vector<bool>> mask(static_cast<size_t>(image.height()),
                                        std::vector<bool>(static_cast<size_t>(image.width())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            mask[y][x] = control.transparent               ? !zelvora::desktop::isLeftOut(colour, leftOut)
                         : kind == PictureKind::FullColour ? colour == kRedBrown
                                                           : colour != kWhite;
        }
    return mask;
}

struct Agreement {
    double near;         // share of the marks at scale within one 1x pixel of a 1x mark, and the reverse (the lower)
    double centreShift;  // distance between the marks' centres, in 1x pixels
};

Agreement agreement(const std::vector<std::vector<bool>>& one, const std::vector<std::vector<bool>>& big, int scale) {
    const int height = static_cast<int>(one.size()), width = static_cast<int>(one[0].size());
    auto marked = [](const std::vector<std::vector<bool>>& mask, int x, int y) {
        return y >= 0 && x >= 0 && y < static_cast<int>(mask.size()) && x < static_cast<int>(mask[0].size()) &&
               mask[y][x];
    };
    // A 1x pixel is near a mark of `mask` (at `unit` pixels per 1x pixel) when
    // the mask marks a pixel in it or in one of its eight neighbours.
    auto nearMark = [&](const std::vector<std::vector<bool>>& mask, int unit, int x, int y) {
        for (int py = (y - 1) * unit; py < (y + 2) * unit; ++py)
            for (int px = (x - 1) * unit; px < (x + 2) * unit; ++px)
                if (marked(mask, px, py)) return true;
        return false;
    };
    int bigMarks = 0, bigNear = 0, oneMarks = 0, oneNear = 0;
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x)
            if (big[y][x]) {
                ++bigMarks;
                bigNear += nearMark(one, 1, x / scale, y / scale) ? 1 : 0;
            }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (one[y][x]) {
                ++oneMarks;
                oneNear += nearMark(big, scale, x, y) ? 1 : 0;
            }
    auto centre = [](const std::vector<std::vector<bool>>& mask, double unit) {
        double sx = 0, sy = 0, n = 0;
        for (size_t y = 0; y < mask.size(); ++y)
            for (size_t x = 0; x < mask[y].size(); ++x)
                if (mask[y][x]) {
                    sx += (static_cast<double>(x) + 0.5) / unit;
                    sy += (static_cast<double>(y) + 0.5) / unit;
                    ++n;
                }
        return QPointF(sx / n, sy / n);
    };
    const QPointF shift = centre(big, scale) - centre(one, 1);
    const double near = std::min(bigMarks == 0 ? 1.0 : static_cast<double>(bigNear) / bigMarks,
                                 oneMarks == 0 ? 1.0 : static_cast<double>(oneNear) / oneMarks);
    return {near, std::hypot(shift.x(), shift.y())};
}

// Each larger picture is the same drawing in the same place: reduced to 1x
// its marks fall where the 1x marks are, so a picture drawn a pixel off, or
// a drawing rule that leaves out other shapes at another scale, shows.
TEST(LargerPictures, LineUpWithTheirControlAndKeepTheDrawingRulesShapes) {
    for (int scale : {2, 3}) {
        double shifts = 0;
        int pictures = 0;
        for (const auto& control : zelvora::kControls) {
            if (control.picture != PictureKind::TwoColour && control.picture != PictureKind::FullColour) continue;
            SCOPED_TRACE(std::string(control.name) + " at " + std::to_string(scale) + "x");
            const Agreement a =
                agreement(marks(control, picture(control.id)), marks(control, picture(control.id, scale)), scale);
            EXPECT_GE(a.near, 0.98);
            // Hairlines round to whole 1x pixels, so one picture may differ
            // by up to a pixel; the set as a whole may not drift.
            EXPECT_LE(a.centreShift, 1.0);
            shifts += a.centreShift;
            ++pictures;
        }
        EXPECT_LE(shifts / pictures, 0.15) << "at " << scale << "x";
    }
}

// The face at 2x and 3x, averaged down to 1x, is the 1x face; the same
// drawing moved by one of its own pixels is measurably further from it.
TEST(LargerPictures, FaceLinesUpWithTheOneTimesFace) {
    const QImage one = decodedFace();
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const QImage big = decodedFace(scale);
        ASSERT_EQ(big.size(), one.size() * scale);
        auto difference = [&](int shiftX, int shiftY) {
            double sum = 0;
            int n = 0;
            for (int y = 2; y < one.height() - 2; ++y)
                for (int x = 2; x < one.width() - 2; ++x) {
                    int grey = 0;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            grey += qGray(big.pixel(x * scale + dx + shiftX, y * scale + dy + shiftY));
                    sum += std::abs(static_cast<double>(grey) / (scale * scale) - qGray(one.pixel(x, y)));
                    ++n;
                }
            return sum / n;
        };
        const double aligned = difference(0, 0);
        EXPECT_LT(aligned, 4.0);
        EXPECT_LT(aligned, difference(scale, 0) * 0.8);
        EXPECT_LT(aligned, difference(0, scale) * 0.8);
    }
}

// Drawn for the density, not enlarged: the segments with slopes and curves
// have blocks of `scale` x `scale` pixels that are not all one colour.
TEST(LargerPictures, CurvedSegmentsAreDrawnForTheDensityNotEnlarged) {
    const ControlId curved[] = {ControlId::Im_Num0,     ControlId::Im_Num2,      ControlId::Im_Num8,
                                ControlId::Im_Heli1,    ControlId::Im_HeliMissL, ControlId::Im_Miss1,
                                ControlId::Im_Heli1ML1, ControlId::Im_TimeBell,  ControlId::Im_Fire1,
                                ControlId::Im_Fire3,    ControlId::Im_Smoke1,    ControlId::Im_Quake2A};
    for (int scale : {2, 3})
        for (ControlId id : curved) {
            SCOPED_TRACE(std::string(zelvora::controlInfo(id).name) + " at " + std::to_string(scale) + "x");
            const QImage image = picture(id, scale);
            int mixedBlocks = 0;
            for (int y = 0; y + scale <= image.height(); y += scale)
                for (int x = 0; x + scale <= image.width(); x += scale) {
                    bool mixed = false;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            mixed = mixed || image.pixel(x + dx, y + dy) != image.pixel(x, y);
                    mixedBlocks += mixed ? 1 : 0;
                }
            EXPECT_GT(mixedBlocks, 0) << "every block is one colour: an enlarged 1x picture";
        }
}

}  // namespace

/*
 * Makes the picture of each LCD segment at a given scale, chosen by control id. twoColourSegment
 * gives ink-on-paper pictures in one of three ways: hand-set pixel rows enlarged by pixelScaled;
 * shapes drawn in 1x units and reduced by rasterise at an oversample of 8 (digits, flames, smoke,
 * building outlines, cracks); or solid blocks. A full-colour segment starts from the face's own
 * pixels. fullColourSegment cuts the control's rectangle out of the decoded face and paints
 * kStroke wherever fullColourStrokes gives ink. An id without a case gets paper the size
 * controlInfo gives for it.
 */
#include "segment_pictures.h"

#include "pixel_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

using zelvora::ControlId;

constexpr int kOversample = 8;  // shapes are drawn this much larger, then reduced

// A little man with both arms raised: at a window, on the ledge, and as a
// lost chance.
// The man from his raised hands down to his knees, shared by both poses.
QImage manWithLegs(std::initializer_list<std::string_view> legs) {
    // clang-format off
    std::vector<std::string_view> rows{
        "#...........#",
        "##...###...##",
        ".#..#####..#.",
        ".##.#####.##.",
        "..#..###..#..",
        "..##..#..##..",
        "...#######...",
        "....#####....",
        "....#####....",
        "....#####....",
        "....##.##....",
        "....##.##....",
    };
    // clang-format on
    rows.insert(rows.end(), legs);
    // The twelve shared rows are 13 wide, and the leg rows are appended below them. So the leg
    // rows must also be 13 wide, or fromRows throws.
    return fromRows(rows);
}

// The standing pose, with four leg rows: 16 rows tall and 13 wide.
QImage man() {
    // clang-format off
    return manWithLegs({
        "...##...##...",
        "...##...##...",
        "..##.....##..",
        ".###.....###.",
    });
    // clang-format on
}

// The same man lying level beside the ladder, both raised arms gripping it
// and his legs trailing together: the standing man turned a quarter.
QImage hangingManLeft() {
    // clang-format off
    const QImage standing = manWithLegs({
        "....##.##....",
        "....##..##...",
        "...###..###..",
    });
    // clang-format on
    return standing.transformed(QTransform().rotate(90));
}

// Twin rotors, seen from the side, nose to the right; the winch sits over
// the ladder's place.
QImage helicopter() {
    // clang-format off
    return fromRows({
        "################.....################",
        "......###...................###......",
        ".....#####.................#####.....",
        "....#######...............#######....",
        "...#################################.",
        "..###################################",
        "..###..##..##..##..##..#####.....####",
        "..###..##..##..##..##..####......####",
        "..###################################",
        "...################################..",
        ".....############################....",
        "........######################.......",
        "..........#.......###......#.........",
        ".........###.......#......###........",
        ".........###.......#......###........",
        "...................#.................",
        "...................#.................",
        "...................#.................",
        ".................#####...............",
        "..................###................",
    });
    // clang-format on
}

// Tipped nose first into the ground at the left edge: the rear rotor still
// whole, the front one snapped off at the mast with its blade flung away,
// wheels and windows as on the flying helicopter, wreckage strewn below.
QImage crashedHelicopterLeft() {
    // clang-format off
    return fromRows({
        "........##...##..",
        "........##....##.",
        ".......##......##",
        ".......##........",
        "......##...####..",
        "......##..######.",
        ".....##..##..##..",
        ".....######..##..",
        "....##..########.",
        "....##..########.",
        "...##..##..##....",
        "...##..##..##..#.",
        "......######.....",
        "......######.....",
        "#....##..##......",
        "#....##..##......",
        "#.##########.....",
        "#...########.....",
        "...######........",
        "....####.........",
        ".............#...",
        ".#...............",
        "...........##....",
        "...#....#.....#..",
        "..#.#..#.#.......",
        "#################",
    });
    // clang-format on
}

QImage bell() {
    // clang-format off
    return fromRows({
        "..........##..........",
        "........######........",
        ".......########.......",
        "..#...##########...#..",
        ".#....##########....#.",
        ".#...############...#.",
        "#....############....#",
        "#....############....#",
        "#....############....#",
        ".#..##############..#.",
        ".#..##############..#.",
        "..#################...",
        "...################...",
        "..##################..",
        "..##################..",
        ".........####.........",
        "..........##..........",
    });
    // clang-format on
}

QImage pmLettering() {
    // clang-format off
    return fromRows({
        "####....#...#...",
        "#...#...##.##...",
        "#...#...#.#.#...",
        "####....#...#...",
        "#.......#...#...",
        "#.......#...#...",
        "#.....#.#...#.#.",
    });
    // clang-format on
}

// Two 3 × 3 dots with three empty rows between them, in a picture 3 wide and 10 tall.
QImage colon() {
    // clang-format off
    return fromRows({
        "...",
        "###",
        "###",
        "###",
        "...",
        "...",
        "...",
        "###",
        "###",
        "###",
    });
    // clang-format on
}

// Seven-segment digits: bevelled bars three pixels thick with hairline gaps.
QImage digit(int value, int scale) {
    // Lists each digit's lit bars by the usual seven-segment letters: a top, b upper right, c
    // lower right, d bottom, e lower left, f upper left, g middle. value indexes it directly, so
    // it must lie in 0 to 9.
    static constexpr std::array<const char*, 10> kLit = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                                         "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const std::string lit = kLit[static_cast<size_t>(value)];
    // Drawn on a 15 × 22 grid; a pixel is ink at half coverage.
    return rasterise(15, 22, scale, kOversample, 0.5, [&](QPainter& p) {
        constexpr double t = 3.0;   // stroke
        constexpr double g = 0.55;  // gap at the joints
        constexpr double w = 15.0, h = 22.0, mid = 11.0;
        auto horizontal = [&](double y) {
            QPolygonF s;
            // A horizontal bar is a hexagon pointed at both ends, its tips held back by the gap g
            // so bars never touch. For 'a' at y 1.5 it spans y 0 to 3, with tips at x 0.55 + 1.5 =
            // 2.05 and 15 − 0.55 − 1.5 = 12.95.
            s << QPointF(g + t / 2, y) << QPointF(g + t, y - t / 2) << QPointF(w - g - t, y - t / 2)
              << QPointF(w - g - t / 2, y) << QPointF(w - g - t, y + t / 2) << QPointF(g + t, y + t / 2);
            p.drawPolygon(s);
        };
        auto vertical = [&](double x, double y0, double y1) {
            QPolygonF s;
            // A vertical bar is the same hexagon stood upright, centred on x, with its tips at y0
            // + g and y1 − g. 'f' runs from y 2.05 to 10.45.
            s << QPointF(x, y0 + g) << QPointF(x + t / 2, y0 + g + t / 2) << QPointF(x + t / 2, y1 - g - t / 2)
              << QPointF(x, y1 - g) << QPointF(x - t / 2, y1 - g - t / 2) << QPointF(x - t / 2, y0 + g + t / 2);
            p.drawPolygon(s);
        };
        for (char s : lit) {
            switch (s) {
            // Outer bars are centred half a stroke in from the edges (1.5 and 20.5, or x 1.5 and
            // 13.5), so they reach the picture's border. The middle bar sits at 11.
            case 'a': horizontal(t / 2); break;
            case 'g': horizontal(mid); break;
            case 'd': horizontal(h - t / 2); break;
            case 'f': vertical(t / 2, t / 2, mid); break;
            case 'b': vertical(w - t / 2, t / 2, mid); break;
            case 'e': vertical(t / 2, mid, h - t / 2); break;
            case 'c': vertical(w - t / 2, mid, h - t / 2); break;
            // Letters other than a to g draw nothing.
            default: break;
            }
        }
    });
}

// A flame: the outer tongue with an inner tongue cut out of it, so that
// the mark reads as fire and not as a blot.
QImage flame(int width, int height, int scale, const QPainterPath& outer, const QPainterPath& inner) {
    return rasterise(width, height, scale, kOversample, 0.5, [&](QPainter& p) {
        // Odd-even filling turns the inner tongue, which lies inside the outer one, into a hole.
        // An empty inner path leaves the flame solid.
        QPainterPath shape = outer;
        shape.addPath(inner);
        shape.setFillRule(Qt::OddEvenFill);
        p.drawPath(shape);
    });
}

// Lines of even weight: smoke curls, cracks, outlines.
QImage strokes(int width, int height, int scale, double weight, const std::function<void(QPainterPath&)>& build) {
    // A line pixel needs only 45 % of its area covered, so a thin line keeps more of its pixels
    // than at the 0.5 used for filled shapes.
    return rasterise(width, height, scale, kOversample, 0.45, [&](QPainter& p) {
        QPainterPath path;
        build(path);
        // The pen width is in 1x units, because the painter handed over is already scaled.
        p.setPen(QPen(Qt::white, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    // The first point starts the path and each later one extends it; an empty list gives an empty
    // path.
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// Tall flame climbing the left wall of the burning building.
QImage tallFlame(int scale) {
    // The outline rises from a base between x 4 and 14.5 on y 46 to two tongues with tips at (6,
    // 0) and (18, 5), dipping to (11.5, 19) between them.
    QPainterPath outer;
    outer.moveTo(4, 46);
    outer.cubicTo(0, 38, 0.5, 30, 3.5, 24);
    outer.cubicTo(6, 18, 2.5, 11, 6, 0);
    outer.cubicTo(10, 7, 12.5, 12, 11.5, 19);
    outer.cubicTo(13.5, 15, 15.5, 11, 18, 5);
    outer.cubicTo(20.5, 13, 17.5, 21, 18.5, 28);
    outer.cubicTo(19.5, 36, 17.5, 42, 14.5, 46);
    outer.closeSubpath();
    QPainterPath inner;
    // The inner tongue, hollowed out of the outer one by the odd-even fill.
    inner.moveTo(8.5, 38);
    inner.cubicTo(6.5, 33, 7, 28, 8.5, 24);
    inner.cubicTo(9.5, 27, 10.5, 25, 12, 21.5);
    inner.cubicTo(14.5, 28, 14, 34, 11.5, 38);
    inner.closeSubpath();
    return flame(20, 46, scale, outer, inner);
}

// Thin flame curling round the right edge of the burning building.
QImage curvedFlame(int scale) {
    QPainterPath outer;
    // One tongue with its tip at (3, 0) and its base from x 3 to 6.5 on y 29, on a 10 × 29 grid.
    outer.moveTo(3, 29);
    outer.cubicTo(-0.5, 21, 5, 14, 3, 0);
    outer.cubicTo(9, 7, 10.5, 16, 8.5, 22);
    outer.cubicTo(7.5, 26, 7, 28, 6.5, 29);
    outer.closeSubpath();
    QPainterPath inner;
    inner.moveTo(4.8, 25);
    inner.cubicTo(3.8, 20, 5.5, 16, 5.5, 12);
    inner.cubicTo(7, 16, 7, 20, 5.8, 25);
    inner.closeSubpath();
    return flame(10, 29, scale, outer, inner);
}

// Flame bursting out of a window and licking up the wall.
QImage windowFlame(int width, int height, int scale) {
    // Every point is a fraction of the width and height, so one shape serves both the 14 × 24 and
    // the 13 × 19 fires. Control points a little outside the grid (−0.2, w × 1.04) are cut off by
    // the canvas.
    const double w = width, h = height;
    QPainterPath outer;
    outer.moveTo(w * 0.12, h);
    outer.cubicTo(-0.2, h * 0.62, w * 0.28, h * 0.42, w * 0.22, 0);
    outer.cubicTo(w * 0.48, h * 0.2, w * 0.56, h * 0.32, w * 0.55, h * 0.42);
    outer.cubicTo(w * 0.7, h * 0.32, w * 0.86, h * 0.22, w * 0.9, h * 0.08);
    outer.cubicTo(w * 1.04, h * 0.4, w, h * 0.7, w * 0.86, h);
    outer.closeSubpath();
    QPainterPath inner;
    inner.moveTo(w * 0.34, h * 0.9);
    inner.cubicTo(w * 0.24, h * 0.7, w * 0.34, h * 0.58, w * 0.4, h * 0.48);
    inner.cubicTo(w * 0.5, h * 0.6, w * 0.6, h * 0.55, w * 0.7, h * 0.45);
    inner.cubicTo(w * 0.78, h * 0.62, w * 0.74, h * 0.8, w * 0.64, h * 0.9);
    inner.closeSubpath();
    return flame(width, height, scale, outer, inner);
}

QImage smokeCurls(int scale) {
    // Two separate curls, each begun with its own moveTo so no line joins them.
    return strokes(12, 18, scale, 1.7, [](QPainterPath& p) {
        p.moveTo(3, 17);
        p.cubicTo(0.5, 14, 2, 10.5, 5, 11);
        p.cubicTo(8, 11.5, 7.5, 15, 5.5, 14.5);
        p.moveTo(7, 9.5);
        p.cubicTo(4.5, 7, 6, 2.5, 9, 2.5);
        p.cubicTo(11.5, 3, 11, 6.5, 9, 6);
    });
}

QImage smokeMarks(int scale) {
    // Two short strokes, 1.6 wide, one above the other on a 6 × 17 grid.
    return strokes(6, 17, scale, 1.6, [](QPainterPath& p) {
        p.moveTo(2, 16);
        p.cubicTo(0.2, 13.5, 4.8, 11.5, 3, 8.5);
        p.moveTo(3.5, 6.5);
        p.cubicTo(1.8, 4.5, 5.2, 3, 3.8, 0.8);
    });
}

constexpr double kWall = 2.0;  // the stroke of every building outline

// The upper storeys of building 2, with a window; the lower right wall is
// broken here and made whole by the short dark stroke of its own segment.
QImage building2Upper(int scale) {
    QImage image = rasterise(32, 46, scale, kOversample, 0.5, [](QPainter& p) {
        p.drawRect(QRectF(0, 0, 32, kWall));   // roof
        p.drawRect(QRectF(0, 0, kWall, 46));   // left wall
        // The right wall stops at y 34 and steps in to x 26, so the lower storey is narrower.
        p.drawRect(QRectF(30, 0, kWall, 34));  // right wall
        p.drawRect(QRectF(26, 32, 6, kWall));  // step in
        p.drawRect(QRectF(0, 24, 26, 1));      // floor line
        p.drawRect(QRectF(7, 7, 13, kWall));   // window
        p.drawRect(QRectF(7, 7, kWall, 12));
        p.drawRect(QRectF(18, 7, kWall, 12));
        p.drawRect(QRectF(7, 17, 13, kWall));
        p.drawRect(QRectF(12.5, 9, 1, 8));
        // Draws dashes on x 26 to 28 at y 34, 38 and 42, each 2 high, with 2-pixel gaps that leave
        // the wall broken. The Im_Building2B block is 2 wide, the wall's width, and 12 tall, the
        // span from 34 to 46.
        for (double y = 34; y < 46; y += 4) p.drawRect(QRectF(26, y, kWall, 2));  // broken wall
        p.drawRect(QRectF(6, 30, 5, 1));
        p.drawRect(QRectF(15, 36, 5, 1));
        p.drawRect(QRectF(5, 41, 4, 1));
    });
    return image;
}

QImage building3Upper(int scale) {
    // A 19 × 26 outline: roof, two full-height walls, one window, and a short mark at y 21.
    return rasterise(19, 26, scale, kOversample, 0.5, [](QPainter& p) {
        p.drawRect(QRectF(0, 0, 19, kWall));
        p.drawRect(QRectF(0, 0, kWall, 26));
        p.drawRect(QRectF(17, 0, kWall, 26));
        p.drawRect(QRectF(4, 6, 8, kWall));
        p.drawRect(QRectF(4, 6, kWall, 11));
        p.drawRect(QRectF(10, 6, kWall, 11));
        p.drawRect(QRectF(4, 15, 8, kWall));
        p.drawRect(QRectF(5, 21, 4, 1));
    });
}

QImage building4Upper(int scale) {
    return rasterise(21, 52, scale, kOversample, 0.5, [](QPainter& p) {
        p.drawRect(QRectF(0, 0, 21, kWall));
        p.drawRect(QRectF(0, 0, kWall, 52));
        p.drawRect(QRectF(19, 0, kWall, 52));
        p.drawRect(QRectF(0, 24, 21, 1));
        // The same window in each of the two storeys, which meet at the floor line at y 24.
        for (double top : {6.0, 30.0}) {
            p.drawRect(QRectF(5, top, 11, kWall));
            p.drawRect(QRectF(5, top, kWall, 12));
            p.drawRect(QRectF(14, top, kWall, 12));
            p.drawRect(QRectF(5, top + 10, 11, kWall));
        }
        p.drawRect(QRectF(4, 46, 5, 1));
        p.drawRect(QRectF(12, 48, 5, 1));
    });
}

// A crack: a jagged line, with its last point made sure to be ink, so a
// crack can end on a chosen pixel (at larger scales, on that pixel's block).
QImage crack(int width, int height, int scale, double weight, std::initializer_list<QPointF> points, QPoint mustBeInk) {
    // mustBeInk is in 1x pixels. After the stroke is drawn, the whole scale × scale block it grows
    // to is set to ink. For Im_Quake2A at scale 3, (0, 33) fills x 0 to 2 and y 99 to 101, the
    // block under the last point (0.5, 33.5).
    QImage image = strokes(width, height, scale, weight, [&](QPainterPath& p) { p.addPath(polyline(points)); });
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) image.setPixel(mustBeInk * scale + QPoint(dx, dy), kInk);
    return image;
}

}  // namespace

// Digits, flames, smoke, outlines and cracks are drawn fresh from shapes at each scale. The
// hand-set pictures go through pixelScaled, so those ids throw at any scale other than 1, 2 or 3.
QImage twoColourSegment(ControlId id, int scale) {
    switch (id) {
    case ControlId::Im_Num0: return digit(0, scale);
    case ControlId::Im_Num1: return digit(1, scale);
    case ControlId::Im_Num2: return digit(2, scale);
    case ControlId::Im_Num3: return digit(3, scale);
    case ControlId::Im_Num4: return digit(4, scale);
    case ControlId::Im_Num5: return digit(5, scale);
    case ControlId::Im_Num6: return digit(6, scale);
    case ControlId::Im_Num7: return digit(7, scale);
    case ControlId::Im_Num8: return digit(8, scale);
    case ControlId::Im_Num9: return digit(9, scale);
    case ControlId::Im_TimePM: return pixelScaled(pmLettering(), scale);
    case ControlId::Im_TimePP: return pixelScaled(colon(), scale);
    case ControlId::Im_TimeBell: return pixelScaled(bell(), scale);
    case ControlId::Im_Miss1: return pixelScaled(man(), scale);
    case ControlId::Im_HeliMissL: return pixelScaled(crashedHelicopterLeft(), scale);
    // The right-hand wreck is the left one mirrored after enlarging, so one hand-set picture
    // serves both sides.
    case ControlId::Im_HeliMissR: return mirrored(pixelScaled(crashedHelicopterLeft(), scale));
    case ControlId::Im_Heli1: return pixelScaled(helicopter(), scale);
    case ControlId::Im_Heli1ML1: return pixelScaled(hangingManLeft(), scale);
    // Solid blocks need no drawing: a 3 × 18 ink bar, and building 2's 2 × 12 block in kStroke
    // rather than kInk.
    case ControlId::Im_Heli1Bar1: return filled(3, 18, scale, kInk);
    case ControlId::Im_Heli1MR1: return mirrored(pixelScaled(hangingManLeft(), scale));
    case ControlId::Im_Building2B: return filled(2, 12, scale, kStroke);
    case ControlId::Im_Fire1: return tallFlame(scale);
    case ControlId::Im_Fire2: return curvedFlame(scale);
    // The two window fires share one proportional shape at different sizes.
    case ControlId::Im_Fire3: return windowFlame(14, 24, scale);
    case ControlId::Im_Fire4: return windowFlame(13, 19, scale);
    case ControlId::Im_Smoke1: return smokeCurls(scale);
    case ControlId::Im_Smoke2: return smokeMarks(scale);
    case ControlId::Im_Building2A: return building2Upper(scale);
    case ControlId::Im_Building3A: return building3Upper(scale);
    case ControlId::Im_Building4: return building4Upper(scale);
    // Each crack takes its size, line weight, points in 1x units, and the pixel it must end on.
    case ControlId::Im_Quake2A:
        return crack(7, 34, scale, 1.5,
                     {{5.5, 0}, {2.5, 5}, {5, 9}, {1.5, 14}, {4.5, 19}, {1.5, 24}, {4, 28}, {0.5, 33.5}}, {0, 33});
    case ControlId::Im_Quake4A:
        return crack(7, 25, scale, 1.5, {{6.5, 0.5}, {3.5, 5}, {5.5, 9}, {2, 14}, {4, 18.5}, {0.8, 24.2}}, {0, 24});
    case ControlId::Im_Quake4C:
        return crack(3, 16, scale, 1.4, {{2.2, 0.5}, {0.8, 4}, {2.2, 8}, {0.8, 12}, {1.5, 15.5}}, {1, 15});
    default: break;
    }
    // Any other id gets paper the size of its control, so it still gets a picture.
    const auto& control = zelvora::controlInfo(id);
    return filled(control.width, control.height, scale, kPaper);
}

// Returns an ink-on-paper mask of the dark strokes that go over a full-colour segment. Ids without
// strokes get an all-paper mask, which leaves the face crop unchanged.
QImage fullColourStrokes(ControlId id, int scale) {
    switch (id) {
    case ControlId::Im_Smoke3:
        return strokes(6, 15, scale, 1.4, [](QPainterPath& p) {
            p.moveTo(2, 14.5);
            p.cubicTo(0.3, 11, 5.5, 9, 3.5, 5.5);
            p.cubicTo(2.5, 3.5, 3.5, 1, 5, 1);
        });
    // A solid flame: the empty inner path cuts no hole.
    case ControlId::Im_Fire5: {
        QPainterPath outer;
        outer.moveTo(1.2, 20);
        outer.cubicTo(-0.3, 13, 2.8, 8, 2, 0);
        outer.cubicTo(5.2, 7, 5.2, 14, 3.8, 20);
        outer.closeSubpath();
        return flame(5, 20, scale, outer, QPainterPath());
    }
    case ControlId::Im_Building3B:
        // Masonry courses on the standing wall piece, and its broken top.
        return strokes(8, 26, scale, 1.0, [](QPainterPath& p) {
            p.addPath(polyline({{0.5, 10.5}, {3, 9}, {5, 11}, {7.5, 9.5}}));
            for (double y : {15.5, 20.5, 25.0}) p.addPath(polyline({{1, y}, {6.5, y}}));
        });
    case ControlId::Im_Quake2B: return crack(6, 10, scale, 1.3, {{0.5, 0.5}, {3.5, 3}, {1.5, 6}, {4.5, 9.5}}, {4, 9});
    case ControlId::Im_Quake3A:
        return crack(6, 30, scale, 1.3, {{3, 0.5}, {1, 6}, {4, 11}, {1.5, 16}, {4.5, 21}, {2, 25}, {3.5, 29.5}},
                     {3, 29});
    case ControlId::Im_Quake3B:
        return crack(3, 27, scale, 1.2, {{1.5, 0.5}, {0.5, 5}, {2.3, 10}, {0.6, 15}, {2.3, 20}, {1, 26.5}}, {1, 26});
    case ControlId::Im_Quake4B:
        return crack(6, 14, scale, 1.3, {{4.5, 0.5}, {1.5, 4}, {4, 7.5}, {1, 11}, {2.5, 13.5}}, {2, 13});
    case ControlId::Im_Quake4D:
        return crack(3, 36, scale, 1.2, {{2, 0.5}, {0.6, 6}, {2.3, 12}, {0.6, 18}, {2.3, 24}, {0.7, 30}, {0.5, 35.5}},
                     {0, 35});
    default: break;
    }
    const auto& control = zelvora::controlInfo(id);
    return filled(control.width, control.height, scale, kPaper);
}

// decodedFace must be the face at the same scale, because the control's rectangle is multiplied by
// scale to cut the crop: a control left of 100 at 2x starts at x 200.
QImage fullColourSegment(ControlId id, const QImage& decodedFace, int scale) {
    const auto& control = zelvora::controlInfo(id);
    QImage picture =
        decodedFace.copy(control.left * scale, control.top * scale, control.width * scale, control.height * scale)
            .convertToFormat(QImage::Format_RGB32);
    const QImage strokes = fullColourStrokes(id, scale);
    // The mask is read at the crop's coordinates, so it must be at least as large as the crop.
    // Only pixels that are exactly kInk are repainted, in kStroke; the rest keep the face's
    // colours.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (strokes.pixel(x, y) == kInk) picture.setPixel(x, y, kStroke);
    return picture;
}

}  // namespace artgen

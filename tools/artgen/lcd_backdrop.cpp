/*
 * Paints the coloured scene behind the LCD segments into kLcdWindow, working in face pixels, so
 * the window spans x 145 to 412 and y 64 to 244. paintLcdBackdrop is the only entry point. It
 * clips to the window and calls the painters back to front, so later shapes cover earlier ones.
 * The painters share nothing but the painter itself. Those that draw fills or outlines set their
 * own pen and brush first, so call order decides only what overlaps what. Every building stands on
 * y 244, the window's bottom edge, and the brick building's body ends at x 412, its right edge.
 */
#include "lcd_backdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <initializer_list>

namespace artgen {
namespace {

const QColor kTowerRed(182, 46, 40);
const QColor kSilhouette(104, 30, 32);
const QColor kRuinGrey(132, 134, 140);
const QColor kRuinShade(108, 110, 118);
const QColor kRuinEdge(84, 86, 94);
const QColor kBrokenWindow(72, 74, 88);
const QColor kLitWindow(216, 196, 142);
const QColor kStone(152, 145, 136);
const QColor kBrick(160, 62, 46);
const QColor kMortar(124, 44, 34);

// Wraps a brace list of points as a polygon so the outlines below can be written inline;
// drawPolygon closes it back to the first point.
QPolygonF polygon(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

void paintSky(QPainter& p) {
    const QRectF window(kLcdWindow);
    // The gradient runs from dark blue at the window's top to pale grey at its bottom, where the
    // buildings stand.
    QLinearGradient sky(0, window.top(), 0, window.bottom());
    sky.setColorAt(0.00, QColor(54, 66, 116));
    sky.setColorAt(0.30, QColor(92, 104, 140));
    sky.setColorAt(0.62, QColor(146, 150, 162));
    sky.setColorAt(1.00, QColor(182, 182, 180));
    p.fillRect(window, sky);
    // The burning building lights the haze around it.
    QRadialGradient glow(QPointF(192, 214), 78);
    // The glow covers the whole window but is visible only within 78 pixels of (192, 214), a point
    // inside the burning building's body (x 168 to 212). It fades from alpha 70 to nothing.
    glow.setColorAt(0, QColor(236, 150, 96, 70));
    glow.setColorAt(1, QColor(236, 150, 96, 0));
    p.fillRect(window, glow);
}

// The red lattice mast at the left edge.
void paintTower(QPainter& p) {
    // Each leg runs from a foot on y 244 to the top at y 99, narrowing from 20 pixels apart to 9.
    const QPointF leftFoot(146.5, 244), rightFoot(166.5, 244);
    const QPointF leftTop(152, 99), rightTop(161, 99);
    p.setPen(QPen(kTowerRed, 1.7));
    p.drawLine(leftFoot, leftTop);
    p.drawLine(rightFoot, rightTop);
    p.setPen(QPen(kTowerRed, 0.9));
    // Gives the x of the line through a and b at height y. On the left leg at y 240: 146.5 + 5.5 ×
    // (−4) / (−145) ≈ 146.65, so the rungs follow the taper.
    auto xAt = [](QPointF a, QPointF b, double y) { return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()); };
    bool fromLeft = true;
    // Draws 13 rungs, at y 240, 229 and so on down to 108, each with one diagonal up to the next
    // rung 11 pixels higher. fromLeft flips every time, so the diagonals zigzag into a lattice.
    for (double y = 240; y > 104; y -= 11) {
        const double next = y - 11;
        p.drawLine(QPointF(xAt(leftFoot, leftTop, y), y), QPointF(xAt(rightFoot, rightTop, y), y));
        if (fromLeft)
            p.drawLine(QPointF(xAt(leftFoot, leftTop, y), y), QPointF(xAt(rightFoot, rightTop, next), next));
        else
            p.drawLine(QPointF(xAt(rightFoot, rightTop, y), y), QPointF(xAt(leftFoot, leftTop, next), next));
        fromLeft = !fromLeft;
    }
    // A cross-bar over the leg tops, a short mast above it, and a small red light at the mast's
    // tip.
    p.setPen(QPen(kTowerRed, 1.6));
    p.drawLine(QPointF(149, 99), QPointF(164, 99));
    p.drawLine(QPointF(156.5, 99), QPointF(156.5, 86));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 92, 70));
    p.drawEllipse(QPointF(156.5, 85.5), 1.6, 1.6);
}

// Far buildings, flat dark red against the sky.
void paintSilhouettes(QPainter& p) {
    // Every block's bottom lies on y 244, for example 212 + 32 and 196 + 48.
    p.setPen(Qt::NoPen);
    p.setBrush(kSilhouette);
    for (const QRectF& r : {QRectF(158, 212, 14, 32), QRectF(210, 196, 14, 48), QRectF(236, 214, 22, 30),
                            QRectF(268, 222, 16, 22), QRectF(292, 212, 12, 32), QRectF(334, 206, 22, 38)})
        p.drawRect(r);
    // Lays a one-pixel lighter strip along the top edge of three blocks, matching their x, y and
    // width.
    p.setBrush(QColor(130, 44, 44));
    for (const QRectF& r : {QRectF(210, 196, 14, 1), QRectF(334, 206, 22, 1), QRectF(292, 212, 12, 1)}) p.drawRect(r);
}

// Building 1, which burns: an upright stone block with lit windows.
void paintBurningBuilding(QPainter& p) {
    // The body spans x 168 to 212 and y 158 to 244. The horizontal gradient runs from slightly
    // lighter to darker stone across its face.
    const QRectF body(168, 158, 44, 86);
    p.setPen(Qt::NoPen);
    QLinearGradient stone(body.left(), 0, body.right(), 0);
    stone.setColorAt(0, kStone.lighter(108));
    stone.setColorAt(1, kStone.darker(112));
    p.setBrush(stone);
    p.drawRect(body);
    // One darker brush draws the cornice, two pixels wider than the body on each side, and thin
    // storey bands at y 188 and 213.
    p.setBrush(kStone.darker(135));
    p.drawRect(QRectF(166, 156, 48, 3));  // cornice
    p.drawRect(QRectF(168, 188, 44, 1.2));
    p.drawRect(QRectF(168, 213, 44, 1.2));
    // The same window rectangles are drawn twice: first as warm fills with no pen, then as dark
    // outlines with no brush. The fills must come first, or they would cover the frames.
    p.setBrush(kLitWindow);
    for (const QRectF& w :
         {QRectF(186, 163, 19, 20), QRectF(172, 166, 9, 14), QRectF(172, 194, 9, 14), QRectF(183, 194, 10, 16),
          QRectF(197, 194, 10, 16), QRectF(172, 218, 9, 14), QRectF(184, 218, 9, 15), QRectF(197, 218, 10, 15)})
        p.drawRect(w);
    // Window frames, so that the openings read as openings.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kStone.darker(160), 0.8));
    for (const QRectF& w :
         {QRectF(186, 163, 19, 20), QRectF(172, 166, 9, 14), QRectF(172, 194, 9, 14), QRectF(183, 194, 10, 16),
          QRectF(197, 194, 10, 16), QRectF(172, 218, 9, 14), QRectF(184, 218, 9, 15), QRectF(197, 218, 10, 15)})
        p.drawRect(w);
    // Dark lines down both side edges set the block off from the sky and the silhouettes behind
    // it.
    p.setPen(QPen(kStone.darker(170), 1.0));
    p.drawLine(QPointF(168, 158), QPointF(168, 244));
    p.drawLine(QPointF(212, 158), QPointF(212, 244));
}

// Fills a jagged outline with a left-to-right grey gradient spanning its own bounding box and
// edges it with a one-pixel pen. It then lays dark windows over it with no pen. Window rectangles
// are given in face pixels, not relative to the outline.
void paintRuin(QPainter& p, const QPolygonF& outline, std::initializer_list<QRectF> windows) {
    const QRectF bounds = outline.boundingRect();
    QLinearGradient wall(bounds.left(), 0, bounds.right(), 0);
    wall.setColorAt(0, kRuinGrey);
    wall.setColorAt(1, kRuinShade);
    p.setPen(QPen(kRuinEdge, 1.0));
    p.setBrush(wall);
    p.drawPolygon(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrokenWindow);
    for (const QRectF& w : windows) p.drawRect(w);
}

// Buildings 2 to 4: what the quake leaves standing. Their upper storeys are
// LCD segments and sit on these jagged tops.
void paintRuins(QPainter& p) {
    // clang-format off
    paintRuin(p, polygon({{222, 244}, {222, 210}, {227, 208}, {233, 212}, {239, 209}, {245, 212}, {250, 209}, {250, 197},
                          {253, 195}, {256, 198}, {256, 244}}),
              {QRectF(226, 217, 6, 8), QRectF(237, 217, 6, 8), QRectF(226, 231, 6, 8), QRectF(237, 231, 6, 8),
               QRectF(251, 219, 3, 8)});
    // The three ruins abut: the first spans x 222 to 256, this one 256 to 300, and the next 300 to
    // 352. Each shares an edge x with its neighbour, and all stand on y 244.
    paintRuin(p, polygon({{256, 244}, {256, 210}, {259, 211}, {264, 208}, {270, 213}, {276, 210}, {277, 231}, {289, 231},
                          {289, 215}, {293, 213}, {297, 216}, {300, 231}, {300, 244}}),
              {QRectF(258, 218, 6, 8), QRectF(268, 219, 5, 8), QRectF(259, 232, 6, 7), QRectF(281, 235, 6, 6),
               QRectF(291, 221, 4, 6)});
    paintRuin(p, polygon({{300, 244}, {300, 184}, {304, 181}, {308, 185}, {313, 182}, {313, 235}, {335, 235}, {335, 189},
                          {340, 186}, {344, 190}, {348, 185}, {352, 188}, {352, 244}}),
              {QRectF(307, 190, 4, 7), QRectF(307, 208, 4, 7), QRectF(307, 226, 4, 7), QRectF(338, 196, 5, 8),
               QRectF(338, 210, 5, 8), QRectF(338, 224, 5, 8), QRectF(318, 238, 6, 5)});
    // clang-format on
}

// The tall brick building at the right edge: arched windows, and a stone
// ledge on top where the rescued men are set down.
void paintBrickBuilding(QPainter& p) {
    // The body spans x 356 to 412 and y 163 to 244, reaching the window's right edge.
    const QRectF body(356, 163, 56, 81);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrick);
    p.drawRect(body);
    p.setBrush(kMortar);
    // Mortar courses, each 0.7 high, every 3.5 pixels from y 166 down to the bottom at 244.
    for (double y = body.top() + 3; y < body.bottom(); y += 3.5) p.drawRect(QRectF(body.left(), y, body.width(), 0.7));
    p.setBrush(QColor(58, 24, 28));
    // Draws a round-headed opening w wide and h tall with its top-left at (x, y). The straight
    // sides rise to y + w/2, a half circle (from 180°, swept −180°) goes over the top, and the
    // shape closes along the bottom. arch(362, 172, 10, 20) covers x 362 to 372 and y 172 to 192.
    auto arch = [&](double x, double y, double w, double h) {
        QPainterPath path;
        path.moveTo(x, y + h);
        path.lineTo(x, y + w / 2);
        path.arcTo(QRectF(x, y, w, w), 180, -180);
        path.lineTo(x + w, y + h);
        path.closeSubpath();
        p.drawPath(path);
    };
    for (double x : {362.0, 378.0, 394.0}) {
        arch(x, 172, 10, 20);
        arch(x, 202, 10, 20);
    }
    // Pale sills under both window rows at y 192 and 222. Each is one pixel wider than its opening
    // on both sides: 361 to 373 for the opening at 362.
    p.setBrush(QColor(196, 178, 156));
    for (double x : {361.0, 377.0, 393.0}) {
        p.drawRect(QRectF(x, 192, 12, 1.5));
        p.drawRect(QRectF(x, 222, 12, 1.5));
    }
    // Ground-floor arcade.
    p.setBrush(QColor(58, 24, 28));
    // Four lower arches, 9 wide and 14 tall, whose bottoms at 230 + 14 = 244 meet the ground.
    for (double x : {359.0, 373.0, 387.0, 401.0}) arch(x, 230, 9, 14);
    // Ledge, lit from above.
    p.setBrush(QColor(204, 188, 166));
    // The ledge overhangs the body by three pixels on the left (353 against 356) and meets it on
    // the right at 353 + 59 = 412. A darker strip below it shades down to where the wall starts at
    // y 163.
    p.drawRect(QRectF(353, 159, 59, 3));
    p.setBrush(QColor(130, 110, 96));
    p.drawRect(QRectF(353, 162, 59, 1.5));
    p.setPen(QPen(QColor(80, 30, 30), 0.8));
    // A dark line down the body's left edge, as on the burning building.
    p.drawLine(QPointF(356, 163), QPointF(356, 244));
}

// The grey box at the top right where the lost chances are marked.
void paintMissBox(QPainter& p) {
    // The box covers x 357 to 391 and y 71 to 93.
    const QRectF box(357, 71, 34, 22);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, QColor(196, 198, 200));
    fill.setColorAt(1, QColor(170, 172, 176));
    p.setPen(QPen(QColor(86, 88, 96), 1.0));
    p.setBrush(fill);
    // Shrinking by half a pixel on each side puts the one-pixel outline on pixel centres, so it
    // falls crisply inside the box instead of straddling its edge.
    p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A dark strip along the window's bottom from x 145 to 356, with a gently wavy top between y 239
// and 241. It is drawn after the buildings so it covers their feet, and it stops at 356, where the
// brick building starts.
void paintGround(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(86, 76, 72));
    p.drawPolygon(polygon({{145, 244},
                           {145, 240},
                           {160, 239},
                           {175, 241},
                           {200, 239},
                           {230, 241},
                           {260, 239},
                           {290, 241},
                           {320, 239},
                           {356, 240},
                           {356, 244}}));
}

}  // namespace

// save and restore keep the clip and every pen and brush change inside this call, so the caller's
// painter comes back as it went in. The clip keeps the glow and any overhang inside the window.
void paintLcdBackdrop(QPainter& p) {
    p.save();
    p.setClipRect(kLcdWindow);
    paintSky(p);
    // Back to front: silhouettes first so the tower, ruins and burning building can cover them,
    // the ground after the buildings, and the miss box last so nothing covers it.
    paintSilhouettes(p);
    paintTower(p);
    paintRuins(p);
    paintBurningBuilding(p);
    paintBrickBuilding(p);
    paintGround(p);
    paintMissBox(p);
    p.restore();
}

}  // namespace artgen

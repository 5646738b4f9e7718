/*
 * Paints the shell's pictures with QPainter: an indexed-colour icon built from pixel rows, a
 * photograph of the retail box, and a banner. Each picture is laid out in logical units and scaled
 * by `scale`, so its pixel size is the logical size times the scale. The box photograph first
 * paints the flat front card with boxFront. It then maps that card onto a quadrilateral in
 * perspective and draws the shadow, side, lid and sheen around it. Later shapes paint over earlier
 * ones, so the order of drawing decides what overlaps.
 */
#include "shell_pictures.h"

#include "lettering.h"
#include "pixel_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <stdexcept>

namespace artgen {
namespace {

// Picks the rows for the requested size, one string per row, and hands them to fromRows; any size
// other than 16 or 32 falls through to the throw, which is the only size check iconPicture gets.
QImage iconRows(int size) {
    if (size == 32)
        // clang-format off
        return fromRows({
            "................................",
            "................................",
            ".##############..##############.",
            "......##..................##....",
            ".....####................####...",
            "....########################....",
            "...###########################..",
            "..###..##..##..##..##..########.",
            "..###..##..##..##..##..####..##.",
            "..############################..",
            "...##########################...",
            ".....######################.....",
            ".......#.......##.......#.......",
            "......###......##......###......",
            "...............##...............",
            "...............##...............",
            "...............##...............",
            "..........############..........",
            "..........############..........",
            "..........##........##..........",
            "...........##......##...........",
            "...........##.####.##...........",
            "............#######.............",
            ".............######.............",
            "..............####..............",
            ".............######.............",
            ".............######.............",
            ".............######.............",
            ".............##..##.............",
            "............###..###............",
            "............##....##............",
            "...........###....###...........",
        });
    // clang-format on
    if (size == 16)
        // clang-format off
        return fromRows({
            "................",
            "#######..#######",
            "...##......##...",
            "..############..",
            ".##############.",
            ".#.#.#.#.#.###.#",
            ".##############.",
            "...#....#...#...",
            "........#.......",
            ".....#######....",
            ".....#.....#....",
            "......#.##.#....",
            ".......####.....",
            "........##......",
            ".......#..#.....",
            "......##..##....",
        });
    // clang-format on
    throw std::invalid_argument("the icon comes in 16 and 32 pixels");
}

// The classic sixteen colours; the picture uses black and white from them.
QList<QRgb> sixteenColourPalette() {
    // Index 0 is opaque black and index 15 opaque white, the only two indices iconPicture writes.
    return {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
            0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
}

// The front of the box, drawn flat; it is then put in perspective.
QImage boxFront(const QImage& face, int scale) {
    // Laid out in 300 x 200 logical units; p.scale makes every coordinate below come out `scale`
    // times larger, so at scale 2 the card is 600 x 400 pixels, and the card fill covers the whole
    // image.
    QImage front(300 * scale, 200 * scale, QImage::Format_RGB32);
    QPainter p(&front);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
    QLinearGradient card(0, 0, 0, 200);
    card.setColorAt(0, QColor(196, 34, 38));
    card.setColorAt(1, QColor(150, 20, 26));
    p.fillRect(QRectF(0, 0, 300, 200), card);
    // Yellow band with the name.
    p.fillRect(QRectF(0, 10, 300, 34), QColor(246, 200, 40));
    drawLettering(p, QStringLiteral("ZELVORA"), QPointF(150, 27), 24, QColor(150, 20, 26), Weight::Bold, 5);
    drawLettering(p, QStringLiteral("LCD RESCUE GAME  +  ALARM CLOCK"), QPointF(150, 53), 9, QColor(246, 200, 40),
                  Weight::Bold, 1.5);
    // The device behind its window, with a frame.
    const QRectF window(70, 64, 160, 112);
    // The dark frame is the window grown by 4 units on every side and is painted first, so the
    // pale window fill leaves only a 4-unit border of it.
    p.fillRect(window.adjusted(-4, -4, 4, 4), QColor(30, 20, 20));
    p.fillRect(window, QColor(232, 226, 214));
    // The destination starts 4 and 3 units inside the window and would reach down to 67 + 119.5 =
    // 186.5, so intersecting it with the window stops it at the window's bottom, 176. The source
    // takes the full face width but only the top 106/119.5 of its height. Because both are given
    // relative to the face's own size, a face at any scale fits.
    p.drawImage(QRectF(window.left() + 4, window.top() + 3, 152, 119.5).intersected(window), face,
                QRectF(0, 0, face.width(), face.height() * (106.0 / 119.5)));
    // A faint strip over the top 2 units of the window, painted after the face so it lies on top
    // of it.
    p.fillRect(QRectF(window.left(), window.top(), window.width(), 2), QColor(255, 255, 255, 60));
    drawLettering(p, QStringLiteral("Quenmoth"), QPointF(150, 190), 12, QColor(250, 236, 200), Weight::Bold, 1);
    return front;
}

}  // namespace

QImage iconPicture(int size, int scale) {
    const QImage rows = pixelScaled(iconRows(size), scale);
    QImage icon(rows.width(), rows.height(), QImage::Format_Indexed8);
    icon.setColorTable(sixteenColourPalette());
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) icon.setPixel(x, y, rows.pixel(x, y) == kInk ? 0u : 15u);
    return icon;
}

QImage boxPhotograph(const QImage& face, int scale) {
    QImage photo(232 * scale, 142 * scale, QImage::Format_RGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QTransform toPicture = QTransform::fromScale(scale, scale);
    p.setTransform(toPicture);
    // Studio backdrop and table.
    QLinearGradient wall(0, 0, 0, 142);
    wall.setColorAt(0, QColor(216, 212, 204));
    // The stops at 0.72 and 0.73 give an almost hard step about 0.72 x 142 ≈ 102 units down, where
    // the pale wall meets the darker table.
    wall.setColorAt(0.72, QColor(170, 164, 156));
    wall.setColorAt(0.73, QColor(132, 120, 108));
    wall.setColorAt(1, QColor(104, 94, 84));
    p.fillRect(QRectF(0, 0, 232, 142), wall);

    // The box stands at a slight angle: front face and right side.
    const QPolygonF frontQuad({QPointF(28, 17), QPointF(176, 21), QPointF(176, 127), QPointF(28, 131)});
    const QPolygonF sideQuad({QPointF(176, 21), QPointF(200, 12), QPointF(200, 117), QPointF(176, 127)});
    const QPolygonF topQuad({QPointF(28, 17), QPointF(54, 9), QPointF(200, 12), QPointF(176, 21)});
    QPolygonF shadow({QPointF(28, 131), QPointF(176, 127), QPointF(200, 117), QPointF(224, 122), QPointF(204, 136),
                      QPointF(40, 140)});
    // The shadow comes before the box so the front and side cover its upper edge; NoPen keeps the
    // polygons unoutlined until a pen is set for the stripes.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 34, 30, 110));
    p.drawPolygon(shadow);

    const QImage front = boxFront(face, scale);
    QTransform toFront;
    // Maps the corners of the front image, in its own pixels (300·scale x 200·scale), onto
    // frontQuad in logical units; quadToQuad returns false when no such projective mapping exists,
    // and that is thrown.
    if (!QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(front.width(), 0),
                                           QPointF(front.width(), front.height()), QPointF(0, front.height())}),
                                frontQuad, toFront))
        throw std::logic_error("the box front cannot be put in perspective");
    p.save();
    // For points Qt applies the left transform first, so a card pixel goes through toFront into
    // logical units and then through toPicture into photo pixels, keeping the detail of the
    // already scaled card. save and restore bring back plain toPicture for the polygons after it.
    p.setTransform(toFront * toPicture);
    p.drawImage(0, 0, front);
    p.restore();

    QLinearGradient side(176, 0, 200, 0);
    side.setColorAt(0, QColor(120, 16, 22));
    side.setColorAt(1, QColor(90, 12, 16));
    p.setBrush(side);
    p.drawPolygon(sideQuad);
    p.setPen(QPen(QColor(246, 200, 40), 2.0));
    // Both stripes share the top edge's slope of −9 over 24 units, so they run parallel to the
    // lid.
    p.drawLine(QPointF(176, 27), QPointF(200, 18));
    p.drawLine(QPointF(176, 31), QPointF(200, 22));
    QLinearGradient lid(0, 9, 0, 21);
    lid.setColorAt(0, QColor(214, 70, 70));
    lid.setColorAt(1, QColor(186, 40, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(lid);
    p.drawPolygon(topQuad);

    // Light from the upper left: a sheen on the cellophane of the front.
    QLinearGradient sheen(28, 17, 120, 131);
    // The sheen fades from alpha 70 at the front's top-left corner to nothing 40% of the way
    // towards (120, 131). The default pad spread keeps it transparent beyond that, so only the
    // upper left of the front is lightened.
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.4, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPolygon(frontQuad);
    p.setPen(QPen(QColor(255, 230, 220, 120), 1.0));
    // Light edges on the front's right and top borders, drawn last so they lie over the side and
    // the lid.
    p.drawLine(QPointF(176, 21), QPointF(176, 127));
    p.drawLine(QPointF(28, 17), QPointF(176, 21));
    return photo;
}

QImage banner(int scale) {
    QImage image(252 * scale, 84 * scale, QImage::Format_RGB32);
    // Filled first because a new QImage's pixels are uninitialised and the oval leaves the corners
    // bare.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(scale, scale);
    const QRectF oval(10, 6, 232, 72);
    // The gradient's centre sits at (96, 24), up and to the left of the oval's centre (126, 42),
    // with radius 150, so the red darkens towards the lower right.
    QRadialGradient red(oval.center() + QPointF(-30, -18), 150);
    red.setColorAt(0, QColor(230, 52, 44));
    red.setColorAt(1, QColor(140, 14, 18));
    p.setPen(QPen(QColor(246, 200, 40), 2.5));
    p.setBrush(red);
    p.drawEllipse(oval);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.setBrush(Qt::NoBrush);
    // A thin translucent ring inset by 5 and 4 units, drawn without fill so the red shows through
    // it.
    p.drawEllipse(oval.adjusted(5, 4, -5, -4));
    // Slanted lettering, with a dark drop behind it.
    p.save();
    p.translate(126, 42);
    // About the oval's centre, shear(-0.18, 0) maps x to x − 0.18·y, so a point 10 units above the
    // centre moves 1.8 units right and the letters lean forward.
    p.shear(-0.18, 0);
    // The dark copy, offset by (2, 2.5) in the sheared space, is drawn first so the yellow copy
    // over it leaves a drop showing below and to the right.
    drawLettering(p, QStringLiteral("Zelvora"), QPointF(2, 2.5), 38, QColor(70, 6, 10), Weight::Bold, 1);
    drawLettering(p, QStringLiteral("Zelvora"), QPointF(0, 0), 38, QColor(252, 214, 44), Weight::Bold, 1);
    p.restore();
    return image;
}

}  // namespace artgen

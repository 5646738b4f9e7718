/*
 * Draws the program's icon from one list of boxes on a 32-unit grid, either rasterised with
 * QPainter at a requested pixel size or written out as SVG rect elements, then gathers every
 * rendered size and the SVG into a map from asset path to file bytes. Both renderers read the same
 * shapes() list, so editing an entry changes the PNGs and the SVG alike. Its order is the painting
 * order: later boxes cover earlier ones. desktopIconFiles renders one picture for each entry of
 * kDesktopIconSizes and PNG-encodes it.
 */
#include "desktop_icons.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

// Encodes into an in-memory QByteArray through a QBuffer; if the save fails it throws instead of
// returning empty bytes, so a broken encoder cannot silently produce empty icon files.
QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("the PNG encoder is not available");
    return bytes;
}

// One shape of the icon on its 32-unit grid: a box, round when `round` is set.
struct Shape {
    // Position and size are in grid units, not pixels; fractions are allowed and are rounded only
    // when rasterised.
    double x, y, w, h;
    bool round;
    QRgb colour;
};

constexpr QRgb kBody = 0xFF101010;
constexpr QRgb kGlass = 0xFFB8D8E8;
constexpr QRgb kMan = 0xFFC02020;

// Back to front: rotors, body with its windows, rope and rung, the man.
const std::vector<Shape>& shapes() {
    // Built once on first use, so the returned reference stays valid for the whole run.
    static const std::vector<Shape> all = {
        {1, 2, 14, 1.5, false, kBody},       {17, 2, 14, 1.5, false, kBody},  // rotors
        {6.5, 3, 2, 2.5, false, kBody},      {24, 3, 2, 2.5, false, kBody},   // masts
        {3, 5, 27, 7, true, kBody},                                           // body
        {7, 7, 3, 2.5, false, kGlass},       {12, 7, 3, 2.5, false, kGlass},
        {17, 7, 3, 2.5, false, kGlass},      {4, 12.5, 25, 1.5, false, kBody},   // skids
        {15, 14, 2, 4, false, kBody},                                            // rope
        {10, 17.5, 12, 2, false, kBody},                                         // rung
        {11, 19.5, 2, 3, false, kMan},       {19, 19.5, 2, 3, false, kMan},      // arms up to the rung
        {13.5, 20, 5, 5, true, kMan},                                            // head
        {12.5, 24.5, 7, 4.5, false, kMan},                                       // body
        {12.5, 28.5, 2.5, 3.5, false, kMan}, {17, 28.5, 2.5, 3.5, false, kMan},  // legs
    };
    return all;
}

// A grid length at `scale`, on whole pixels and never thinner than one.
int pixels(double units, double scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

}  // namespace

QImage desktopIconPicture(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(Qt::NoPen);
    // Worked example: size 48 gives scale 1.5, so a 14-unit rotor becomes 21 px wide and its
    // 1.5-unit height becomes lround(2.25) = 2 px; at size 16 the same height is lround(0.75) = 0,
    // which pixels() raises to 1.
    const double scale = size / 32.0;
    for (const Shape& shape : shapes()) {
        // Origin and extent are rounded separately, so neighbouring boxes can end up one pixel
        // apart or overlapping at small sizes.
        const QRect box(static_cast<int>(std::lround(shape.x * scale)), static_cast<int>(std::lround(shape.y * scale)),
                        pixels(shape.w, scale), pixels(shape.h, scale));
        p.setBrush(QColor::fromRgba(shape.colour));
        // Below 24 px a rounded box is drawn as a plain rectangle. Antialiasing is switched on
        // only for the curve and off again, so the square boxes keep hard pixel edges.
        if (shape.round && size >= 24) {
            p.setRenderHint(QPainter::Antialiasing, true);
            // Half the shorter side makes fully rounded ends; the 27 by 7 body at size 32 gets
            // radius 3.5.
            const double radius = std::min(box.width(), box.height()) / 2.0;
            p.drawRoundedRect(QRectF(box), radius, radius);
            p.setRenderHint(QPainter::Antialiasing, false);
        } else {
            p.drawRect(box);
        }
    }
    return icon;
}

QByteArray scalableIconSvg() {
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    for (const Shape& shape : shapes()) {
        // Uses the same half-shorter-side rule as the raster path, but in grid units, so both
        // forms agree.
        const double radius = shape.round ? std::min(shape.w, shape.h) / 2 : 0;
        svg += "  <rect x=\"" + QByteArray::number(shape.x) + "\" y=\"" + QByteArray::number(shape.y) + "\" width=\"" +
               QByteArray::number(shape.w) + "\" height=\"" + QByteArray::number(shape.h) + "\"";
        if (radius > 0) svg += " rx=\"" + QByteArray::number(radius) + "\"";
        // name() writes #rrggbb without alpha; the three colour constants all carry alpha FF.
        svg += " fill=\"" + QColor::fromRgba(shape.colour).name().toLatin1() + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

std::map<QString, QByteArray> desktopIconFiles() {
    std::map<QString, QByteArray> files;
    // Each size becomes its own key, for example 48 gives a name ending in -48.png; the map keeps
    // keys sorted, and a repeated key would overwrite the earlier entry.
    for (const int size : kDesktopIconSizes)
        files[QStringLiteral("icon/desktop/zelvora-%1.png").arg(size)] = encodePng(desktopIconPicture(size));
    files[QStringLiteral("icon/desktop/zelvora.svg")] = scalableIconSvg();
    return files;
}

}  // namespace artgen

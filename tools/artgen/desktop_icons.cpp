#include "desktop_icons.h"

#include "pixel_art.h"
#include "shell_pictures.h"

#include <QBuffer>
#include <stdexcept>

namespace artgen {
namespace {

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("the PNG encoder is not available");
    return bytes;
}

}  // namespace

QImage desktopIconPicture(int size) {
    const int artSize = size % 32 == 0 ? 32 : 16;
    const QImage art = iconPicture(artSize, 1);
    const int scale = size / artSize;
    const int margin = (size - artSize * scale) / 2;
    QImage icon(size, size, QImage::Format_Indexed8);
    icon.setColorTable(art.colorTable());
    icon.fill(15u);  // white in the icon's palette
    for (int y = 0; y < artSize * scale; ++y)
        for (int x = 0; x < artSize * scale; ++x)
            icon.setPixel(margin + x, margin + y, static_cast<uint>(art.pixelIndex(x / scale, y / scale)));
    return icon;
}

QByteArray scalableIconSvg() {
    const QImage art = iconPicture(32, 1);
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\" "
        "shape-rendering=\"crispEdges\">\n"
        "  <rect width=\"32\" height=\"32\" fill=\"#ffffff\"/>\n"
        "  <path fill=\"#000000\" d=\"";
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width();) {
            if (art.pixel(x, y) != kInk) {
                ++x;
                continue;
            }
            int end = x;
            while (end < art.width() && art.pixel(end, y) == kInk) ++end;
            svg += "M" + QByteArray::number(x) + " " + QByteArray::number(y) + "h" + QByteArray::number(end - x) +
                   "v1h-" + QByteArray::number(end - x) + "z";
            x = end;
        }
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}

std::map<QString, QByteArray> desktopIconFiles() {
    std::map<QString, QByteArray> files;
    for (const int size : kDesktopIconSizes)
        files[QStringLiteral("icon/desktop/zelvora-%1.png").arg(size)] = encodePng(desktopIconPicture(size));
    files[QStringLiteral("icon/desktop/zelvora.svg")] = scalableIconSvg();
    return files;
}

}  // namespace artgen

#include "pixel_art.h"

#include <QPainter>
#include <stdexcept>
#include <string>

namespace artgen {

QImage fromRows(std::initializer_list<std::string_view> rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows.begin()->size()) : 0;
    QImage image(width, height, QImage::Format_RGB32);
    int y = 0;
    for (std::string_view row : rows) {
        if (static_cast<int>(row.size()) != width)
            throw std::logic_error("pixel rows of unequal width: " + std::string(row));
        for (int x = 0; x < width; ++x) image.setPixel(x, y, row[static_cast<size_t>(x)] == '#' ? kInk : kPaper);
        ++y;
    }
    return image;
}

QImage mirrored(const QImage& image) { return image.mirrored(true, false); }

QImage rasterise(int width, int height, int scale, double coverage,
                 const std::function<void(QPainter&)>& draw) {
    QImage big(width * scale, height * scale, QImage::Format_Grayscale8);
    big.fill(0);
    {
        QPainter painter(&big);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        draw(painter);
    }
    QImage out(width, height, QImage::Format_RGB32);
    const double threshold = coverage * 255.0 * scale * scale;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int dy = 0; dy < scale; ++dy) {
                const uchar* line = big.constScanLine(y * scale + dy);
                for (int dx = 0; dx < scale; ++dx) sum += line[x * scale + dx];
            }
            out.setPixel(x, y, sum >= threshold ? kInk : kPaper);
        }
    return out;
}

std::uint64_t Noise::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Noise::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace artgen

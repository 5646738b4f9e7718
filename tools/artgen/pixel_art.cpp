/*
 * Builds segment pictures three ways: from hand-set text rows, from shapes drawn on an oversampled
 * grey canvas and thresholded by coverage, and by enlarging hand-set pictures with Scale2x or
 * Scale3x so their diagonals stay diagonals. fromRows and rasterise give RGB32 pictures whose
 * pixels are exactly kInk or kPaper, so callers can test pixels by equality. The scalers keep
 * whatever colours they are given. Noise is a separate splitmix64 generator whose output depends
 * only on its seed.
 */
#include "pixel_art.h"

#include <QPainter>
#include <stdexcept>
#include <string>

namespace artgen {

// Copies the list into a vector, so both forms share the same checks.
QImage fromRows(std::initializer_list<std::string_view> rows) { return fromRows(std::vector<std::string_view>(rows)); }

QImage fromRows(const std::vector<std::string_view>& rows) {
    const int height = static_cast<int>(rows.size());
    // Width comes from the first row; an empty list gives a 0 × 0 picture.
    const int width = height > 0 ? static_cast<int>(rows.begin()->size()) : 0;
    QImage image(width, height, QImage::Format_RGB32);
    int y = 0;
    for (std::string_view row : rows) {
        // Every row must match the first row's width, or a logic_error naming the row is thrown.
        // Any character other than '#' becomes paper.
        if (static_cast<int>(row.size()) != width)
            throw std::logic_error("pixel rows of unequal width: " + std::string(row));
        for (int x = 0; x < width; ++x) image.setPixel(x, y, row[static_cast<size_t>(x)] == '#' ? kInk : kPaper);
        ++y;
    }
    return image;
}

QImage mirrored(const QImage& image) { return image.mirrored(true, false); }

QImage rasterise(int width, int height, int pictureScale, int oversample, double coverage,
                 const std::function<void(QPainter&)>& draw) {
    // Width and height arrive in 1x units. For example, 15 × 22 at scale 2 with oversample 8 gives
    // a 30 × 44 result from a 240 × 352 canvas.
    width *= pictureScale;
    height *= pictureScale;
    const int scale = oversample;
    QImage big(width * scale, height * scale, QImage::Format_Grayscale8);
    // The grey canvas starts black and shapes are filled white, so each canvas byte holds 0 to 255
    // of coverage.
    big.fill(0);
    {
        QPainter painter(&big);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // One drawing unit becomes oversample × pictureScale canvas pixels (16 in the example
        // above), so draw always works in 1x picture units.
        painter.scale(scale * pictureScale, scale * pictureScale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        draw(painter);
    }
    QImage out(width, height, QImage::Format_RGB32);
    // A pixel becomes ink when the summed coverage of its oversample × oversample block reaches
    // coverage of the maximum: 0.5 × 255 × 64 = 8160 at oversample 8.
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

namespace {

// Scale2x: each pixel becomes 2 x 2; a corner takes a neighbour's colour
// where two neighbours meeting at that corner agree and the others differ.
QImage scale2x(const QImage& in) {
    QImage out(in.width() * 2, in.height() * 2, QImage::Format_RGB32);
    // A neighbour off the edge takes the pixel's own colour, so the border never pulls colour in
    // from outside.
    auto at = [&](int x, int y, QRgb fallback) {
        return x < 0 || y < 0 || x >= in.width() || y >= in.height() ? fallback : in.pixel(x, y);
    };
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const QRgb p = in.pixel(x, y);
            const QRgb a = at(x, y - 1, p), b = at(x + 1, y, p), c = at(x - 1, y, p), d = at(x, y + 1, p);
            // For a paper pixel with ink above (a) and to the left (c), and paper to the right and
            // below: c equals a, c differs from d, and a differs from b. So the top-left corner
            // turns ink, and the other three corners stay paper.
            out.setPixel(2 * x, 2 * y, c == a && c != d && a != b ? a : p);
            out.setPixel(2 * x + 1, 2 * y, a == b && a != c && b != d ? b : p);
            out.setPixel(2 * x, 2 * y + 1, d == c && d != b && c != a ? c : p);
            out.setPixel(2 * x + 1, 2 * y + 1, b == d && b != a && d != c ? d : p);
        }
    return out;
}

// Scale3x: the same rule for 3 x 3 blocks, edges as well as corners.
QImage scale3x(const QImage& in) {
    QImage out(in.width() * 3, in.height() * 3, QImage::Format_RGB32);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const QRgb e = in.pixel(x, y);
            auto at = [&](int dx, int dy) {
                const int nx = x + dx, ny = y + dy;
                return nx < 0 || ny < 0 || nx >= in.width() || ny >= in.height() ? e : in.pixel(nx, ny);
            };
            // a to i name the 3 × 3 neighbourhood row by row, with e at its centre. block holds
            // the output in the same order and is placed by column k % 3 and row k / 3.
            const QRgb a = at(-1, -1), b = at(0, -1), c = at(1, -1), d = at(-1, 0), f = at(1, 0), g = at(-1, 1),
                       h = at(0, 1), i = at(1, 1);
            const QRgb block[9] = {
                d == b && b != f && d != h ? d : e,
                (d == b && b != f && d != h && e != c) || (b == f && b != d && f != h && e != a) ? b : e,
                b == f && b != d && f != h ? f : e,
                (d == b && b != f && d != h && e != g) || (d == h && d != b && h != f && e != a) ? d : e,
                e,
                (b == f && b != d && f != h && e != i) || (h == f && d != h && b != f && e != c) ? f : e,
                d == h && d != b && h != f ? d : e,
                (d == h && d != b && h != f && e != i) || (h == f && d != h && b != f && e != g) ? h : e,
                h == f && d != h && b != f ? f : e,
            };
            for (int k = 0; k < 9; ++k) out.setPixel(3 * x + k % 3, 3 * y + k / 3, block[k]);
        }
    return out;
}

}  // namespace

QImage pixelScaled(const QImage& image, int scale) {
    // Converting first makes the scalers' equality tests compare plain RGB32 values. Scale 1
    // returns the converted copy; any scale other than 1 to 3 throws.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    switch (scale) {
    case 1: return rgb;
    case 2: return scale2x(rgb);
    case 3: return scale3x(rgb);
    default: throw std::invalid_argument("pictures come at 1x, 2x and 3x");
    }
}

QImage filled(int width, int height, int scale, QRgb colour) {
    // Sizes are in 1x units, so filled(3, 18, 2, …) is 6 × 36.
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

std::uint64_t Noise::next() {
    // Each call advances the state by a fixed step and then mixes the result, so equal seeds give
    // equal sequences.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The top 53 bits, divided by 2 to the 53rd, give a double in [0, 1).
double Noise::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace artgen

// Small helpers for segment pictures: hand-set pixel rows, and shapes drawn
// large and then reduced to crisp one-bit pixels.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRgb>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

class QPainter;

namespace artgen {

inline constexpr QRgb kInk = 0xFF000000;
inline constexpr QRgb kPaper = 0xFFFFFFFF;
// The stroke colour of full-colour segments, and the one colour of the
// short dark stroke of building 2.
inline constexpr QRgb kStroke = 0xFF301010;

// Rows of '#' (ink) and '.' (paper), all of the picture's width.
QImage fromRows(std::initializer_list<std::string_view> rows);
QImage fromRows(const std::vector<std::string_view>& rows);

QImage mirrored(const QImage& image);

// Draws with `draw` (in 1x picture units) on a canvas `oversample` times
// the size of the picture at `pictureScale`, then keeps a pixel as ink where
// at least `coverage` of it is covered. The same shapes at every scale.
QImage rasterise(int width, int height, int pictureScale, int oversample, double coverage,
                 const std::function<void(QPainter&)>& draw);

// A hand-set pixel picture enlarged to 2x or 3x by the pixel-art edge rule
// (each pixel grows into a block whose corners follow diagonal edges), so
// that slopes come out as slopes rather than as doubled stairs.
QImage pixelScaled(const QImage& image, int scale);

// A picture of one colour at `scale`.
QImage filled(int width, int height, int scale, QRgb colour);

// A small deterministic generator (splitmix64), so that texture noise is the
// same on every run and every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                                     // [0, 1)
    double symmetric() { return 2.0 * uniform() - 1.0; }  // [-1, 1)

private:
    std::uint64_t state_;
};

}  // namespace artgen

#include "desktop/sound/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelvora::desktop {
namespace {

// Zero crossings of the sinc on each side at full bandwidth; plenty for
// short sound effects.
constexpr double kZeroCrossings = 16.0;
// The kernel is looked up, not computed per tap: this many points per unit
// of distance, with straight lines between them.
constexpr int kTableResolution = 512;

double sinc(double x) {
    if (std::abs(x) < 1e-9) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// Blackman window over [-1, 1].
double window(double u) {
    return 0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2.0 * std::numbers::pi * u);
}

// The windowed sinc, for distances from 0 to reach (in input samples), with
// the pass band scaled to bandwidth (1 = the input's Nyquist frequency).
class Kernel {
public:
    Kernel(double bandwidth, double reach) : reach_(reach) {
        const auto points = static_cast<std::size_t>(std::ceil(reach * kTableResolution)) + 2;
        table_.resize(points);
        for (std::size_t i = 0; i < points; ++i) {
            const double distance = static_cast<double>(i) / kTableResolution;
            table_[i] = distance >= reach ? 0.0 : bandwidth * sinc(bandwidth * distance) * window(distance / reach);
        }
    }

    double at(double distance) const {
        const double position = std::abs(distance) * kTableResolution;
        const auto i = static_cast<std::size_t>(position);
        if (i + 1 >= table_.size()) {
            return 0.0;
        }
        const double fraction = position - static_cast<double>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * fraction;
    }

    double reach() const { return reach_; }

private:
    double reach_;
    std::vector<double> table_;
};

}  // namespace

std::vector<std::int16_t> resample(std::span<const std::int16_t> input, int fromRate, int toRate) {
    if (fromRate == toRate || input.empty() || fromRate <= 0 || toRate <= 0) {
        return {input.begin(), input.end()};
    }
    const double step = static_cast<double>(fromRate) / toRate;
    // When the rate drops, the pass band shrinks to the new Nyquist frequency
    // so that high notes do not fold back as false tones.
    const double bandwidth = std::min(1.0, static_cast<double>(toRate) / fromRate);
    const Kernel kernel(bandwidth, kZeroCrossings / bandwidth);
    const auto last = static_cast<long>(input.size()) - 1;
    const auto outputSize = static_cast<std::size_t>(
        std::llround(static_cast<double>(input.size()) * toRate / fromRate));

    std::vector<std::int16_t> output(outputSize);
    for (std::size_t i = 0; i < outputSize; ++i) {
        const double centre = static_cast<double>(i) * step;
        const long first = std::max(0L, static_cast<long>(std::ceil(centre - kernel.reach())));
        const long end = std::min(last, static_cast<long>(std::floor(centre + kernel.reach())));
        double sum = 0.0;
        for (long j = first; j <= end; ++j) {
            sum += input[static_cast<std::size_t>(j)] * kernel.at(centre - static_cast<double>(j));
        }
        output[i] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return output;
}

}  // namespace zelvora::desktop

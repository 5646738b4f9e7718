/*
 * Measures 16-bit sample buffers for the sound tests. toneAmplitude runs a Hann-windowed Goertzel
 * filter to read the amplitude of one frequency. rmsLevel gives the root mean square of all
 * samples. Both return 0 when there are too few samples to measure.
 */
#include "signal_analysis.h"

#include <cmath>
#include <numbers>

namespace zelvora::soundtest {

double toneAmplitude(std::span<const std::int16_t> samples, double frequency, int rate) {
    if (samples.size() < 2) {
        return 0.0;
    }
    // Hann-windowed, so a strong tone nearby does not leak into the answer.
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const double coefficient = 2.0 * std::cos(w);
    // The window runs from index 0 to last, so it is 0 at both ends; with fewer than two samples
    // the division by last would fail, so such input returns 0 earlier.
    const double last = static_cast<double>(samples.size() - 1);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / last);
        const double current = hann * samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double real = previous - beforePrevious * std::cos(w);
    const double imaginary = beforePrevious * std::sin(w);
    // The window halves the average gain.
    return 4.0 * std::hypot(real, imaginary) / static_cast<double>(samples.size());
}

double rmsLevel(std::span<const std::int16_t> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::int16_t sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace zelvora::soundtest

#include "cue_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

// A note: a tone from `fromHz` gliding to `toHz`, then a rest.
struct Note {
    double fromHz;
    double toHz;
    double toneMs;
    double restMs;
    double level = 1.0;
};

constexpr double kRampMs = 3.0;  // per-note attack and release
constexpr double kHighestPartialHz = 15000.0;
constexpr double kPeakDbfs = -1.0;

// Sum of odd harmonics up to the highest partial: a square wave without aliasing.
double squareSample(double phase, double hz) {
    double sum = 0.0;
    for (int k = 1; k * hz < kHighestPartialHz; k += 2) sum += std::sin(k * phase) / k;
    return sum * 4.0 / std::numbers::pi;
}

double raisedCosine(double t) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(t, 0.0, 1.0)); }

std::vector<double> render(const std::vector<Note>& notes) {
    std::vector<double> out;
    double phase = 0.0;
    for (const Note& note : notes) {
        const auto toneSamples = static_cast<int>(note.toneMs * kCueSampleRate / 1000.0);
        const double ramp = kRampMs * kCueSampleRate / 1000.0;
        for (int i = 0; i < toneSamples; ++i) {
            const double progress = static_cast<double>(i) / toneSamples;
            // Exponential glide sounds even to the ear.
            const double hz = note.fromHz * std::pow(note.toHz / note.fromHz, progress);
            phase += 2.0 * std::numbers::pi * hz / kCueSampleRate;
            if (phase > 2.0 * std::numbers::pi) phase -= 2.0 * std::numbers::pi;
            const double envelope = raisedCosine(i / ramp) * raisedCosine((toneSamples - 1 - i) / ramp);
            out.push_back(squareSample(phase, hz) * envelope * note.level);
        }
        const auto restSamples = static_cast<int>(note.restMs * kCueSampleRate / 1000.0);
        out.insert(out.end(), static_cast<size_t>(restSamples), 0.0);
        phase = 0.0;
    }
    return out;
}

// The speaker's own small body: a gentle one-pole low-pass takes the edge
// off the highest partials the way a real disc does.
void soften(std::vector<double>& samples) {
    constexpr double kAlpha = 0.55;
    double state = 0.0;
    for (double& s : samples) {
        state += kAlpha * (s - state);
        s = state;
    }
}

std::vector<std::int16_t> finish(std::vector<double> samples) {
    soften(samples);
    // A silent millisecond at each end, and a fade over the last few, so that
    // playback starts and stops on zero.
    const auto edge = static_cast<size_t>(kCueSampleRate / 1000);
    samples.insert(samples.begin(), edge, 0.0);
    samples.insert(samples.end(), edge, 0.0);
    const size_t fade = 4 * edge;
    for (size_t i = 0; i < fade && i < samples.size(); ++i) {
        const double gain = raisedCosine(static_cast<double>(i) / static_cast<double>(fade));
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    const double target = 32767.0 * std::pow(10.0, kPeakDbfs / 20.0);
    const double gain = peak > 0.0 ? target / peak : 0.0;
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (double s : samples) out.push_back(static_cast<std::int16_t>(std::lround(s * gain)));
    return out;
}

// Equal-tempered pitch from a note number, A4 = 69.
double pitch(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Note tone(int midiNote, double toneMs, double restMs) { return {pitch(midiNote), pitch(midiNote), toneMs, restMs}; }

}  // namespace

std::vector<std::int16_t> startCue() {
    // C6 E6 G6 C7, a breath, then G6 and a held C7.
    return finish(render(
        {tone(84, 85, 25), tone(88, 85, 25), tone(91, 85, 25), tone(96, 110, 70), tone(91, 85, 25), tone(96, 330, 0)}));
}

std::vector<std::int16_t> dangerCue() {
    // Two pitches a fourth apart, traded quickly: the device's alarm.
    std::vector<Note> notes;
    for (int i = 0; i < 5; ++i) {
        notes.push_back(tone(100, 60, 8));
        notes.push_back(tone(95, 60, 8));
    }
    return finish(render(notes));
}

std::vector<std::int16_t> missCue() {
    // Stepping down, then a last note that sags away.
    return finish(render(
        {tone(91, 130, 35), tone(88, 130, 35), tone(84, 130, 35), tone(79, 130, 45), {pitch(76), pitch(64), 520, 0}}));
}

std::vector<std::int16_t> barCue() { return finish(render({{pitch(103), pitch(98), 30, 0, 1.0}})); }

}  // namespace artgen

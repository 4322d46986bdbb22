/*
 * Filters and scales 16-bit utterances for the recogniser, and measures whether they hold sound
 * around 3.6 to 4 kHz and how far words stand over the background. Each function passes over a
 * whole vector and keeps nothing between calls. The listener filters first, measures the filtered
 * samples, then scales them last.
 */
#include "voiceorders/front_end.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "voiceorders/recogniser.h"

namespace {

// A second-order Butterworth section, high- or low-pass.
struct Biquad {
    // x1, x2, y1 and y2 carry the last two inputs and outputs, so one object serves one stream,
    // fed in order.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(double hz, bool highPass) {
        const double w = 2 * std::numbers::pi * hz / SPEECH_RATE;
        const double alpha = std::sin(w) / std::sqrt(2.0);
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        const double edge = highPass ? (1 + c) / 2 : (1 - c) / 2;
        b0 = edge / a0;
        b1 = (highPass ? -2 * edge : 2 * edge) / a0;
        b2 = edge / a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

int16_t clamped(double v) { return int16_t(std::clamp(std::lround(v), -32768L, 32767L)); }

}  // namespace

std::vector<int16_t> withoutHum(const std::vector<int16_t>& samples) {
    // Each section is 3 dB down at HUM_HZ, the pair 6 dB. Built anew per call, so no utterance
    // rings into the next.
    Biquad stages[] = {{HUM_HZ, true}, {HUM_HZ, true}};
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        double v = samples[i];
        for (Biquad& s : stages) v = s.run(v);
        out[i] = clamped(v);
    }
    return out;
}

VoiceBand bandOf(const std::vector<int16_t>& samples) {
    constexpr size_t WINDOW = 512, STEP = WINDOW / 2;
    constexpr double BIN_HZ = double(SPEECH_RATE) / WINDOW;
    // Bins lie 31.25 Hz apart: 3600 / 31.25 = 115.2 gives bin 116, and 4000 / 31.25 = 128 gives
    // 127, leaving the upper edge out.
    const int firstBin = int(std::ceil(NARROW_BAND_FROM_HZ / BIN_HZ));
    const int lastBin = int(std::ceil(NARROW_BAND_TO_HZ / BIN_HZ)) - 1;
    std::vector<double> shape(WINDOW), x(WINDOW), turn;
    for (size_t i = 0; i < WINDOW; ++i) shape[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / (WINDOW - 1));
    for (int k = firstBin; k <= lastBin; ++k) turn.push_back(2 * std::cos(2 * std::numbers::pi * k / WINDOW));
    double band = 0, whole = 0;
    for (size_t at = 0; at + WINDOW <= samples.size(); at += STEP) {
        for (size_t i = 0; i < WINDOW; ++i) {
            x[i] = samples[at + i] * shape[i];
            whole += x[i] * x[i];
        }
        // Each bin of the band by itself (Goertzel), both its halves of the spectrum.
        for (const double c : turn) {
            double s1 = 0, s2 = 0;
            for (double v : x) {
                const double s0 = v + c * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            // Dividing by WINDOW puts this on the same scale as `whole` (Parseval), so the two
            // compare directly.
            band += 2 * (s1 * s1 + s2 * s2 - c * s1 * s2) / WINDOW;
        }
    }
    // Silence, or fewer samples than one window, leaves `whole` at 0 and counts as Full.
    return whole > 0 && band < NARROW_BAND_SHARE * whole ? VoiceBand::Narrow : VoiceBand::Full;
}

std::vector<int16_t> levelled(const std::vector<int16_t>& samples) {
    if (samples.empty()) return {};
    // The loudest tenth of a percent, not the single loudest sample: one click sets no level.
    std::vector<int> magnitude(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) magnitude[i] = std::abs(int(samples[i]));
    // Of 16000 samples the 16 largest are passed over; under 1000 this is the maximum.
    const size_t at = samples.size() - 1 - samples.size() / 1000;
    std::nth_element(magnitude.begin(), magnitude.begin() + long(at), magnitude.end());
    const int peak = magnitude[at];
    // A peak of 200 asks for 80 and gets 40; one of 32000 is halved.
    const double gain = peak > 0 ? std::min(MOST_GAIN, double(SPEECH_PEAK) / peak) : 1.0;
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = clamped(samples[i] * gain);
    return out;
}

double signalToHiss(const std::vector<int16_t>& samples) {
    constexpr size_t FRAME = SPEECH_RATE / 50;
    const size_t frames = samples.size() / FRAME;
    if (frames < 10) return 0;
    std::vector<double> power(frames, 0.0);
    for (size_t f = 0; f < frames; ++f) {
        for (size_t i = 0; i < FRAME; ++i) power[f] += double(samples[f * FRAME + i]) * samples[f * FRAME + i];
        power[f] /= FRAME;
    }
    std::sort(power.begin(), power.end());
    double hiss = 0, loud = 0;
    const size_t fifth = frames / 5, half = frames / 2;
    for (size_t f = 0; f < fifth; ++f) hiss += power[f] / double(fifth);
    for (size_t f = frames - half; f < frames; ++f) loud += power[f] / double(half);
    constexpr double MOST = 60;
    // Tested before the zero hiss below, so that pure digital silence gives 0 and not 60. The loud
    // half holds the hiss too, hence the subtraction: loud at 11 times hiss is 10 dB.
    if (loud <= hiss) return 0;
    if (hiss <= 0) return MOST;
    // Words softer than the hiss itself come to less than 0 dB: as good as all hiss.
    return std::clamp(10 * std::log10((loud - hiss) / hiss), 0.0, MOST);
}

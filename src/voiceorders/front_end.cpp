#include "voiceorders/front_end.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "voiceorders/recogniser.h"

namespace {

// A second-order Butterworth section, high- or low-pass.
struct Biquad {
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

// In-place radix-2 transform of `re`/`im` (size a power of two); `inverse` without the 1/n.
void transform(std::vector<double>& re, std::vector<double>& im, bool inverse) {
    const size_t n = re.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * std::numbers::pi / double(len) * (inverse ? 1 : -1);
        const double wr = std::cos(angle), wi = std::sin(angle);
        for (size_t i = 0; i < n; i += len) {
            double cr = 1, ci = 0;
            for (size_t k = 0; k < len / 2; ++k) {
                const size_t a = i + k, b = i + k + len / 2;
                const double tr = re[b] * cr - im[b] * ci, ti = re[b] * ci + im[b] * cr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
                const double next = cr * wr - ci * wi;
                ci = cr * wi + ci * wr;
                cr = next;
            }
        }
    }
}

int16_t clamped(double v) { return int16_t(std::clamp(std::lround(v), -32768L, 32767L)); }

}  // namespace

std::vector<int16_t> withoutHum(const std::vector<int16_t>& samples) {
    Biquad stages[] = {{HUM_HZ, true}, {HUM_HZ, true}};
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        double v = samples[i];
        for (Biquad& s : stages) v = s.run(v);
        out[i] = clamped(v);
    }
    return out;
}

std::vector<int16_t> levelled(const std::vector<int16_t>& samples) {
    if (samples.empty()) return {};
    // The loudest tenth of a percent, not the single loudest sample: one click sets no level.
    std::vector<int> magnitude(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) magnitude[i] = std::abs(int(samples[i]));
    const size_t at = samples.size() - 1 - samples.size() / 1000;
    std::nth_element(magnitude.begin(), magnitude.begin() + long(at), magnitude.end());
    const int peak = magnitude[at];
    const double gain = peak > 0 ? std::min(MOST_GAIN, double(SPEECH_PEAK) / peak) : 1.0;
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = clamped(samples[i] * gain);
    return out;
}

std::vector<int16_t> withoutHiss(const std::vector<int16_t>& samples, double strength, double floor) {
    // 32 ms moments, a quarter apart, under a root-Hann window both ways: the overlapped
    // windows add up to one, so untouched spectra give the samples back.
    constexpr size_t N = 512, HOP = N / 4;
    if (samples.size() < 2 * N) return samples;
    std::vector<double> window(N);
    for (size_t i = 0; i < N; ++i) window[i] = std::sqrt(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / N));
    const size_t frames = (samples.size() - N) / HOP + 1;
    std::vector<std::vector<double>> re(frames, std::vector<double>(N)), im(frames, std::vector<double>(N));
    for (size_t f = 0; f < frames; ++f) {
        for (size_t i = 0; i < N; ++i) re[f][i] = samples[f * HOP + i] * window[i];
        transform(re[f], im[f], false);
    }
    // The hiss: the mean spectrum of the quietest fifth of the moments (the pauses around
    // and between the words).
    std::vector<std::pair<double, size_t>> loudness(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (size_t k = 0; k <= N / 2; ++k) sum += re[f][k] * re[f][k] + im[f][k] * im[f][k];
        loudness[f] = {sum, f};
    }
    const size_t fifth = std::max<size_t>(1, frames / 5);
    std::nth_element(loudness.begin(), loudness.begin() + long(fifth), loudness.end());
    std::vector<double> hiss(N / 2 + 1, 0.0);
    for (size_t q = 0; q < fifth; ++q) {
        const size_t f = loudness[q].second;
        for (size_t k = 0; k <= N / 2; ++k) hiss[k] += (re[f][k] * re[f][k] + im[f][k] * im[f][k]) / double(fifth);
    }
    std::vector<double> out(samples.size() + N, 0.0);
    const double scale = 0.5 / N;  // the inverse's 1/n, and Hann windows a quarter apart add up to 2
    for (size_t f = 0; f < frames; ++f) {
        for (size_t k = 0; k <= N / 2; ++k) {
            const double p = re[f][k] * re[f][k] + im[f][k] * im[f][k];
            const double gain = p > 0 ? std::max(floor, std::sqrt(std::max(0.0, 1 - strength * hiss[k] / p))) : floor;
            re[f][k] *= gain;
            im[f][k] *= gain;
            if (k > 0 && k < N / 2) {
                re[f][N - k] *= gain;
                im[f][N - k] *= gain;
            }
        }
        transform(re[f], im[f], true);
        for (size_t i = 0; i < N; ++i) out[f * HOP + i] += re[f][i] * window[i] * scale;
    }
    std::vector<int16_t> result(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) result[i] = clamped(out[i]);
    return result;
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
    if (loud <= hiss) return 0;
    if (hiss <= 0) return MOST;
    return std::min(MOST, 10 * std::log10((loud - hiss) / hiss));
}

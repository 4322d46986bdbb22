// The ear before the recogniser: the hum taken out, the level.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "voiceorders/front_end.h"
#include "voiceorders/recogniser.h"

namespace {

std::vector<int16_t> tone(double hz, double amplitude, size_t n = SPEECH_RATE) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = int16_t(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / SPEECH_RATE)));
    return s;
}

// Root mean square away from the first and last tenth, where filters settle.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    const size_t from = s.size() / 10, to = s.size() - s.size() / 10;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

TEST(WithoutHum, KeepsTheWholeBandOfSpeech) {
    const struct {
        double hz;
        double least, most;  // of the output's level over the input's
    } cases[] = {{300, 0.9, 1.05}, {1000, 0.95, 1.05}, {6000, 0.95, 1.05}, {50, 0, 0.3}, {20, 0, 0.05}};
    for (const auto& c : cases) {
        const std::vector<int16_t> in = tone(c.hz, 8000);
        const double ratio = rms(withoutHum(in)) / rms(in);
        EXPECT_GE(ratio, c.least) << c.hz << " Hz";
        EXPECT_LE(ratio, c.most) << c.hz << " Hz";
    }
    EXPECT_TRUE(withoutHum({}).empty());
}

// Tones added together: (Hz, amplitude) each.
std::vector<int16_t> chord(std::initializer_list<std::pair<double, double>> tones) {
    std::vector<int16_t> sum(SPEECH_RATE, 0);
    for (const auto& [hz, amplitude] : tones) {
        const std::vector<int16_t> t = tone(hz, amplitude);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] = int16_t(sum[i] + t[i]);
    }
    return sum;
}

// Even noise over the whole band, the same every run.
std::vector<int16_t> hiss() {
    std::vector<int16_t> s(SPEECH_RATE);
    uint32_t x = 12345;
    for (int16_t& v : s) {
        x = x * 1664525u + 1013904223u;
        v = int16_t(int(x >> 20) - 2048);
    }
    return s;
}

TEST(BandOf, ANarrowBandIsAVoiceWithNothingBetweenItsEdges) {
    const struct {
        std::vector<int16_t> samples;
        VoiceBand band;
        const char* what;
    } cases[] = {
        // A loud radio band right up to its 3.4 kHz edge spills nothing into the band above.
        {chord({{300, 9000}, {1000, 9000}, {3400, 9000}}), VoiceBand::Narrow, "up to 3.4 kHz"},
        // A trace above it, as a microphone's /s/ leaves: a thousandth of the sound.
        {chord({{300, 9000}, {1000, 9000}, {3800, 500}}), VoiceBand::Full, "a trace at 3.8 kHz"},
        {hiss(), VoiceBand::Full, "hiss of the whole band"},
        {std::vector<int16_t>(SPEECH_RATE, 0), VoiceBand::Full, "silence"},
        {{}, VoiceBand::Full, "nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(bandOf(c.samples), c.band) << c.what;
}

TEST(SignalToHiss, TheWordsOverTheQuietestMoments) {
    // Half a second of hiss, then a loud tone over the same hiss.
    std::vector<int16_t> words = hiss();
    const std::vector<int16_t> loud = tone(1000, 20000);
    for (size_t i = SPEECH_RATE / 2; i < words.size(); ++i) words[i] = int16_t(words[i] + loud[i]);
    std::vector<int16_t> padded = tone(1000, 20000);
    std::fill(padded.begin(), padded.begin() + SPEECH_RATE / 2, 0);
    const struct {
        std::vector<int16_t> samples;
        double least, most;
        const char* what;
    } cases[] = {
        {words, 20, 25, "a tone 22 dB over the hiss"},
        {padded, 60, 60, "a tone after silence"},
        // Steady hiss: its loudest moments stand less than itself over its quietest.
        {hiss(), 0, 0, "hiss alone"},
        {std::vector<int16_t>(100, 500), 0, 0, "too short"},
    };
    for (const auto& c : cases) {
        const double snr = signalToHiss(c.samples);
        EXPECT_GE(snr, c.least) << c.what;
        EXPECT_LE(snr, c.most) << c.what;
    }
}

TEST(Levelled, BringsEveryUtteranceToOnePeak) {
    // A quiet tone is lifted to the peak; one loud click in it does not set the level.
    std::vector<int16_t> quiet = tone(500, 800);
    quiet[4000] = 30000;
    std::vector<int16_t> out = levelled(quiet);
    int peak = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (i != 4000) peak = std::max(peak, std::abs(int(out[i])));
    EXPECT_NEAR(peak, SPEECH_PEAK, SPEECH_PEAK / 50);
    // A loud one comes down to it.
    out = levelled(tone(500, 30000));
    EXPECT_NEAR(rms(out), SPEECH_PEAK / std::sqrt(2.0), SPEECH_PEAK / 50);
    // Near silence is lifted no more than MOST_GAIN, and silence stays silence.
    EXPECT_NEAR(rms(levelled(tone(500, 10))), 10 * MOST_GAIN / std::sqrt(2.0), 10);
    EXPECT_EQ(levelled(std::vector<int16_t>(100, 0)), std::vector<int16_t>(100, 0));
    EXPECT_TRUE(levelled({}).empty());
}

}  // namespace

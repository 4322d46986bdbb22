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

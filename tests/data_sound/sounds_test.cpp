// The effect sounds and the video's soundtrack: raw 8-bit PCM at 8001 Hz, of a
// plausible length, audible, unclipped and centred on silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data_files.h"

namespace {

using qvdata::measure;
using qvdata::readAll;

struct EffectCase {
    const char* path;
    double minSeconds, maxSeconds;
};

// Clicks are short, alarms a second or two, the splash's sound about 20 s.
const EffectCase EFFECTS[] = {
    {"snd/control.snd", 0.01, 0.2}, {"snd/set.snd", 0.02, 0.3},     {"snd/select.snd", 0.02, 0.3},
    {"snd/collide.snd", 1.0, 5.0},  {"snd/red.snd", 0.5, 3.0},      {"snd/yellow.snd", 0.5, 3.0},
    {"snd/scroll.snd", 18.0, 22.0}, {"snd/pnoise.snd", 0.05, 0.5},  {"grf/main.snd", 5.0, 10.0},
};

TEST(EffectSounds, AreAudibleUnclippedAndOfPlausibleLength) {
    for (const auto& c : EFFECTS) {
        SCOPED_TRACE(c.path);
        auto bytes = readAll(qvdata::dataDir() / c.path);
        ASSERT_FALSE(bytes.empty());
        auto m = measure(bytes);
        EXPECT_GE(m.seconds, c.minSeconds);
        EXPECT_LE(m.seconds, c.maxSeconds);
        EXPECT_GE(m.peak, 30) << "too quiet to hear";  // -12.6 dBFS: under the pilots, over the music
        EXPECT_GE(m.rms, 4.0) << "mostly silence";
        EXPECT_LE(m.railed, bytes.size() / 200) << "clipped";
        EXPECT_NEAR(m.mean, 0.0, 3.0) << "not centred on 128: a signed or offset file";
    }
}

// The static is repeated back to back before a phrase; its end must run on into
// its start without a click.
TEST(EffectSounds, RadioStaticRepeatsWithoutAClick) {
    auto s = readAll(qvdata::dataDir() / "snd/pnoise.snd");
    ASSERT_GT(s.size(), 2u);
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
    EXPECT_LE(std::abs(int(s.front()) - int(s.back())), largestStep);
    // The same steady level all through: no fade at either end that would pulse.
    auto head = measure({s.begin(), s.begin() + s.size() / 4});
    auto tail = measure({s.end() - s.size() / 4, s.end()});
    EXPECT_GT(head.rms, 0.5 * tail.rms);
    EXPECT_GT(tail.rms, 0.5 * head.rms);
}

// Two sounds a player must tell apart: different length or clearly different pitch.
bool tellApart(const std::string& a, const std::string& b) {
    auto ma = measure(readAll(qvdata::dataDir() / a));
    auto mb = measure(readAll(qvdata::dataDir() / b));
    auto differ = [](double x, double y) { return std::abs(x - y) > 0.15 * std::max(x, y); };
    return differ(ma.seconds, mb.seconds) || differ(ma.crossingsPerSecond, mb.crossingsPerSecond);
}

TEST(EffectSounds, ClicksAndAlarmsCanBeToldApart) {
    const char* groups[][3] = {{"snd/control.snd", "snd/set.snd", "snd/select.snd"},
                               {"snd/red.snd", "snd/yellow.snd", "snd/collide.snd"}};
    for (const auto& g : groups)
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) EXPECT_TRUE(tellApart(g[i], g[j])) << g[i] << " and " << g[j];
}

}  // namespace

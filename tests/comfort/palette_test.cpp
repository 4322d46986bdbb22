// The colour-blind-safe colours: every pair of colours the player must tell apart (the planes'
// states on the radar and the strips, the rings, the lamps) stays a clear distance apart in
// normal vision and as red-blind, green-blind and blue-blind eyes see it. The simulation is
// Machado, Oliveira and Fernandes (2009) at full severity, on linear RGB; the distance is CIE76
// delta-E in L*a*b* (D65). 20 is a difference nobody misses at a glance (2.3 is just noticeable).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/gfx/dib.h"
#include "displays/flight_panel.h"
#include "displays/palette.h"
#include "radar/radar.h"
#include "sim/airspace.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix m;
};

const Vision visions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

constexpr double CLEAR_DISTANCE = 20;

double linear(int c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::array<double, 3> lab(std::array<double, 3> rgb) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// The colour as the eye sees it, in L*a*b*.
std::array<double, 3> seen(Colour c, const Matrix& m) {
    const double in[3] = {linear(redOf(c)), linear(greenOf(c)), linear(blueOf(c))};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    return lab(out);
}

double distance(Colour a, Colour b, const Matrix& m) {
    auto la = seen(a, m), lb = seen(b, m);
    return std::sqrt(std::pow(la[0] - lb[0], 2) + std::pow(la[1] - lb[1], 2) + std::pow(la[2] - lb[2], 2));
}

struct Named {
    std::string name;
    Colour colour;
};

// The closest pair of the group in any vision, for the message; its distance.
double closest(const std::vector<Named>& group, std::string& which) {
    double best = 1e9;
    for (size_t i = 0; i < group.size(); ++i)
        for (size_t j = i + 1; j < group.size(); ++j)
            for (const Vision& v : visions)
                if (double d = distance(group[i].colour, group[j].colour, v.m); d < best) {
                    best = d;
                    which = group[i].name + " / " + group[j].name + " in " + v.name;
                }
    return best;
}

// A world with the shipped airports' own plane colours (0x00BBGGRR).
Airspace shippedColours() {
    Airspace world;
    world.selectedColour = 0x50FFFF;
    world.planeColour = 0x8CFF5A;
    return world;
}

Plane planeIn(int mark, int selected, int announced) {
    Plane p{};
    p.mark = mark;
    p.selected = selected;
    p.announced = announced;
    return p;
}

// Every colour that says something different, as the game looks them up now.
std::vector<std::vector<Named>> groupsNow() {
    const Airspace world = shippedColours();
    const Plane plain = planeIn(0, 0, 0), chosen = planeIn(0, 1, 0), good = planeIn(1, 0, 0), near = planeIn(2, 0, 0),
                soon = planeIn(0, 0, 1);
    return {
        {{"plane", planeColourOf(plain, world)},
         {"selected plane", planeColourOf(chosen, world)},
         {"successful plane", planeColourOf(good, world)},
         {"near-miss plane", planeColourOf(near, world)}},
        {{"strip", stripColour(plain, world)},
         {"selected strip", stripColour(chosen, world)},
         {"success strip", stripColour(good, world)},
         {"near-miss strip", stripColour(near, world)},
         {"announced strip", stripColour(soon, world)}},
        {{"warning ring", ringColour(-1)}, {"success ring", ringColour(1)}, {"near-miss ring", ringColour(2)}},
    };
}

struct SafeColours : ::testing::Test {
    void TearDown() override { ColourSafe = 0; }
};

}  // namespace

TEST_F(SafeColours, EveryPairThatMustDifferStaysClearlyApartInEveryVision) {
    ColourSafe = 1;
    auto groups = groupsNow();
    groups.push_back({{"green lamp", safeLampColour(0)}, {"yellow lamp", safeLampColour(1)}, {"red lamp", safeLampColour(2)}});
    for (const auto& group : groups) {
        std::string which;
        double d = closest(group, which);
        EXPECT_GT(d, CLEAR_DISTANCE) << which;
    }
}

// The check bites: the game's usual colours, fine for most eyes, run together for some.
TEST_F(SafeColours, TheUsualColoursRunTogetherForColourBlindEyes) {
    ColourSafe = 0;
    const auto groups = groupsNow();
    const Airspace world = shippedColours();
    EXPECT_LT(distance(ringColour(-1), ringColour(1), visions[1].m), CLEAR_DISTANCE);  // yellow / green, red-blind
    EXPECT_LT(distance(planeColourOf(planeIn(1, 0, 0), world), planeColourOf(planeIn(2, 0, 0), world), visions[2].m),
              CLEAR_DISTANCE);  // green / red, green-blind
    // ...while the safe set is not just the usual one.
    EXPECT_NE(groups[0][0].colour, Colour(safe::PLANE));
}

// A lit lamp in the safe set shows the safe colour where its picture is brightest and stays
// dark where it was dark; its shape (the lightness of each pixel) is kept.
TEST_F(SafeColours, LitLampsAreTintedToTheirSafeColour) {
    const int bright[] = {106, 112, 110};  // green, yellow, red
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::optional<Bitmap> face = loadBitmapResource(bright[i]);
        ASSERT_TRUE(face.has_value());
        Bitmap tinted = tintedLamp(*face, safeLampColour(i));
        ASSERT_EQ(tinted.width, face->width);
        int brightest = 0;
        size_t at = 0;
        for (size_t k = 0; k < face->pixels.size(); ++k) {
            const uint32_t p = face->pixels[k];
            const int lit = std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
            if (lit > brightest) brightest = lit, at = k;
            if (lit == 0) {
                EXPECT_EQ(uint32_t(tinted.pixels[k]), 0u);
            }
        }
        ASSERT_GT(brightest, 200);
        const uint32_t top = tinted.pixels[at];
        const Colour wanted = safeLampColour(i);
        EXPECT_NEAR(int(top >> 16 & 0xFF), redOf(wanted) * brightest / 255, 1);
        EXPECT_NEAR(int(top >> 8 & 0xFF), greenOf(wanted) * brightest / 255, 1);
        EXPECT_NEAR(int(top & 0xFF), blueOf(wanted) * brightest / 255, 1);
    }
}

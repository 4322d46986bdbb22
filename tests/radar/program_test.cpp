// The radar in the whole program under the headless backend: made hidden with the screen,
// shown by a shift's background, and a real shift's traffic, storms and sweep on it. With
// QV_LOOK_DIR set, the screens are also written there as PNG pictures (docs/look).
#include "ui_main/program_fixture.h"

#include <cstdlib>
#include <cstring>

#include "app/shift_settings.h"
#include "platform/windows/clock.h"
#include "radar/radar.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "support/util.h"

namespace {

struct RadarProgramTest : ProgramFixture {
    // One known shift: a seed drawn from the real clock sometimes brings a collision
    // before the pictures are taken.
    void SetUp() override {
        ProgramFixture::SetUp();
        plat::pinBootClock(SHIFT_SEED);
    }
    void TearDown() override {
        plat::unpinBootClock();
        ProgramFixture::TearDown();
    }
    static constexpr uint32_t SHIFT_SEED = 4242;
    // Writes the screen as `name` into QV_LOOK_DIR when that is set.
    static void look(const std::string& name) {
        if (const char* dir = std::getenv("QV_LOOK_DIR")) headless::saveScreenPng(std::string(dir) + "/" + name);
    }

    // One real shift at the game's resolution: the radar's state at its end.
    struct Seen {
        bool createdHidden = false, shownForShift = false;
        int planesShown = 0, stormsOverhead = 0, planePixels = 0, cloudPixels = 0, gridDots = 0;
        int sweepMoved = 0, ringPixels = 0;
        bool pausedWritten = false;
    };

    Seen playShift(const char* apt, const std::string& size) {
        Seen seen;
        int sweepStart = 0;
        steps.push_back([&] {
            seen.createdHidden = radarWindow == wm::childById(mainWindow, ID_RADAR) && radarWindow &&
                                 !wm::isWindowVisible(radarWindow);
            ShowGrid = 0;
            StormTrak = 1;
            airspace.settings = shiftSettings();
            ASSERT_TRUE(loadAirport(airspace, dataPath(apt)));
            std::strcpy(airspace.controllerName, "Mary");
            resetClock();
            newShift(airspace, SKILL_HARD);
            running = 1;
            ASSERT_TRUE(shiftHooks().rebuildRadar);
            shiftHooks().rebuildRadar();
            seen.shownForShift = wm::isWindowVisible(radarWindow);
        });
        // Fifteen game minutes, one game second a step, as the clock would run them.
        for (int i = 0; i < 900; ++i)
            steps.push_back([&, i] {
                plat::advanceClock(400);
                advanceGameTime();
                if (i == 0) sweepStart = sweepX + sweepY;
                // The shift's first storms are overhead from its start; later ones come and go.
                if (i == 60)
                    for (int k = 0; k < airspace.stormCount; ++k)
                        seen.stormsOverhead += airspace.storms[size_t(k)].active && airspace.storms[size_t(k)].appearTime < gameTime;
            });
        steps.push_back([&] {
            const Point o = wm::clientToScreen(radarWindow, {0, 0});
            const Surface& scr = headless::screenSurface();
            for (int i = 0; i < airspace.planeCount; ++i) seen.planesShown += planeShown(airspace.planes[size_t(i)]);
            for (int y = 0; y < radarGeometry.height; ++y)
                for (int x = 0; x < radarGeometry.width; ++x) {
                    const Pixel p = scr.at(o.x + x, o.y + y);
                    seen.planePixels += p == pixelOf(airspace.planeColour);
                }
            seen.sweepMoved = sweepX + sweepY != sweepStart;
            look("radar-" + size + ".png");
        });
        // Event rings: the next two planes on the radar marked as a near miss and a fault.
        steps.push_back([&] {
            int marked = 0;
            for (int i = 0; i < airspace.planeCount && marked < 2; ++i)
                if (planeShown(airspace.planes[size_t(i)])) airspace.planes[size_t(i)].mark = marked++ ? -1 : 2;
            wm::invalidateRect(radarWindow);
        });
        steps.push_back([&] {
            const Point o = wm::clientToScreen(radarWindow, {0, 0});
            for (int y = 0; y < radarGeometry.height; ++y)
                for (int x = 0; x < radarGeometry.width; ++x) {
                    const Pixel p = headless::screenPixel(o.x + x, o.y + y);
                    seen.ringPixels += p == 0xFF0000 || p == 0xFFFF00;
                }
            look("radar-" + size + "-rings.png");
        });
        // The grid on.
        steps.push_back([&] {
            ShowGrid = 1;
            shiftHooks().rebuildRadar();
            wm::invalidateRect(radarWindow);
        });
        steps.push_back([&] {
            plat::advanceClock(400);
            advanceGameTime();
        });
        steps.push_back([&] {
            for (Pixel p : radarBackground->pixels) seen.gridDots += p == pixelOf(rgb(208, 208, 0));
            look("radar-" + size + "-grid.png");
            setPaused(1);
        });
        steps.push_back([&] {
            const Point o = wm::clientToScreen(radarWindow, {0, 0});
            const int c = radarGeometry.width / 2;
            for (int y = c - 20; y < c + 20; ++y)
                for (int x = c - 90; x < c + 90; ++x)
                    seen.pausedWritten = seen.pausedWritten || headless::screenPixel(o.x + x, o.y + y) == 0xFFFFFF;  // the letters' cores
            look("radar-" + size + "-pause.png");
            setPaused(0);
            endShift();
            EXPECT_FALSE(wm::isWindowVisible(radarWindow));  // hidden with the shift
            altF4();
        });
        EXPECT_EQ(run(), 0);
        EXPECT_FALSE(ranOut);
        EXPECT_TRUE(shown.empty());
        return seen;
    }
};

void expectARunningRadar(const RadarProgramTest::Seen& seen) {
    EXPECT_TRUE(seen.createdHidden);
    EXPECT_TRUE(seen.shownForShift);
    EXPECT_GT(seen.planesShown, 0);
    EXPECT_GE(seen.planePixels, 24);  // some glyph on the screen (clouds and the scope edge hide others)
    EXPECT_GT(seen.stormsOverhead, 0);
    EXPECT_TRUE(seen.sweepMoved);
    EXPECT_GT(seen.ringPixels, 100);  // 48-pixel circles, 2 pixels wide
    EXPECT_GT(seen.gridDots, 1000);
    EXPECT_TRUE(seen.pausedWritten);
}

}  // namespace

TEST_F(RadarProgramTest, AShiftAt1024ShowsTrafficStormsAndTheSweep) {
    writeOptionsFile("Resolution=3\n");
    expectARunningRadar(playShift("apt/boston10.apt", "1024"));
}

TEST_F(RadarProgramTest, AShiftAt800ShowsTrafficStormsAndTheSweep) {
    writeOptionsFile("Resolution=2\n");
    expectARunningRadar(playShift("apt/boston8.apt", "800"));
}

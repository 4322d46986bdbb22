// The displays in the whole program under the headless backend: the clock's cursor and
// click on the real screen, and a running shift's top row with the ticker scrolling, the
// sweep turning and a lamp lit, at both sizes (QV_SCREENSHOTS=folder saves the pictures).
#include <cstdlib>

#include "../ui_main/program_fixture.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "displays/clock.h"
#include "displays/lamps.h"
#include "displays/ticker.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "app/gfx/dib.h"

namespace {

// The middle pixel of a lamp picture.
Pixel pixelOfLamp(int resource) { return loadBitmapResource(resource)->at(14, 14); }

struct DisplaysOnScreen : ProgramFixture {
    // A step that lets `ms` of the program's time go by before the script goes on.
    std::function<void()> waitMs(uint32_t ms) {
        auto until = std::make_shared<uint32_t>(0);
        return [this, ms, until] {
            if (*until == 0) *until = plat::clockMs() + ms;
            if (int32_t(plat::clockMs() - *until) < 0) --next;  // run this step again at the next wait
        };
    }
    static Plane airborneAt(int x, int y, int selected = 0) {
        Plane p{};
        p.inPlay = 1;
        p.startTime = 1;
        p.state = AIRBORNE;
        p.legCount = 1;
        p.selected = selected;
        p.legs[0] = {x, y, 5, 0, 0, -1, 0};
        p.schedTime = 100000;  // never started again by the rules
        return p;
    }
    void TearDown() override {
        airspace.planes.clear();
        airspace.planeCount = 0;
        running = 0;
        ProgramFixture::TearDown();
    }
};

TEST_F(DisplaysOnScreen, TheClockPointsAndJumpsOnlyDuringAShift) {
    bool arrowOutside = false, handInside = false;
    int after59 = -1, after60 = -1;
    auto clockPoint = [] { return centre(screenLayout().clock); };
    steps = {[&] { headless::mouseMove(clockPoint().x, clockPoint().y); },
             [&] {
                 arrowOutside = wm::currentCursor() == arrowCursor();
                 running = 1;
                 shiftHooks().gameOver = [](int) {};  // the empty sky would end the shift at once
                 headless::mouseMove(clockPoint().x + 1, clockPoint().y);
             },
             [&] {
                 handInside = wm::currentCursor() == handCursor() && handCursor() != arrowCursor();
                 gameTime = 59;
                 lastTickTime = int(plat::clockMs());
                 clickAt(clockPoint());
             },
             [&] {
                 after59 = gameTime;
                 gameTime = 60;
                 lastTickTime = int(plat::clockMs());
                 clickAt(clockPoint());
             },
             [&] {
                 after60 = gameTime;
                 running = 0;
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(arrowOutside);
    EXPECT_TRUE(handInside);
    EXPECT_EQ(after59, 60);
    EXPECT_EQ(after60, 75);
}

struct TopRowPicture : DisplaysOnScreen, ::testing::WithParamInterface<int> {};

TEST_P(TopRowPicture, ATickerLineScrollsWhileTheSweepTurnsAndTheRedLampBlinks) {
    const bool big = GetParam() == 1024;
    writeOptionsFile(big ? "Resolution=3\nMusic=0\n" : "Resolution=2\nMusic=0\n");
    const char* out = std::getenv("QV_SCREENSHOTS");
    int tickerLit = 0, clockRed = 0, scopeGreen = 0;
    Pixel redLamp = 0;
    int shownTime = -1;
    steps = {[&] {
                 running = 1;
                 gameTime = 2;  // clear of the rules' next 15-second step
                 lastTickTime = int(plat::clockMs());
                 airspace.planeColour = rgb(255, 255, 255);
                 airspace.selectedColour = rgb(255, 255, 0);
                 airspace.planes = {airborneAt(10, 12), airborneAt(30, 20, 1), airborneAt(24, 38), airborneAt(40, 30)};
                 airspace.planeCount = 4;
                 computeScopeDots();
                 setLamp(LAMP_RED);
                 postTicker("Near miss: UA123 and DL45 at 5,000 ft", 12);
             },
             waitMs(2400),
             [&] {
                 const Layout& l = screenLayout();
                 shownTime = gameTime;
                 for (int x = l.ticker.left; x < l.ticker.right; ++x)
                     for (int y = l.ticker.top; y < l.ticker.bottom; ++y)
                         tickerLit += headless::screenPixel(x, y) == 0xDC0000;
                 for (int x = l.clock.left; x < l.clock.right; ++x)
                     for (int y = l.clock.top; y < l.clock.bottom; ++y)
                         clockRed += headless::screenPixel(x, y) == 0xDC0000;
                 for (int x = l.scope.left; x < l.scope.right; ++x)
                     for (int y = l.scope.top; y < l.scope.bottom; ++y)
                         scopeGreen += headless::screenPixel(x, y) == 0x00FF00;
                 redLamp = headless::screenPixel(l.lampRed.left + 14, l.lampRed.top + 14);
                 if (out) headless::saveScreenPng(std::string(out) + (big ? "/displays-1024.png" : "/displays-800.png"));
                 running = 0;
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_GE(shownTime, 7);
    EXPECT_GT(tickerLit, 30);
    EXPECT_GT(clockRed, 10);
    EXPECT_GT(scopeGreen, 3);
    EXPECT_TRUE(redLamp == pixelOfLamp(110) || redLamp == pixelOfLamp(109));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TopRowPicture, ::testing::Values(800, 1024));

}  // namespace

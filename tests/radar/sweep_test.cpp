// The radar's idle task: the sweep's path and timing, the line inverted on the screen and
// what of it reaches the display, the per-second work, blinking, and the collision circles.
#include "radar_fixture.h"

#include <algorithm>

#include "app/loop.h"

namespace {

// The screen pixels that differ between two pictures, in radar coordinates.
plat::Region differences(const Surface& a, const Surface& b, Point origin, int size) {
    std::vector<std::vector<plat::Span>> rows(static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (a.at(origin.x + x, origin.y + y) != b.at(origin.x + x, origin.y + y)) rows[size_t(y)].push_back({x, x + 1});
    return plat::Region::fromRows(0, rows);
}

int swingLength() {
    int steps = 0;
    const int start = sweepOutward;
    do {
        advanceSweep();
        ++steps;
    } while (sweepOutward == start && steps < 5000);
    return steps;
}

}  // namespace

TEST_F(RadarTest, TheSweepRunsDownTheRightEdgeToOneBelowTheCornerAndTurns) {
    sweepX = 686, sweepY = 680, sweepOutward = 1;
    for (int y = 681; y <= 687; ++y) {
        advanceSweep();
        EXPECT_EQ((Point{sweepX, sweepY}), (Point{686, y}));
    }
    EXPECT_EQ(sweepOutward, 0);  // turned at 687
    advanceSweep();
    EXPECT_EQ((Point{sweepX, sweepY}), (Point{686, 686}));

    // A swing each way takes width + height + 1 steps.
    sweepX = sweepY = 0, sweepOutward = 1;
    EXPECT_EQ(swingLength(), 1373);
    EXPECT_EQ((Point{sweepX, sweepY}), (Point{686, 687}));
    EXPECT_EQ(swingLength(), 1373);
    EXPECT_EQ((Point{sweepX, sweepY}), (Point{0, 0}));

    // From the all-zero start the first step goes to -1 and turns outward.
    sweepX = sweepY = sweepOutward = 0;
    advanceSweep();
    EXPECT_EQ(sweepX, -1);
    EXPECT_EQ(sweepOutward, 1);
    advanceSweep();
    EXPECT_EQ(sweepX, 0);
}

TEST_F(RadarTest800, ASwingAtTheSmallScreenTakes1079Steps) {
    sweepX = sweepY = 0, sweepOutward = 1;
    EXPECT_EQ(swingLength(), 1079);
}

namespace {
// The line as the polygon the rules give, filled by the winding rule and cut by the scope.
plat::Region polygonLine(int height) {
    const Point corners[5] = {{sweepX, sweepY}, {sweepX + 1, sweepY}, {1, height}, {0, height}, {sweepX, sweepY}};
    return plat::Region::polygon(corners, plat::FillMode::Winding).intersected(scopeRegion);
}
}  // namespace

TEST_F(RadarTest, TheSweepLineIsThePolygonCutByTheScopeAtEveryPlaceOfASwing) {
    sweepX = -1, sweepY = 0, sweepOutward = 1;
    for (int step = 0; step < 1375; ++step) {
        ASSERT_EQ(sweepLineRegion(), polygonLine(686)) << sweepX << "," << sweepY;
        advanceSweep();
    }
}

TEST_F(RadarTest800, TheSweepLineIsThePolygonCutByTheScopeAtEveryPlaceOfASwing) {
    sweepX = -1, sweepY = 0, sweepOutward = 1;
    for (int step = 0; step < 1081; ++step) {
        ASSERT_EQ(sweepLineRegion(), polygonLine(539)) << sweepX << "," << sweepY;
        advanceSweep();
    }
}

class SweepTest : public RadarTest {
protected:
    void SetUp() override {
        RadarTest::SetUp();
        MapDetails = 0;
        running = 1;
        composeAndPaint();
        ASSERT_EQ(sweepFresh, 1);
        sweepX = 300, sweepY = 0, sweepOutward = 1;
    }
    // One idle pass of the radar after `ms` milliseconds (no new game second).
    int idleAfter(uint32_t ms) {
        plat::advanceClock(ms);
        return radarIdle(0);
    }
};

TEST_F(SweepTest, AfterAFullPaintTheNextStepAdvancesTenAndInvertsOnlyTheNewLine) {
    const Surface before = wm::screen();
    wm::takeDirtyRects();
    EXPECT_EQ(idleAfter(6), 1);
    EXPECT_EQ(sweepX, 310);
    EXPECT_EQ(sweepFresh, 0);
    const plat::Region line = sweepLineRegion();
    EXPECT_GT(line.area(), 400);
    EXPECT_EQ(differences(before, wm::screen(), radarOrigin(), 686), line);
    // Every inverted pixel is inverted, and what changed is handed to the display.
    const Point o = radarOrigin();
    line.forEachSpan([&](int y, plat::Span s) {
        for (int x = s.left; x < s.right; ++x)
            ASSERT_EQ(wm::screen().at(o.x + x, o.y + y), before.at(o.x + x, o.y + y) ^ 0xFFFFFFu);
    });
    const std::vector<Rect> dirty = wm::takeDirtyRects();
    int uncovered = 0;
    int64_t sent = 0;
    for (const Rect& r : dirty) sent += int64_t(r.width()) * r.height();
    line.forEachSpan([&](int y, plat::Span s) {
        for (int x = s.left; x < s.right; ++x)
            uncovered += std::none_of(dirty.begin(), dirty.end(),
                                      [&](const Rect& r) { return r.contains({o.x + x, o.y + y}); });
    });
    EXPECT_EQ(uncovered, 0);
    // Bands of rows, not a box round the slanted line: a few times the line, not the radar.
    EXPECT_LT(sent, 16 * line.area());
    EXPECT_LT(sent, line.bounds().width() * line.bounds().height() / 4);

    // The next step puts the old line back and inverts the one a pixel on.
    EXPECT_EQ(idleAfter(6), 1);
    EXPECT_EQ(sweepX, 311);
    EXPECT_EQ(differences(before, wm::screen(), radarOrigin(), 686), sweepLineRegion());
}

TEST_F(SweepTest, StepsWaitMoreThanFiveMillisecondsAndStopWithTheSweepOrTheShift) {
    EXPECT_EQ(radarIdleDue(), 6u);
    idleAfter(5);
    EXPECT_EQ(sweepX, 300);
    EXPECT_EQ(radarIdleDue(), 1u);
    idleAfter(1);
    EXPECT_EQ(sweepX, 310);
    EXPECT_EQ(radarIdleDue(), 6u);
    idleAfter(6);
    EXPECT_EQ(sweepX, 311);

    RadarSweep = 0;
    EXPECT_EQ(radarIdleDue(), IDLE_NEVER);
    idleAfter(50);
    EXPECT_EQ(sweepX, 311);
    RadarSweep = 1;
    paused = 1;
    EXPECT_EQ(radarIdleDue(), IDLE_NEVER);
    paused = 0;
    running = 0;
    idleAfter(50);
    EXPECT_EQ(sweepX, 311);
    EXPECT_EQ(radarIdleDue(), IDLE_NEVER);

    wm::showWindow(radarWindow, wm::SW_HIDE);
    running = 1;
    EXPECT_EQ(idleAfter(50), 0);
    EXPECT_EQ(sweepX, 311);
}

TEST_F(SweepTest, EachGameSecondIsHandledOnceAndEveryFifthRepaints) {
    static int dotRefreshes;
    dotRefreshes = 0;
    radarScopeDots = [] { ++dotRefreshes; };
    RadarSweep = 0;
    struct Case {
        int second, flag;
        bool repaint;
        int refreshes;
    } cases[] = {
        {0, 0, false, 0},  // the first game's second 0 equals the initial last second
        {4, 0, false, 0},  {5, -1, false, 0},  // the paint's calls do no per-second work
        {5, 0, true, 1},   {5, 0, false, 1},   // once per second only
        {6, 0, false, 1},  {900, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        wm::validateRect(radarWindow);
        gameTime = c.second;
        EXPECT_EQ(radarIdle(c.flag), 1);
        EXPECT_EQ(!wm::invalidRegion(radarWindow).empty(), c.repaint);
        EXPECT_EQ(dotRefreshes, c.refreshes);
    }
    radarScopeDots = nullptr;
}

TEST_F(SweepTest, ANewPlaneBlinksOnTheScreenForItsFirstFifteenSeconds) {
    RadarSweep = 0;
    Plane p = plane("NW1", 24, 24, 90);
    p.startTime = 30;
    setPlanes({p});
    pump();
    const Pixel glyph = 0xFFFFFF;
    const Point pixel{336, 335};  // heading 90, row 3
    struct Case {
        int second;
        bool shown;
    } cases[] = {{31, false}, {32, true}, {33, false}, {44, true}, {45, true}, {46, true}};
    // From 45 on it no longer blinks: what the last frame left stays (here: drawn at 44).
    for (const Case& c : cases) {
        gameTime = c.second;
        radarIdle(0);
        EXPECT_EQ(onScreen(pixel.x, pixel.y) == glyph, c.shown) << c.second;
    }
}

TEST_F(SweepTest, APlaneBlinkingAtTheScopesEdgeLeavesTheFramePictureBesideIt) {
    RadarSweep = 0;
    Plane p = plane("NW1", 47, 31, 270);  // just come in where the scope curves: its box runs off it
    p.startTime = 30;
    setPlanes({p});
    pump();
    const Surface before = wm::screen();
    const Rect box{658 - 8, 434 - 16, 658 + 32, 434 + 16};
    const plat::Region outside = plat::Region::rect(box).subtracted(scopeRegion);
    const Point o = radarOrigin();
    int framePixels = 0;
    outside.forEachSpan([&](int y, plat::Span s) {
        for (int x = s.left; x < s.right; ++x) framePixels += before.at(o.x + x, o.y + y) != 0;
    });
    ASSERT_GT(framePixels, 100);  // the frame picture is there to be kept
    for (int second : {31, 32}) {  // erased, then drawn again
        gameTime = second;
        radarIdle(0);
        int changed = 0;
        outside.forEachSpan([&](int y, plat::Span s) {
            for (int x = s.left; x < s.right; ++x) changed += wm::screen().at(o.x + x, o.y + y) != before.at(o.x + x, o.y + y);
        });
        EXPECT_EQ(changed, 0) << "second " << second;
    }
    EXPECT_EQ(onScreen(658 - 4 + 3, 434 - 4 + 3), 0xFFFFFFu);  // heading 270, row 3: shown at 32
}

TEST_F(SweepTest, BlinkingKeepsTheSweepLineWholeOnTheScreen) {
    Plane p = plane("NW1", 11, 24, 90);  // where the line will cross, inside the scope
    p.startTime = 30;
    setPlanes({p});
    pump();
    const Surface before = wm::screen();
    idleAfter(6);  // the line is on the screen now
    gameTime = 31;
    idleAfter(6);
    gameTime = 32;
    idleAfter(6);
    // Apart from the blinking plane's box, the screen differs only by the present line.
    const Rect box{154 - 8, 336 - 16, 154 + 32, 336 + 16};
    plat::Region diff = differences(before, wm::screen(), radarOrigin(), 686).subtracted(plat::Region::rect(box));
    EXPECT_EQ(diff, sweepLineRegion().subtracted(plat::Region::rect(box)));
    EXPECT_TRUE(sweepLineRegion().intersects(box));
    // Inside the box the line is inverted over the freshly drawn frame.
    const Point o = radarOrigin();
    plat::Region inBox = sweepLineRegion().intersected(plat::Region::rect(box));
    inBox.forEachSpan([&](int y, plat::Span s) {
        for (int x = s.left; x < s.right; ++x)
            ASSERT_EQ(wm::screen().at(o.x + x, o.y + y), radarFrame.at(x, y) ^ 0xFFFFFFu);
    });
}

TEST_F(RadarTest, ACollisionDrawsGrowingRedCirclesForEightSecondsWhileMessagesFlow) {
    composeAndPaint();
    running = 0;
    const Plane p = plane("CR1", 24, 24);
    int posted = 0;
    static int* seen;
    seen = &posted;
    wm::WindowClass counting;
    counting.name = "Test_Counter";
    counting.proc = [](wm::WindowId, unsigned msg, uintptr_t, intptr_t) -> intptr_t {
        if (msg == wm::WM_USER) ++*seen;
        return 0;
    };
    ASSERT_TRUE(wm::registerClass(counting));
    wm::WindowId counter = wm::createWindow("Test_Counter", "", wm::WS_POPUP, {0, 0, 1, 1});
    int posts = 0;
    headless::setWaitHook([&] {
        if (posts < 3) wm::postMessage(counter, wm::WM_USER), ++posts;
    });
    const uint32_t start = plat::clockMs();
    collisionEffect(p);
    headless::setWaitHook(nullptr);
    const uint32_t took = plat::clockMs() - start;
    EXPECT_GE(took, 8000u);
    EXPECT_LT(took, 8100u);
    EXPECT_EQ(posted, 3);  // the pump kept dispatching

    const Pixel red = 0xFF0000;
    // The first circle's box is (322, 308, 370, 356); circle k is 4k wider on each side.
    EXPECT_EQ(onScreen(322, 332), red);
    EXPECT_EQ(onScreen(322 - 4 * 40, 332), red);
    EXPECT_EQ(onScreen(322 - 4 * 79, 332), red);  // the 80th and last circle
    EXPECT_NE(onScreen(322 - 4 * 80, 332), red);
    EXPECT_NE(onScreen(324, 332), red);  // no fill
    // The last rings reach into the top-left cut corner, which is clipped off.
    int inCorner = 0, besideIt = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            if (onScreen(x, y) != red) continue;
            if (x + y < 208) ++inCorner;
            if (x + y >= 212 && x + y < 260) ++besideIt;
        }
    EXPECT_EQ(inCorner, 0);
    EXPECT_GT(besideIt, 0);
    wm::destroyWindow(counter);
}

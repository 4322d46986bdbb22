// The control panel on a bare headless screen: what it paints for each kind of plane and
// pending order, what each click changes, where the hand shows, the repaint one game second
// after each step, and the radar's questions about the current leg.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "panel_fixture.h"

namespace {

// ---- Paint, at both resolutions ----

class PanelPaint : public PanelFixture, public ::testing::WithParamInterface<int> {
protected:
    // Replaces the base SetUp, so each parameter opens its own screen once. A failed ASSERT inside
    // openScreen returns only from openScreen, but googletest then skips the test body.
    void SetUp() override {
        if (GetParam() == 1024) openScreen(1024, 768);
        else openScreen(800, 600);
    }
    // A line in panel coordinates. `to` is exclusive: the point there does not belong to the line.
    struct Segment {
        Point from, to;
    };
    // The needle of each heading as the panel's layout gives it: lines, end point left out.
    static std::vector<Segment> needle(int heading) {
        // Each needle is two or three parallel lines lying side by side, which gives it its
        // thickness. Heading 0 covers columns 46 and 47 and rows 9 to 32, 48 pixels in all. The
        // default case serves heading 315.
        switch (heading) {
            case 0: return {{{46, 9}, {46, 33}}, {{47, 9}, {47, 33}}};
            case 45: return {{{66, 15}, {48, 33}}, {{66, 16}, {48, 34}}, {{66, 17}, {49, 34}}};
            case 90: return {{{48, 34}, {75, 34}}, {{48, 35}, {75, 35}}, {{48, 36}, {75, 36}}};
            case 135: return {{{49, 36}, {68, 55}}, {{48, 36}, {68, 56}}, {{48, 37}, {67, 56}}};
            case 180: return {{{46, 36}, {46, 64}}, {{47, 36}, {47, 64}}};
            case 225: return {{{47, 36}, {27, 56}}, {{46, 36}, {26, 56}}, {{45, 36}, {26, 55}}};
            case 270: return {{{20, 34}, {46, 34}}, {{20, 35}, {46, 35}}, {{20, 36}, {46, 36}}};
            default: return {{{29, 16}, {47, 34}}, {{28, 16}, {46, 34}}, {{28, 17}, {46, 35}}};
        }
    }
    // The points of a straight or diagonal line, its last point left out.
    static std::vector<Point> pointsOf(Segment s) {
        // The larger of |dx| and |dy| is the number of points, so a line of length zero yields
        // none. From (66,15) to (48,33) dx is -18 and dy is 18: 18 points, the last of them
        // (49,32).
        const int dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
        const int n = std::max(std::abs(dx), std::abs(dy));
        std::vector<Point> points;
        // Each axis moves one pixel per k in the direction of its sign, or stays put when its
        // difference is zero. This is exact only for horizontal, vertical and 45 degree lines;
        // another slope would miss its end point.
        for (int k = 0; k < n; ++k) points.push_back({s.from.x + k * (dx > 0) - k * (dx < 0), s.from.y + k * (dy > 0) - k * (dy < 0)});
        return points;
    }
    // A set, so that a pixel shared by two lines would count once and the tests can ask for a
    // point directly.
    static std::set<std::pair<int, int>> needlePixels(int heading) {
        std::set<std::pair<int, int>> all;
        for (Segment s : needle(heading))
            for (Point p : pointsOf(s)) all.insert({p.x, p.y});
        return all;
    }
};

TEST_P(PanelPaint, TheWindowStandsAtItsPlaceAndShowsOnlyItsPictureWithoutAPlane) {
    const int w = GetParam() == 1024 ? 1024 : 800, h = w == 1024 ? 768 : 600;
    // At 800x600 this is 600,472 to 768,581. The panel is 168 by 109 at either resolution and
    // keeps its distance from the lower right corner.
    EXPECT_EQ(wm::rectInParent(panel), (Rect{w - 200, h - 128, w - 32, h - 19}));
    EXPECT_EQ(wm::classNameOf(panel), "Vesk_CTRL");
    EXPECT_TRUE(wm::isWindowVisible(panel));
    // Every panel pixel is compared with the backdrop at its screen position, so with no plane
    // selected the panel must let the main window's picture show through unchanged.
    int changed = 0;
    for (int y = 0; y < CONTROL_PANEL_HEIGHT; ++y)
        for (int x = 0; x < CONTROL_PANEL_WIDTH; ++x) changed += !untouched(x, y);
    EXPECT_EQ(changed, 0);
}

TEST_P(PanelPaint, TheNeedleFollowsThePendingHeading) {
    // Needs a plane in the panel first: with none selected it draws no needle at all.
    select();
    for (int heading = 0; heading < 360; heading += 45) {
        SCOPED_TRACE(heading);
        PendingOrder.heading = heading;
        // The heading is written straight into PendingOrder, bypassing the calls that ask for a
        // repaint, so the panel must be invalidated by hand before the pump can paint it.
        wm::invalidateRect(panel);
        pump();
        const auto drawn = needlePixels(heading);
        for (auto [x, y] : drawn) EXPECT_EQ(at(x, y), ORANGE) << x << "," << y;
        // Nothing else in the rose: the other needles' pixels and every end point stay as they were.
        int stray = 0;
        // This also catches a needle left over from the previous heading, since every turn of the
        // loop paints over the same window.
        for (int y = PANEL_COMPASS.top; y < PANEL_COMPASS.bottom; ++y)
            for (int x = PANEL_COMPASS.left; x < PANEL_COMPASS.right; ++x)
                stray += !drawn.count({x, y}) && !untouched(x, y);
        EXPECT_EQ(stray, 0);
        // Each end point is looked up in the set instead of being expected blank, so one that
        // another line of the same needle crossed would still be judged correctly.
        for (Segment s : needle(heading)) EXPECT_EQ(at(s.to.x, s.to.y) == ORANGE, drawn.count({s.to.x, s.to.y}) == 1);
    }
}

TEST_P(PanelPaint, AltitudeAndSpeedMarkersStandAtTheirRows) {
    // One row per speed, fast, normal and slow, with the markers 20 pixels apart. Altitude and
    // speed change together, so three passes cover both columns.
    struct Case {
        int alt, speed, markerTop;
    } cases[] = {{10, 1, 13}, {1, 0, 33}, {5, -1, 53}};
    select();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alt);
        PendingOrder.alt = c.alt;
        PendingOrder.speed = c.speed;
        wm::invalidateRect(panel);
        pump();
        const int y = 93 - 9 * c.alt;  // 10 at 3..5, 1 at 84..86
        // The altitude marker is three rows high and spans columns 113 to 149. Altitude 5 gives y
        // = 48, so rows 48 to 50. The pixels just outside each edge must still be backdrop.
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(at(113, y + row), ORANGE);
            EXPECT_EQ(at(149, y + row), ORANGE);
            EXPECT_TRUE(untouched(150, y + row));
            EXPECT_TRUE(untouched(112, y + row));
        }
        EXPECT_TRUE(untouched(130, y - 1));
        EXPECT_TRUE(untouched(130, y + 3));
        // The speed marker is a filled block 6 wide and 5 high, hence 30 pixels.
        EXPECT_EQ(countIn({95, c.markerTop, 101, c.markerTop + 5}, ORANGE), 30);
        EXPECT_TRUE(untouched(101, c.markerTop));
        EXPECT_TRUE(untouched(95, c.markerTop + 5));
        // The wider area takes in all three marker places. Exactly 30 here means that the marker
        // of the previous case has gone.
        EXPECT_EQ(countIn({93, 0, 103, 89}, ORANGE), 30);  // one speed marker only
    }
}

TEST_P(PanelPaint, AHeavyShowsSlowAndFastRedAndItsNormalOrange) {
    // Set before select(), so that the first paint already sees a heavy plane.
    plane.heavy = 1;
    select();
    EXPECT_EQ(countIn({95, 13, 101, 18}, RED), 30);
    EXPECT_EQ(countIn({95, 53, 101, 58}, RED), 30);
    EXPECT_EQ(countIn({95, 33, 101, 38}, ORANGE), 30);
    // Its speed buttons refuse.
    clickPanelAt(97, 15);
    clickPanelAt(97, 55);
    // The speed is still the 0 of the plane's own leg, and the zero sound count shows that a
    // refused click is silent as well.
    EXPECT_EQ(PendingOrder.speed, 0);
    EXPECT_EQ(soundsStarted(), 0u);
    EXPECT_EQ(countIn({95, 13, 101, 18}, RED), 30);
}

TEST_P(PanelPaint, TargetModePressesTheVorButtonAndNamesTheTarget) {
    select();
    EXPECT_TRUE(untouched(10, 82));  // heading mode: the button stays up
    struct Case {
        // With three map objects, 0 to 2 are the objects and 3, one past the last, is the holding
        // pattern.
        int target;
        Pixel colour;
    } cases[] = {{0, ORANGE}, {1, RUNWAY_YELLOW}, {3, HOLD_BLUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // There is no invalidateRect here: the checks below rely on setPendingTarget asking for
        // the repaint itself.
        setPendingTarget(c.target);
        pump();
        EXPECT_EQ(at(10, 82), ORANGE);  // the circle's inside
        EXPECT_EQ(at(5, 82), BLACK);    // its outline
        // Black along the top and left with white along the right and bottom gives the button its
        // sunken look.
        EXPECT_EQ(at(10, 75), BLACK);
        EXPECT_EQ(at(3, 80), BLACK);
        EXPECT_EQ(at(17, 80), WHITE);
        EXPECT_EQ(at(10, 89), WHITE);
        EXPECT_TRUE(untouched(3, 89));  // both frames leave out their last point
        // Just one of the three colours may dominate the name's area. Up to three pixels are
        // allowed for the others, because a blended text edge can happen to pass for a shade of
        // another colour.
        for (Pixel other : {ORANGE, RUNWAY_YELLOW, HOLD_BLUE})
            EXPECT_EQ(countText({52, 76, 76, 89}, other) > 3, other == c.colour);
        // No needle in target mode, the markers still.
        EXPECT_NE(at(48, 35), ORANGE);
        // The plane's leg is at altitude 5, so the marker's top row is 93 - 45 = 48.
        EXPECT_EQ(at(113, 93 - 45), ORANGE);
    }
}

TEST_P(PanelPaint, AWaitingDepartureShowsItsStatusAloneAndTakesNoClicks) {
    plane.state = WAITING;
    select();
    EXPECT_EQ(controlPanelStatus(plane), "UA123: Waiting for takeoff");
    // Text is counted by shade, not by exact colour, since the edges of its letters are blended
    // with black.
    EXPECT_GT(countText(PANEL_STATUS, ORANGE), 20);
    EXPECT_EQ(countIn({0, 0, CONTROL_PANEL_WIDTH, PANEL_STATUS.top}, ORANGE), 0);  // no needle, no markers
    EXPECT_TRUE(untouched(10, 82));

    gameTime = 77;
    const RouteLeg before = PendingOrder;
    // One point on each kind of control: compass, altitude column, speed button, VOR button and
    // down arrow.
    for (Point p : {Point{46, 20}, Point{130, 40}, Point{97, 15}, Point{10, 80}, Point{85, 87}}) {
        // Cleared before each click, so that every click has to record the time anew. The time is
        // recorded even though the order refuses the change.
        panelEditTime = 0;
        clickPanelAt(p.x, p.y);
        EXPECT_EQ(panelEditTime, 77);
    }
    // Comparing the whole leg catches a change to any of its fields, not only to the one under the
    // clicked control.
    EXPECT_EQ(std::memcmp(&before, &PendingOrder, sizeof before), 0);
    EXPECT_EQ(soundsStarted(), 0u);
}

// The second argument names the instances after their width, so the tests end in /800 and /1024.
INSTANTIATE_TEST_SUITE_P(Resolutions, PanelPaint, ::testing::Values(800, 1024),
                         [](const auto& info) { return std::to_string(info.param); });

// ---- Status line ----

using PanelTest = PanelFixture;

TEST_F(PanelTest, TheStatusLineSaysWhatThePlaneDoesNow) {
    // The texts combine two legs: the current one decides between a heading, direct-to and
    // holding, and the last one gives the final heading and altitude. With legs at 4, 5 and 6 and
    // the first one current, the line says up to 6000 ft, not 5000.
    struct Case {
        int state;
        std::vector<RouteLeg> legs;
        int leg;
        const char* text;
    } cases[] = {
        {ROLLING, {{20, 20, 1, 0, 0, -1, 0}}, 0, "UA123: Takeoff in progress"},
        {CLEARED, {{20, 20, 1, 0, 0, -1, 0}}, 0, "UA123: Takeoff in progress"},
        {WAITING, {{20, 20, 1, 0, 0, -1, 0}}, 0, "UA123: Waiting for takeoff"},
        {AIRBORNE, {{20, 20, 5, 90, 0, -1, 0}}, 0, "UA123: 90\xB0, 5000 ft"},
        {AIRBORNE, {{20, 20, 4, 90, 0, -1, 0}, {0, 0, 5, 45, 0, -1, 0}, {0, 0, 6, 0, 0, -1, 0}}, 0,
         "UA123: Turn 0\xB0, up to 6000 ft"},
        {AIRBORNE, {{20, 20, 8, 90, 0, -1, 0}, {0, 0, 7, 90, 0, -1, 0}}, 0, "UA123: 90\xB0, descend 7000 ft"},
        {AIRBORNE, {{20, 20, 5, 90, 0, 1, 0}, {21, 20, 4, 90, 0, -1, 0}}, 0, "Direct to R27, descend 4000 ft"},
        {AIRBORNE, {{20, 20, 5, 90, 0, 2, 0}, {21, 20, 5, 90, 0, -1, 0}}, 0, "Direct to LGA, 5000 ft"},
        // A holding pattern at its altitude, climbing, descending; the current leg counts.
        {AIRBORNE, {{20, 20, 5, 0, 0, 1, 1}, {21, 19, 5, 45, 0, 1, 1}, {22, 19, 5, 90, 0, -1, 0}}, 1,
         "Holding pattern at 5000 ft"},
        {AIRBORNE, {{20, 20, 5, 0, 0, 1, 1}, {21, 19, 6, 45, 0, 1, 1}, {22, 19, 7, 90, 0, -1, 0}}, 0,
         "Holding pattern. up to 7000 ft"},
        {AIRBORNE, {{20, 20, 5, 0, 0, 1, 1}, {21, 19, 4, 45, 0, -1, 0}}, 0, "Holding pattern, descend 4000 ft"},
    };
    for (const Case& c : cases) {
        plane.state = c.state;
        plane.legCount = int(c.legs.size());
        // Legs of a longer earlier case stay in the array behind the new ones. They do no harm
        // because legCount is set for each case.
        for (size_t i = 0; i < c.legs.size(); ++i) plane.legs[i] = c.legs[i];
        plane.leg = c.leg;
        EXPECT_EQ(controlPanelStatus(plane), c.text);
    }
}

// ---- Clicks ----

TEST_F(PanelTest, EachControlChangesThePendingOrderWithTheControlClick) {
    // `prepare` brings the panel into the state the case starts from and may be empty; `clicks` is
    // the number of sounds expected. The altitude rows are 9 pixels high and follow 10 - y / 9 in
    // whole numbers: y 8 gives 10, y 9 gives 9 and y 44 gives 6.
    struct Case {
        const char* what;
        Point p;
        std::function<void()> prepare;
        std::function<bool()> changed;
        size_t clicks;
    } cases[] = {
        // The straight bars lie inside the quadrants and win.
        {"bar 0", {46, 20}, {}, [] { return PendingOrder.heading == 0; }, 1},
        {"bar 90", {60, 35}, {}, [] { return PendingOrder.heading == 90; }, 1},
        {"bar 180", {46, 50}, {}, [] { return PendingOrder.heading == 180; }, 1},
        {"bar 270", {30, 35}, {}, [] { return PendingOrder.heading == 270; }, 1},
        {"quadrant 315", {25, 15}, {}, [] { return PendingOrder.heading == 315; }, 1},
        {"quadrant 45", {60, 15}, {}, [] { return PendingOrder.heading == 45; }, 1},
        {"quadrant 135", {60, 50}, {}, [] { return PendingOrder.heading == 135; }, 1},
        {"quadrant 225", {25, 50}, {}, [] { return PendingOrder.heading == 225; }, 1},
        {"compass in direct-to mode", {46, 20}, toggleTargetMode,
         [] { return PendingOrder.target == -1 && PendingOrder.heading == 0; }, 1},
        {"altitude top", {130, 0}, {}, [] { return PendingOrder.alt == 10; }, 1},
        {"altitude y 8", {111, 8}, {}, [] { return PendingOrder.alt == 10; }, 1},
        {"altitude y 9", {160, 9}, {}, [] { return PendingOrder.alt == 9; }, 1},
        {"altitude y 44", {130, 44}, {}, [] { return PendingOrder.alt == 6; }, 1},
        {"altitude y 81", {130, 81}, {}, [] { return PendingOrder.alt == 1; }, 1},
        {"altitude y 88", {130, 88}, {}, [] { return PendingOrder.alt == 1; }, 1},
        {"fast", {93, 11}, {}, [] { return PendingOrder.speed == 1; }, 1},
        {"fast's corner", {101, 19}, {}, [] { return PendingOrder.speed == 1; }, 1},
        {"normal", {97, 35}, [] { setPendingSpeed(1); }, [] { return PendingOrder.speed == 0; }, 1},
        {"slow", {97, 55}, {}, [] { return PendingOrder.speed == -1; }, 1},
        {"past fast", {102, 15}, {}, [] { return PendingOrder.speed == 0; }, 0},
        {"VOR button on", {10, 80}, {}, [] { return PendingOrder.target == 0 && !PendingOrder.hold; }, 1},
        {"VOR button off", {10, 80}, [] { setPendingTarget(2); }, [] { return PendingOrder.target == -1; }, 1},
        {"up in heading mode", {85, 77}, {}, [] { return PendingOrder.target == 0; }, 1},
        {"down in heading mode", {85, 87}, {}, [] { return PendingOrder.target == 0; }, 1},
        {"up from the first", {85, 77}, toggleTargetMode,
         [] { return PendingOrder.target == 3 && PendingOrder.hold == 1; }, 1},
        {"down from the first", {85, 87}, toggleTargetMode, [] { return PendingOrder.target == 1; }, 1},
        {"above the up arrow", {85, 72}, {}, [] { return PendingOrder.target == -1; }, 0},
        {"right of the arrows", {90, 77}, {}, [] { return PendingOrder.target == -1; }, 0},
        {"status line", {60, 100}, {}, [] { return PendingOrder.target == -1 && PendingOrder.heading == 90; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selecting again loads the plane's leg into PendingOrder, so every case starts from
        // heading 90, altitude 5, normal speed and no target, whatever the case before left there.
        // For "bar 90" the heading therefore does not change, and only the sound proves that the
        // click was taken.
        select();
        if (c.prepare) c.prepare();
        pump();
        // Drops the sounds that `prepare` may have started, so that only those of the click are
        // counted.
        soundsStarted();
        // The clock moves on between cases, so a time recorded by the previous click cannot
        // satisfy the last check.
        gameTime += 3;
        clickPanelAt(c.p.x, c.p.y);
        EXPECT_TRUE(c.changed());
        EXPECT_EQ(soundsStarted(), c.clicks);
        // Holds for the cases without a sound too: a click that changes nothing still counts as an
        // edit.
        EXPECT_EQ(panelEditTime, gameTime);
    }
}

TEST_F(PanelTest, AClickWithNoPlaneOnlyRecordsTheTime) {
    // Nothing has been selected, and the fixture set panelEditTime to 0, so 42 can only come from
    // this click.
    gameTime = 42;
    clickPanelAt(46, 20);
    EXPECT_EQ(panelEditTime, 42);
    EXPECT_EQ(soundsStarted(), 0u);
}

// ---- Cursor ----

TEST_F(PanelTest, TheHandShowsOverWhatAClickWouldChange) {
    struct Case {
        Point p;
        bool headingMode, directMode;
    } cases[] = {
        {{46, 20}, true, false},   // compass: only in heading mode
        {{17, 5}, true, false},
        {{77, 30}, false, false},  // just right of the rose
        {{130, 88}, true, true},   // altitude column
        {{130, 89}, false, false},
        {{10, 80}, true, true},    // VOR button
        {{85, 77}, false, true},   // arrows: only in direct-to mode
        {{89, 91}, false, true},
        {{102, 20}, true, true},   // the speed buttons' cursor areas reach one pixel further
        {{103, 20}, false, false},
        {{97, 60}, true, true},
        {{60, 100}, false, false},  // status line
    };
    // Without a plane no point reacts, so the table needs one selected.
    select();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // The mode follows from the target alone: -1 is heading mode, an object's index is
        // direct-to mode. No paint is needed in between, as the answer comes from PendingOrder.
        PendingOrder.target = -1;
        EXPECT_EQ(panelPointReacts(c.p), c.headingMode);
        PendingOrder.target = 1;
        EXPECT_EQ(panelPointReacts(c.p), c.directMode);
    }
    // A waiting departure, and no plane at all: the arrow everywhere.
    plane.state = WAITING;
    // This point lies in the altitude column, which reacts in both modes for an airborne plane, so
    // only the plane's state can be the reason for the refusal.
    EXPECT_FALSE(panelPointReacts({130, 40}));
    clearPanelPlane();
    EXPECT_FALSE(panelPointReacts({130, 40}));
}

// ---- The periodic repaint ----

TEST_F(PanelTest, ThePanelRepaintsOnceAtGameTimes1And16And31) {
    select();
    // The repaint is due only while a shift runs and a plane is selected; the end of the test
    // takes away each in turn.
    running = 1;
    std::vector<int> repaints;
    for (int t = 0; t <= 47; ++t) {
        gameTime = t;
        // Asked before the idle pass, because the pass does the work and the panel would then no
        // longer be due.
        const bool due = controlPanelDue() == 0;
        const bool work = idlePass() == -1;  // the panel's task is the only one in place here
        EXPECT_EQ(due, work) << t;
        if (work) {
            repaints.push_back(t);
            // The task only marks the panel as invalid; the painting itself happens in the pump
            // below. That pump also empties the region, so the next repaint is judged afresh.
            EXPECT_FALSE(wm::invalidRegion(panel).empty());
            // A repaint happens once per due time: while gameTime stands still, further passes
            // find nothing to do.
            EXPECT_EQ(controlPanelTask(), 0) << "a second pass at " << t;
            EXPECT_EQ(controlPanelDue(), IDLE_NEVER);
            pump();
        }
    }
    // The due times are 15 game seconds apart, starting at 1. Time 61 would be the next, which is
    // why the checks below use it.
    EXPECT_EQ(repaints, (std::vector<int>{1, 16, 31, 46}));

    // Nothing to refresh without a plane or a shift.
    gameTime = 61;
    clearPanelPlane();
    EXPECT_EQ(controlPanelTask(), 0);
    select();
    running = 0;
    EXPECT_EQ(controlPanelTask(), 0);
    EXPECT_EQ(controlPanelDue(), IDLE_NEVER);
}

// ---- The radar's questions ----

TEST_F(PanelTest, TheLegQueriesReadTheCurrentLeg) {
    // With no plane selected the answers are -1, but for the target -2, since -1 already means a
    // holding pattern there.
    EXPECT_EQ(queryLegHeading(), -1);
    EXPECT_EQ(queryLegAltitude(), -1);
    EXPECT_EQ(queryLegSpeed(), -1);
    EXPECT_EQ(queryLegTarget(), -2);
    struct Case {
        RouteLeg leg;
        // The expected answers. The heading is -1 unless the leg is in heading mode. The target is
        // -2 in heading mode, -1 when holding and otherwise the object's index, where 0 is a valid
        // object.
        int heading, alt, speed, target;
    } cases[] = {
        {{20, 20, 7, 135, 1, -1, 0}, 135, 7, 1, -2},  // heading mode
        {{20, 20, 3, 45, -1, 2, 0}, -1, 3, -1, 2},    // direct to object 2
        {{20, 20, 6, 0, 0, 0, 0}, -1, 6, 0, 0},       // direct to object 0
        {{20, 20, 5, 90, 0, 1, 1}, -1, 5, 0, -1},     // holding
    };
    for (const Case& c : cases) {
        // A decoy with values that none of the cases expects, so an answer of 9 or 270 would show
        // that the first leg was read instead of the current one.
        plane.legs[0] = RouteLeg{1, 1, 9, 270, 0, -1, 0};  // not the current leg
        plane.legs[1] = c.leg;
        plane.leg = 1;
        plane.legCount = 2;
        select();
        EXPECT_EQ(queryLegHeading(), c.heading);
        EXPECT_EQ(queryLegAltitude(), c.alt);
        EXPECT_EQ(queryLegSpeed(), c.speed);
        // In the holding case the leg still names object 1, yet the answer is -1: hold takes
        // precedence over the target.
        EXPECT_EQ(queryLegTarget(), c.target);
    }
}

}  // namespace

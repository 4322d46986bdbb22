// The game clock and the mini scope: the time shown in steps of five, a skip shown at once,
// the click, the sweep and its trail, the planes' dots.
#include <cmath>
#include <set>

#include "display_fixture.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"

namespace {

constexpr Pixel CLOCK_RED = 0xDC0000;

// What the clock shows for `seconds`: the time in the clock's font, red on black at (8, 0).
Surface clockPicture(int seconds) {
    Surface picture(51, 15, 0);
    plat::DrawContext dc(picture);
    dc.setFont(plat::Font::create({"Arial", -14, 0, plat::FW_NORMAL, false, false, 0x22}));
    dc.setTextColour(rgb(220, 0, 0));
    dc.setBkColour(0);
    dc.textOut(8, 0, clockText(seconds));
    return picture;
}

bool samePixels(const Surface& a, const Surface& b) { return a.width == b.width && a.pixels == b.pixels; }

class ClockTest : public DisplayTest {
protected:
    // One game second: the virtual clock on past 400 ms, then the clock task and the paints.
    void tick() {
        plat::advanceClock(401);
        clockTask();
        pump();
    }
    void startShift() {
        running = 1;
        gameTime = 0;
        lastTickTime = int(plat::clockMs());
    }
};

TEST_F(ClockTest, TextIsMinutesAndSeconds) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {5, "00:05"}, {59, "00:59"}, {60, "01:00"}, {3599, "59:59"}, {6000, "100:00"}};
    for (const auto& c : cases) EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(ClockTest, ShowsTheTimeEveryFiveSecondsAndASkipAtOnce) {
    EXPECT_TRUE(samePixels(shot(ID_CLOCK), Surface(51, 15, 0)));  // black with no shift
    startShift();
    std::vector<Surface> seen;
    for (int i = 0; i < 12; ++i) {
        tick();
        seen.push_back(shot(ID_CLOCK));
    }
    ASSERT_EQ(gameTime, 12);
    // 00:01 .. 00:04 are never shown; 00:05 stays up until 00:10.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(samePixels(seen[i], Surface(51, 15, 0))) << i + 1;
    for (int i = 4; i < 9; ++i) EXPECT_TRUE(samePixels(seen[i], clockPicture(5))) << i + 1;
    for (int i = 9; i < 12; ++i) EXPECT_TRUE(samePixels(seen[i], clockPicture(10))) << i + 1;
    // The red is the clock's own, and nothing is drawn left of x = 8.
    const Surface& five = seen[4];
    int red = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 51; ++x) {
            if (five.at(x, y) == CLOCK_RED) ++red;
            if (x < 8) {
                EXPECT_EQ(five.at(x, y), 0u) << x << "," << y;
            }
        }
    EXPECT_GT(red, 10);

    skipAhead();  // 12 -> 15, shown before the next tick
    pump();
    EXPECT_EQ(gameTime, 15);
    EXPECT_TRUE(samePixels(shot(ID_CLOCK), clockPicture(15)));
    EXPECT_EQ(sweepPos, SWEEP_UP);
}

TEST_F(ClockTest, AClickJumpsToTheNextStepStrictlyLater) {
    const Rect r = wm::windowRect(wm::childById(main, ID_CLOCK));
    const struct {
        int shift, before, after;
    } cases[] = {{1, 59, 60}, {1, 60, 75}, {1, 0, 15}, {0, 59, 59}};
    for (const auto& c : cases) {
        running = c.shift;
        gameTime = c.before;
        headless::click(r.left + 20, r.top + 7);
        pump();
        EXPECT_EQ(gameTime, c.after) << c.before << (c.shift ? " in a shift" : " with no shift");
    }
}

TEST_F(ClockTest, TheClockTaskTicksGameTimeAndStepsTheSweepOnItsOwnPeriods) {
    EXPECT_EQ(clockTask(), 0);
    EXPECT_EQ(clockDue(), IDLE_NEVER);
    startShift();
    clockTask();  // the sweep's first step
    const int start = sweepPos;
    EXPECT_EQ(clockDue(), 81u);
    plat::advanceClock(80);
    EXPECT_EQ(clockTask(), 1);  // busy, but not yet due
    EXPECT_EQ(sweepPos, start);
    EXPECT_EQ(clockDue(), 1u);
    plat::advanceClock(1);
    clockTask();
    EXPECT_EQ(sweepPos, (start + 1) % SWEEP_POSITIONS);
    // Round the scope: 119 is followed by 0.
    sweepPos = 119;
    plat::advanceClock(81);
    clockTask();
    EXPECT_EQ(sweepPos, 0);
    EXPECT_EQ(gameTime, 0);  // 162 ms: no game second yet
    EXPECT_EQ(clockDue(), 81u);
    plat::advanceClock(238);
    clockTask();
    EXPECT_EQ(gameTime, 0);  // exactly 400 ms is not yet more than 400
    plat::advanceClock(1);
    clockTask();
    EXPECT_EQ(gameTime, 1);
}

TEST_F(ClockTest, BorderPointsGoClockwiseFromTheTopLeft) {
    const struct {
        int p;
        Point at;
    } cases[] = {{0, {0, 0}},    {15, {15, 0}},  {29, {29, 0}},  {30, {30, 0}},  {45, {30, 15}},
                 {60, {30, 30}}, {75, {15, 30}}, {90, {0, 30}},  {105, {0, 15}}, {119, {0, 1}}};
    for (const auto& c : cases) EXPECT_EQ(sweepBorderPoint(c.p), c.at) << c.p;
}

// The scope's pixels of one colour, far enough from the centre that no other line covers them.
std::set<std::pair<int, int>> pixelsOf(const Surface& s, Pixel colour) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) == colour && std::hypot(x - 15, y - 15) >= 6) out.insert({x, y});
    return out;
}

// The pixels of a line from the centre to `end` inside the scope's ellipse.
std::set<std::pair<int, int>> lineTo(Point end) {
    Surface s(30, 30, 0);
    plat::DrawContext dc(s);
    dc.selectClipRegion(plat::Region::ellipse({4, 4, 28, 28}));
    dc.setPen(plat::Pen::solid(rgb(255, 255, 255)));
    dc.moveTo(15, 15);
    dc.lineTo(end.x, end.y);
    return pixelsOf(s, 0xFFFFFF);
}

TEST_F(ClockTest, TheTrailAtSweepZeroGoesTo118DownTo110) {
    startShift();
    sweepPos = 119;
    plat::advanceClock(81);
    clockTask();  // steps to 0 and stores its end point
    ASSERT_EQ(sweepPos, 0);
    pump();
    Surface scope = shot(ID_SCOPE);
    const struct {
        Pixel colour;
        int position;
    } pens[] = {{0x00FF00, 0}, {0x00E100, 118}, {0x00C300, 116}, {0x00A500, 114}, {0x008700, 112}, {0x006900, 110}};
    for (const auto& pen : pens) {
        auto drawn = pixelsOf(scope, pen.colour);
        auto line = lineTo(sweepBorderPoint(pen.position));
        EXPECT_GE(drawn.size(), 3u) << pen.position;
        for (const auto& p : drawn) EXPECT_TRUE(line.count(p)) << pen.position << ": " << p.first << "," << p.second;
    }
    // Outside the ellipse the scope shows the backdrop under it.
    EXPECT_EQ(scope.at(0, 0), backdropAt(215, 14));
    EXPECT_EQ(scope.at(29, 29), backdropAt(244, 43));
}

Plane airborneAt(int x, int y) {
    Plane p{};
    p.inPlay = 1;
    p.startTime = 30;
    p.state = AIRBORNE;
    p.legCount = 1;
    p.legs[0] = {x, y, 5, 0, 0, -1, 0};
    return p;
}

TEST_F(ClockTest, ScopeDotsComeFromAirbornePlanesInPlay) {
    airspace.planes = {airborneAt(48, 48), airborneAt(0, 0), airborneAt(10, 30)};
    airspace.planes[2].selected = 1;
    Plane waiting = airborneAt(20, 20);
    waiting.state = WAITING;
    Plane notStarted = airborneAt(21, 21);
    notStarted.startTime = 0;
    Plane landed = airborneAt(22, 22);
    landed.inPlay = 0;
    airspace.planes.insert(airspace.planes.begin() + 1, {waiting, notStarted, landed});
    airspace.planeCount = int(airspace.planes.size());
    computeScopeDots();
    EXPECT_EQ(scopeDots[0].x, 27);
    EXPECT_EQ(scopeDots[0].y, 27);
    EXPECT_EQ(scopeDots[1].x, 4);
    EXPECT_EQ(scopeDots[1].y, 4);
    EXPECT_EQ(scopeDots[2].x, 8);
    EXPECT_EQ(scopeDots[2].y, 18);
    EXPECT_EQ(scopeDots[2].selected, 1);
    EXPECT_EQ(scopeDots[3].x, -1);
    EXPECT_EQ(scopeDots[3].y, -1);

    // Forty airborne: the first 32 of the array, and no end entry.
    airspace.planes.clear();
    for (int i = 0; i < 40; ++i) airspace.planes.push_back(airborneAt(i, 0));
    airspace.planeCount = 40;
    computeScopeDots();
    EXPECT_EQ(scopeDots[31].x, 4 + 24 * 31 / 49);
    for (const ScopeDot& d : scopeDots) EXPECT_NE(d.x, -1);

    clockAfterReset();
    EXPECT_EQ(scopeDots[0].x, -1);
    EXPECT_EQ(scopeDots[0].y, -1);
}

TEST_F(ClockTest, DotsArePaintedInTheAirportsColoursInsideTheScopeOnly) {
    airspace.planeColour = rgb(250, 250, 250);
    airspace.selectedColour = rgb(255, 0, 255);
    airspace.planes = {airborneAt(10, 30), airborneAt(40, 30), airborneAt(48, 48)};
    airspace.planes[1].selected = 1;
    airspace.planeCount = 3;
    computeScopeDots();
    wm::invalidateRect(wm::childById(main, ID_SCOPE));
    pump();
    EXPECT_EQ(shot(ID_SCOPE).at(8, 18), backdropAt(223, 32));  // no dots with no shift
    startShift();
    sweepPos = 14;  // the sweep and trail point up and to the left, away from the dots
    plat::advanceClock(81);
    clockTask();
    pump();
    Surface scope = shot(ID_SCOPE);
    EXPECT_EQ(scope.at(8, 18), 0xFAFAFAu);
    EXPECT_EQ(scope.at(4 + 24 * 40 / 49, 18), 0xFF00FFu);
    EXPECT_EQ(scope.at(27, 27), backdropAt(242, 41));  // the last cell's dot falls outside the ellipse
}

}  // namespace

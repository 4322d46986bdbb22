/*
 * Pins down how planes move over the grid: single steps, the speed gate, the turn table, and the
 * routes laid by planDirectRoute and takeoffStep. The first four tests need no airspace; the rest
 * share the RouteTest fixture, which loads four beacons and a runway before each test. Its
 * headings helper checks a route leg against leg, so a test need look only at the turns or the end
 * it cares about. Headings run clockwise from 0 at north, and y grows southward.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures.h"
#include "recorder.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/movement.h"
#include "sim/orders.h"
#include "support/globals.h"

namespace {

TEST(MovementTest, StepCellFollowsTheCompass) {
    // Each row is a heading with the expected change in x and y. Only exact multiples of 45 below
    // 360 move the cell: 30 and even 360 leave it where it was.
    const int cases[][3] = {{0, 0, -1},  {45, 1, -1}, {90, 1, 0},  {135, 1, 1}, {180, 0, 1},
                            {225, -1, 1}, {270, -1, 0}, {315, -1, -1}, {30, 0, 0},  {360, 0, 0}};
    for (const auto& c : cases) {
        RouteLeg leg{};
        leg.heading = c[0];
        stepCell(leg, 10, 10);
        EXPECT_EQ(leg.x, 10 + c[1]) << c[0];
        EXPECT_EQ(leg.y, 10 + c[2]) << c[0];
    }
}

TEST(MovementTest, SpeedGateIsPhasedByTheStartTime) {
    Plane p = flyingPlane("UA12", 10, 10, 5, 0, 75, 0);
    auto movesAt = [&p](int speed) {
        p.legs[0].speed = speed;
        std::vector<int> times;
        for (int t = 90; t <= 270; t += 15)
            if (movesThisStep(p, t)) times.push_back(t);
        return times;
    };
    // The gate counts from the plane's start time, 75, not from zero. Speed -1 passes every 60
    // after it (75 + 60 = 135, then 195, 255), speed 0 every 30, and speed 1 at each of the 13
    // sampled times.
    EXPECT_EQ(movesAt(-1), (std::vector<int>{135, 195, 255}));
    EXPECT_EQ(movesAt(0), (std::vector<int>{105, 135, 165, 195, 225, 255}));
    EXPECT_EQ(movesAt(1).size(), 13u);
}

TEST(MovementTest, PlaneFliesItsRouteThenStraightOn) {
    Plane p = flyingPlane("UA12", 10, 10, 5, 0, 30, 0);
    // The zero coordinates are placeholders: advancePlane writes the cell when it enters a leg,
    // stepping from the previous cell along the new leg's heading. So (10, 10) with heading 45
    // becomes (11, 9).
    p.legs[1] = RouteLeg{0, 0, 6, 45, 0, -1, 0};
    p.legs[2] = RouteLeg{0, 0, 7, 90, 1, -1, 0};
    p.legCount = 3;
    const int expected[][2] = {{11, 9}, {12, 9}, {13, 9}, {14, 9}};
    for (const auto& e : expected) {
        advancePlane(p);
        EXPECT_EQ(p.legs[p.leg].x, e[0]);
        EXPECT_EQ(p.legs[p.leg].y, e[1]);
    }
    EXPECT_EQ(p.leg, 2);
    EXPECT_EQ(p.legs[2].alt, 7);
    EXPECT_EQ(p.legs[2].speed, 1);

    Plane north = flyingPlane("DL34", 10, 10, 5, 0, 30, 0);
    // Nothing clamps the position, so a plane without further legs flies on past row 0 to -3.
    for (int y = 9; y >= -3; --y) {
        advancePlane(north);
        EXPECT_EQ(north.legs[0].x, 10);
        EXPECT_EQ(north.legs[0].y, y);
    }
}

// The 45-degree turn for each heading (rows) and direction of the target (N, NE, ..., NW).
TEST(MovementTest, TurnTableIncludingTheWestboundException) {
    // The offsets are scaled by 7 and 3 below, so diagonal targets lie off the true diagonal: (7,
    // -3) must still count as NE. Only the signs of dx and dy choose the column.
    const int sector[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const int table[8][8] = {
        //  N    NE   E    SE   S    SW   W    NW
        {0, 45, 45, 45, 45, 315, 315, 315},       // 0
        {0, 45, 90, 90, 90, 90, 0, 0},            // 45
        {45, 45, 90, 135, 135, 135, 135, 45},     // 90
        {90, 90, 90, 135, 180, 180, 180, 180},    // 135
        {225, 135, 135, 135, 180, 225, 225, 225}, // 180
        {270, 270, 180, 180, 180, 225, 270, 270}, // 225
        {315, 315, 225, 225, 225, 225, 270, 315}, // 270
        {0, 0, 0, 0, 270, 270, 270, 315},         // 315
    };
    for (int h = 0; h < 8; ++h) {
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(turnTowards(h * 45, sector[s][0] * 7, sector[s][1] * 3), table[h][s])
                << "heading " << h * 45 << " sector " << s;
        }
        // With no offset there is no direction to turn to, so the heading must stay.
        EXPECT_EQ(turnTowards(h * 45, 0, 0), h * 45);
    }
}

class RouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.clearCalls();
        // Targets in these tests are indices in this order: 0 is TGT, 1 NE, 2 FAR and 3 CLS.
        // Reordering the beacons would change where the routes lead.
        ASSERT_TRUE(loadImage(as, airportImage({vorAt("TGT", 10, 20), vorAt("NE", 11, 9), vorAt("FAR", 40, 20),
                                                 vorAt("CLS", 14, 10), runwayAt("09", 20, 24, 90)})));
    }
    // Checks the invariants every route keeps and returns its headings after leg 0.
    static std::vector<int> headings(const Plane& p) {
        std::vector<int> out;
        for (int k = 1; k < p.legCount; ++k) {
            const RouteLeg &a = p.legs[k - 1], &b = p.legs[k];
            EXPECT_EQ(b.x - a.x, headingDx(b.heading)) << k;
            EXPECT_EQ(b.y - a.y, headingDy(b.heading)) << k;
            EXPECT_LE(std::abs(b.alt - a.alt), 1) << k;
            // Adding 360 keeps the remainder from going negative: 315 to 0 gives 45, a right turn,
            // and 0 to 315 gives 315, a left one. Anything sharper than 45 degrees fails.
            const int turn = (b.heading - a.heading + 360) % 360;
            EXPECT_TRUE(turn == 0 || turn == 45 || turn == 315) << k;
            out.push_back(b.heading);
        }
        return out;
    }
    Airspace as;
};

TEST_F(RouteTest, TargetWithinOneCellLeavesTheRouteAlone) {
    Plane p = flyingPlane("UA12", 10, 10, 5, 0, 30, 0);
    p.legs[1] = RouteLeg{10, 9, 5, 0, 0, -1, 0};
    p.legCount = 2;
    // Beacon 1 at (11, 9) touches the plane's cell diagonally, so planning returns 0 and the old
    // two-leg route survives.
    EXPECT_EQ(planDirectRoute(as, p, 1, 5), 0);
    EXPECT_EQ(p.legCount, 2);
    EXPECT_EQ(p.legs[0].target, -1);
}

TEST_F(RouteTest, TargetBehindTurnsRightAndComesInFromTheNorth) {
    Plane p = flyingPlane("UA12", 10, 10, 5, 0, 30, 0);
    p.leg = 0;
    EXPECT_EQ(planDirectRoute(as, p, 0, 5), -1);
    const std::vector<int> h = headings(p);
    // From (10, 10) the right turn swings out through (11, 9) and (12, 9) to x = 13, then 225
    // brings the plane back to x = 10 at (10, 14), where the beacon is due south and 180 takes
    // over.
    const std::vector<int> start = {45, 90, 135, 180, 225, 225, 225, 180};
    ASSERT_GE(h.size(), start.size());
    EXPECT_EQ(std::vector<int>(h.begin(), h.begin() + 8), start);
    const RouteLeg& last = p.legs[p.legCount - 1];
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.y, 20);
    EXPECT_EQ(last.heading, 180);
    EXPECT_EQ(last.target, -1);
    // Every leg but the last carries the beacon's index; the last holds -1, so the plane has no
    // target once it arrives.
    for (int k = 0; k < p.legCount - 1; ++k) EXPECT_EQ(p.legs[k].target, 0);
    EXPECT_EQ(p.leg, 0);
}

TEST_F(RouteTest, WestboundPlaneTurnsLeftForATargetDueEast) {
    Plane p = flyingPlane("UA12", 20, 20, 5, 270, 30, 0);
    planDirectRoute(as, p, 2, 5);
    EXPECT_EQ(headings(p).front(), 225);
    EXPECT_EQ(p.legs[p.legCount - 1].x, 40);
    EXPECT_EQ(p.legs[p.legCount - 1].y, 20);
}

TEST_F(RouteTest, EastboundPlaneCutsDiagonallyToTheTarget) {
    Plane p = flyingPlane("UA12", 6, 16, 5, 90, 30, 0);
    planDirectRoute(as, p, 3, 5);  // (14, 10): 8 east, 6 north
    const std::vector<int> h = headings(p);
    EXPECT_EQ(h, (std::vector<int>{45, 45, 45, 45, 45, 45, 90, 90}));
}

TEST_F(RouteTest, ClimbingRouteCirclesUntilHeightAndPlaceMatch) {
    Plane p = flyingPlane("UA12", 36, 20, 3, 90, 30, 0);
    planDirectRoute(as, p, 2, 10);  // 4 cells away, 7,000 ft to climb
    headings(p);
    const RouteLeg& last = p.legs[p.legCount - 1];
    // It passes the beacon before it is high enough, and comes round again.
    EXPECT_EQ(last.alt, 10);
    EXPECT_EQ(last.x, 40);
    EXPECT_EQ(last.y, 20);
    EXPECT_GT(p.legCount, 8);
    EXPECT_LT(p.legCount, MAX_ROUTE_LEGS);
    // Height changes by one a leg until it reaches the goal: 3 + 4 = 7 on first reaching the
    // beacon, 10 from leg 7 on.
    for (int k = 1; k < p.legCount; ++k) EXPECT_EQ(p.legs[k].alt, std::min(3 + k, 10));
}

TEST_F(RouteTest, RouteStopsAt47Legs) {
    Plane p = flyingPlane("UA12", 10, 10, 5, 0, 30, 0);
    planDirectRoute(as, p, 2, 100);  // a height never reached
    EXPECT_EQ(p.legCount, MAX_ROUTE_LEGS);
    headings(p);
    EXPECT_EQ(p.legs[46].alt, 5 + 46);
    EXPECT_EQ(p.legs[46].target, -1);
    EXPECT_EQ(p.legs[45].target, 2);
}

TEST_F(RouteTest, HoldingPlaneIsReroutedFromWhereItIsNow) {
    Plane p = flyingPlane("UA12", 20, 20, 5, 0, 30, 0);
    // Leg 4 stands at (24, 19) with heading 180. Planning must start there and move it to slot 0,
    // not start from the stale leg 0 at (20, 19).
    for (int k = 0; k < 9; ++k) p.legs[k] = RouteLeg{20 + k, 19, 5, (k * 45) % 360, 0, 1, 1};
    p.legCount = 9;
    p.leg = 4;
    planDirectRoute(as, p, 0, 5);
    EXPECT_EQ(p.leg, 0);
    EXPECT_EQ(p.legs[0].x, 24);
    EXPECT_EQ(p.legs[0].y, 19);
    EXPECT_EQ(p.legs[0].heading, 180);
    EXPECT_LE(p.legCount, MAX_ROUTE_LEGS);
    headings(p);
    EXPECT_EQ(p.legs[p.legCount - 1].x, 10);
    EXPECT_EQ(p.legs[p.legCount - 1].y, 20);
}

// Asking again for the route a plane already flies keeps what is left of it; the plane
// must come out byte for byte as if the route had been planned afresh from where it is.
TEST_F(RouteTest, PlanningAgainGivesThePlaneAFreshPlanWouldGive) {
    struct Case {
        const char* what;
        int x, y, alt, heading;
        bool byOrder;   // first route from a direct-course order, not from planning
        // The first route goes to target at endAlt and is flown for this many legs; the second
        // request then uses againTarget and againAlt. In the cut route 5 flown legs leave 42, so
        // the kept part must be extended to 47 again.
        int target, endAlt, flown;
        int againTarget, againAlt;
    };
    const Case cases[] = {
        {"the same route, not yet flown", 10, 10, 5, 0, false, 2, 5, 0, 2, 5},
        {"the same route, three legs flown", 10, 10, 5, 0, false, 2, 5, 3, 2, 5},
        {"climbing round past the beacon", 36, 20, 3, 90, false, 2, 10, 6, 2, 10},
        {"another height", 10, 10, 5, 0, false, 2, 5, 3, 2, 8},
        {"another beacon", 10, 10, 5, 0, false, 2, 5, 3, 0, 5},
        {"a route cut at 47 legs", 10, 10, 5, 0, false, 2, 100, 5, 2, 100},
        {"a direct-course order", 30, 40, 4, 270, true, 0, 4, 4, 0, 4},
        {"a direct-course order, asked lower", 30, 40, 4, 270, true, 0, 4, 4, 0, 2},
    };
    for (const Case& c : cases) {
        Plane p = flyingPlane("UA12", c.x, c.y, c.alt, c.heading, 30, 0);
        if (c.byOrder) {
            // applyOrder gets a plane that lives in the airspace; the result is copied back out so
            // both kinds of case continue alike.
            as.planes.assign(1, p);
            RouteLeg order = p.legs[0];
            order.target = c.target;
            order.alt = c.endAlt;
            ASSERT_EQ(applyOrder(as, as.planes[0], order), ORDER_DIRECT) << c.what;
            p = as.planes[0];
        } else {
            ASSERT_EQ(planDirectRoute(as, p, c.target, c.endAlt), -1) << c.what;
        }
        for (int k = 0; k < c.flown; ++k) advancePlane(p);
        Plane fresh = p;
        fresh.legs[fresh.leg].target = -5;  // not on any route: planned from scratch
        EXPECT_EQ(planDirectRoute(as, p, c.againTarget, c.againAlt), -1) << c.what;
        EXPECT_EQ(planDirectRoute(as, fresh, c.againTarget, c.againAlt), -1) << c.what;
        // This compares the leg slots beyond legCount too, so leftovers there must also match.
        EXPECT_EQ(0, std::memcmp(&p, &fresh, sizeof p)) << c.what;
        EXPECT_EQ(p.leg, 0) << c.what;
    }
}

TEST_F(RouteTest, RouteKeepsTheSpeedItStartedWith) {
    Plane p = flyingPlane("UA12", 10, 10, 5, 0, 30, 0);
    p.legs[0].speed = -1;
    planDirectRoute(as, p, 2, 5);
    for (int k = 0; k < p.legCount; ++k) EXPECT_EQ(p.legs[k].speed, -1);
}

TEST_F(RouteTest, DepartureRollsThenClimbsOutOnItsOwn) {
    Plane p = flyingPlane("UA12", 20, 24, 1, 90, 30, 2);
    p.state = CLEARED;
    // The first step only changes CLEARED to ROLLING; the second moves one cell along the runway,
    // makes the plane AIRBORNE and plans the climb to 10.
    takeoffStep(as, p);
    EXPECT_EQ(p.state, ROLLING);
    EXPECT_EQ(p.legs[0].x, 20);
    takeoffStep(as, p);
    EXPECT_EQ(p.state, AIRBORNE);
    EXPECT_EQ(p.legs[0].x, 21);
    EXPECT_EQ(p.legs[0].y, 24);
    EXPECT_GT(p.legCount, 1);
    EXPECT_EQ(p.legs[p.legCount - 1].alt, 10);

    // Not every take-off climbs: this plane starts already rolling, and none of its legs may rise
    // above height 1.
    Plane lander = flyingPlane("DL34", 20, 24, 1, 90, 30, 4, 3);
    lander.legs[0].heading = 0;
    lander.state = ROLLING;
    takeoffStep(as, lander);
    for (int k = 0; k < lander.legCount; ++k) EXPECT_LE(lander.legs[k].alt, 1);

    Plane waiting = flyingPlane("NW56", 20, 24, 1, 90, 30, 2);
    waiting.state = WAITING;
    takeoffStep(as, waiting);
    EXPECT_EQ(waiting.state, WAITING);
    EXPECT_EQ(waiting.legs[0].x, 20);
}

}  // namespace

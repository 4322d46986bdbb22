// Orders carried out for a plane: what they cost, the routes they write and what the
// pilot reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "recorder.h"
#include "sim/airspace.h"
#include "sim/movement.h"
#include "sim/orders.h"

namespace {

// The test plane's call sign phrase, as flyingPlane gives it.
const std::string CALL = "M<";

// Each test starts with ten free orders, 100 points and one plane at (20, 20), altitude 4, heading
// 90. Targets are indexes into the loaded list: ONE 0, TWO 1, FAR 2 and the runway 3; objectCount,
// one past the end, asks for a hold. Set the plane up before calling order(), because it copies
// the plane's current leg and changes only the five fields given. The recorder then shows what
// applyOrder made the pilot say and which radio lines it posted.
struct OrdersTest : ::testing::Test {
    // The objects: ONE one cell east of (20, 20), TWO two cells east, FAR across the grid.
    void SetUp() override {
        recorder.clearCalls();
        ASSERT_TRUE(loadImage(as, airportImage({vorAt("ONE", 21, 20), vorAt("TWO", 22, 20), vorAt("FAR", 40, 36),
                                                runwayAt("09", 12, 24, 90)})));
        as.freeOrders = 10;
        as.score = 100;
        plane = flyingPlane("UA12", 20, 20, 4, 90, 60, 0);
    }
    // The plane's order with these fields changed from its current leg.
    RouteLeg order(int alt, int heading, int speed = 0, int target = -1, int hold = 0) const {
        RouteLeg o = plane.legs[plane.leg];
        o.alt = alt;
        o.heading = heading;
        o.speed = speed;
        o.target = target;
        o.hold = hold;
        return o;
    }
    std::vector<int> headings() const {
        std::vector<int> out;
        for (int i = 0; i < plane.legCount; ++i) out.push_back(plane.legs[i].heading);
        return out;
    }
    std::vector<int> altitudes() const {
        std::vector<int> out;
        for (int i = 0; i < plane.legCount; ++i) out.push_back(plane.legs[i].alt);
        return out;
    }
    std::vector<std::pair<int, int>> cells() const {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < plane.legCount; ++i) out.push_back({plane.legs[i].x, plane.legs[i].y});
        return out;
    }
    const Recorder::Spoken& lastSpoken() const {
        // Calling back() on an empty vector is undefined, so a silent pilot yields this
        // placeholder and the comparison fails with a readable value. It is static because a
        // reference to it is returned.
        static const Recorder::Spoken none{"(nothing)", -1, -1, false};
        return recorder.spoken.empty() ? none : recorder.spoken.back();
    }
    Airspace as;
    Plane plane;
};

TEST_F(OrdersTest, EveryOrderIsPaidWithAFreeOneThenFivePointsNeverBelowZero) {
    as.freeOrders = 2;
    as.score = 13;
    std::vector<std::pair<int, int>> after;  // free orders, score
    for (int i = 0; i < 5; ++i) {
        // Even an order that changes nothing is paid for. The two free ones go first, then 13
        // falls to 8 and 3, and the last charge stops at 0 instead of -2.
        EXPECT_EQ(applyOrder(as, plane, plane.legs[0]), ORDER_UNCHANGED);
        after.push_back({as.freeOrders, as.score});
    }
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{1, 13}, {0, 13}, {0, 8}, {0, 3}, {0, 0}}));
}

TEST_F(OrdersTest, RepeatingTheCurrentLegSaysRogerAloneAndKeepsTheRoute) {
    // The plane is already on leg 1, so the order must be compared with that leg; leg 0 is at
    // altitude 4 and would differ.
    plane.legs[1] = RouteLeg{21, 20, 5, 90, 0, -1, 0};
    plane.legCount = 2;
    plane.leg = 1;
    EXPECT_EQ(applyOrder(as, plane, plane.legs[1]), ORDER_UNCHANGED);
    EXPECT_EQ(plane.leg, 1);
    EXPECT_EQ(plane.legCount, 2);
    ASSERT_EQ(recorder.spoken.size(), 1u);
    EXPECT_EQ(lastSpoken().phrase, "4");
    EXPECT_FALSE(lastSpoken().noise);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(OrdersTest, HeadingRoutesTurnTheShortWayReversalsLeftAndClimbAThousandFeetALeg) {
    // The route goes on until both the turn and the altitude change are done. From 180 at 9 to 0
    // at 1 the turn takes four legs and the descent eight, so the last four fly straight on at
    // heading 0. Half turns go left: 90 to 270 runs through 45, 0 and 315.
    struct Case {
        int fromHeading, fromAlt, heading, alt, speed;
        std::vector<int> headings, alts;
        std::string words;
    } cases[] = {
        {90, 4, 270, 4, 0, {90, 45, 0, 315, 270}, {4, 4, 4, 4, 4}, CALL + "K"},
        {90, 4, 225, 4, 0, {90, 135, 180, 225}, {4, 4, 4, 4}, CALL + "J"},
        {0, 4, 315, 4, 0, {0, 315}, {4, 4}, CALL + "L"},
        {315, 4, 45, 4, 0, {315, 0, 45}, {4, 4, 4}, CALL + "F"},
        {90, 4, 90, 10, 0, {90, 90, 90, 90, 90, 90, 90}, {4, 5, 6, 7, 8, 9, 10}, CALL + "#0"},
        {90, 4, 0, 2, 0, {90, 45, 0}, {4, 3, 2}, CALL + "E\"("},
        {180, 9, 0, 1, 0, {180, 135, 90, 45, 0, 0, 0, 0, 0}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, CALL + "E\"'"},
        {90, 4, 90, 4, 1, {90}, {4}, CALL},  // speed alone: the call sign alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromHeading << " at " << c.fromAlt << " to " << c.heading << " at "
                                        << c.alt);
        recorder.clearCalls();
        // Made anew first, because order() copies the altitude and heading that this case starts
        // from.
        plane = flyingPlane("UA12", 20, 20, c.fromAlt, c.fromHeading, 60, 0);
        EXPECT_EQ(applyOrder(as, plane, order(c.alt, c.heading, c.speed)), ORDER_HEADING);
        EXPECT_EQ(headings(), c.headings);
        EXPECT_EQ(altitudes(), c.alts);
        EXPECT_EQ(plane.leg, 0);
        EXPECT_EQ(lastSpoken().phrase, c.words);
        EXPECT_TRUE(lastSpoken().noise);
        EXPECT_EQ(std::make_pair(plane.legs[0].x, plane.legs[0].y), std::make_pair(20, 20));
        for (int i = 0; i < plane.legCount; ++i) {
            EXPECT_EQ(plane.legs[i].speed, c.speed);
            EXPECT_EQ(plane.legs[i].target, -1);
        }
    }
}

TEST_F(OrdersTest, HeadingRouteFromAHoldingLegLeavesTheHold) {
    ASSERT_EQ(applyOrder(as, plane, order(4, 90, 0, as.objectCount, 1)), ORDER_HOLD);
    // Hold legs turn 45 degrees each, so leg 3 has heading 90 + 3 * 45 = 225, and the new route
    // starts from there.
    plane.leg = 3;  // a quarter of the way round
    EXPECT_EQ(applyOrder(as, plane, order(4, 270)), ORDER_HEADING);
    EXPECT_EQ(plane.legs[0].hold, 0);
    EXPECT_EQ(plane.legs[0].target, -1);
    EXPECT_EQ(plane.legs[0].heading, 225);  // the heading the plane had on leg 3
}

// For a refusal both offsets must be 0 or 2 in size: (2, 0) and (-2, 2) are refused, while (2, 1)
// has one axis at 1 and (3, 0) one at 3, so both are flown.
TEST_F(OrdersTest, DirectCourseTooCloseIsRefusedOnlyAtZeroOrTwoCellsOnBothAxes) {
    // Offsets of the target from the plane, and whether the course is refused.
    const struct {
        int dx, dy;
        bool refused;
    } cases[] = {{0, 0, true},  {2, 0, true},   {-2, 2, true}, {0, -2, true}, {1, 0, false},
                 {1, 1, false}, {3, 0, false},  {2, 1, false}, {-1, -2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at " << c.dx << ", " << c.dy);
        recorder.clearCalls();
        as.objects[1].gridX = 20 + c.dx;  // TWO moved about
        as.objects[1].gridY = 20 + c.dy;
        plane = flyingPlane("UA12", 20, 20, 4, 90, 60, 0);
        const int freeBefore = as.freeOrders;
        EXPECT_EQ(applyOrder(as, plane, order(4, 90, 0, 1)), c.refused ? ORDER_TOO_CLOSE : ORDER_DIRECT);
        // A refused course is paid for like a flown one. The nine cases use nine of the ten free
        // orders, so the score never has to pay instead.
        EXPECT_EQ(as.freeOrders, freeBefore - 1);
        EXPECT_EQ(recorder.lines.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(plane.legCount, 1);
        }
    }
}

TEST_F(OrdersTest, TwoCellsEastIsRefusedWithTheRadioLineAndOneCellEastIsFlown) {
    // The second leg makes it visible if a refusal cuts or rewrites the route.
    plane.legs[1] = RouteLeg{21, 20, 4, 90, 0, -1, 0};
    plane.legCount = 2;
    EXPECT_EQ(applyOrder(as, plane, order(4, 90, 0, 1)), ORDER_TOO_CLOSE);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0].text, "UA12 is too close to TWO for a direct VOR course");
    EXPECT_EQ(recorder.lines[0].kind, 13);
    EXPECT_EQ(lastSpoken().phrase, CALL + "2&");
    EXPECT_TRUE(lastSpoken().noise);
    EXPECT_EQ(plane.legCount, 2);  // the route as it was
    EXPECT_EQ(plane.legs[1].x, 21);

    recorder.clearCalls();
    // ONE is reached on the first step, so the route ends after one new leg.
    EXPECT_EQ(applyOrder(as, plane, order(4, 90, 0, 0)), ORDER_DIRECT);
    EXPECT_EQ(cells(), (std::vector<std::pair<int, int>>{{20, 20}, {21, 20}}));
    EXPECT_EQ(plane.legs[0].target, 0);
    EXPECT_EQ(plane.legs[1].target, -1);  // reached: flown straight on
    EXPECT_EQ(lastSpoken().phrase, CALL + "6");
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(OrdersTest, DirectRouteTurnsByTheSectorsAndArrivesAtTheOrderedAltitude) {
    plane = flyingPlane("UA12", 20, 20, 4, 270, 60, 0);
    EXPECT_EQ(applyOrder(as, plane, order(8, 270, -1, 2)), ORDER_DIRECT);
    // From due west a target to the south-east is turned to on the left (south) side.
    EXPECT_EQ(plane.legs[1].heading, 225);
    const RouteLeg& end = plane.legs[plane.legCount - 1];
    EXPECT_EQ(std::make_pair(end.x, end.y), std::make_pair(40, 36));
    EXPECT_EQ(end.alt, 8);
    EXPECT_EQ(end.target, -1);
    for (int i = 1; i < plane.legCount; ++i) {
        const RouteLeg& a = plane.legs[i - 1];
        const RouteLeg& b = plane.legs[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.target, 2);
        // The heading follows from the leg before and the offset still to go, so the route is
        // checked against turnTowards step by step.
        EXPECT_EQ(b.heading, turnTowards(a.heading, 40 - a.x, 36 - a.y));
        EXPECT_EQ(std::make_pair(b.x, b.y), std::make_pair(a.x + headingDx(b.heading), a.y + headingDy(b.heading)));
        EXPECT_LE(std::abs(b.alt - a.alt), 1);
        EXPECT_EQ(b.speed, -1);
        EXPECT_EQ(b.hold, 0);
    }
    EXPECT_EQ(lastSpoken().phrase, CALL + "#.6");
}

TEST_F(OrdersTest, ARouteThatCannotEndIsCutAtFortySevenLegs) {
    // A climb of nine thousand feet to a beacon next door: the plane circles it and the
    // route is cut before it gets there high enough.
    plane = flyingPlane("UA12", 20, 20, 1, 0, 60, 0);
    EXPECT_EQ(applyOrder(as, plane, order(10, 0, 0, 0)), ORDER_DIRECT);
    ASSERT_EQ(plane.legCount, MAX_ROUTE_LEGS);
    EXPECT_EQ(plane.legs[MAX_ROUTE_LEGS - 1].target, -1);
    // A heading no compass step reaches never ends either.
    plane = flyingPlane("UA12", 20, 20, 4, 90, 60, 0);
    // Turns of 45 degrees from 90 give only multiples of 45, so 30 is never met and the leg limit
    // ends the route.
    EXPECT_EQ(applyOrder(as, plane, order(4, 30)), ORDER_HEADING);
    EXPECT_EQ(plane.legCount, MAX_ROUTE_LEGS);
}

TEST_F(OrdersTest, HoldingPatternFliesOneClockwiseCircuitOfEightCells) {
    plane = flyingPlane("UA12", 20, 20, 4, 0, 60, 0);
    plane.legs[0].speed = 1;
    // Each leg turns 45 degrees right and moves one cell, so eight moves lead back to (20, 20) and
    // the first heading. That makes nine legs, with the first and last on the same cell.
    EXPECT_EQ(applyOrder(as, plane, order(4, 0, -1, as.objectCount, 1)), ORDER_HOLD);
    EXPECT_EQ(cells(), (std::vector<std::pair<int, int>>{
                           {20, 20}, {21, 19}, {22, 19}, {23, 20}, {23, 21}, {22, 22}, {21, 22}, {20, 21}, {20, 20}}));
    EXPECT_EQ(headings(), (std::vector<int>{0, 45, 90, 135, 180, 225, 270, 315, 0}));
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // The ordered target, objectCount, is not what is stored: the first eight legs carry 1 in
        // both target and hold, and the ninth is cleared of both.
        EXPECT_EQ(plane.legs[k].target, k < 8 ? 1 : -1);
        EXPECT_EQ(plane.legs[k].hold, k < 8 ? 1 : 0);
        EXPECT_EQ(plane.legs[k].speed, 1);  // the ordered speed is not flown in the hold
    }
    EXPECT_EQ(plane.leg, 0);
    EXPECT_EQ(lastSpoken().phrase, CALL + "4");

    plane = flyingPlane("UA12", 20, 20, 4, 0, 60, 0);
    EXPECT_EQ(applyOrder(as, plane, order(1, 0, 0, as.objectCount, 1)), ORDER_HOLD);
    // The descent goes on while the plane circles: 4 to 1 takes three legs and the rest stay
    // level, since the circuit's length does not change.
    EXPECT_EQ(altitudes(), (std::vector<int>{4, 3, 2, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(lastSpoken().phrase, CALL + "\"'");
}

TEST_F(OrdersTest, ExecClearsAWaitingDepartureWhateverTheOrderAndOnlyChargesOneTakingOff) {
    for (int state : {WAITING, CLEARED, ROLLING}) {
        SCOPED_TRACE(state);
        recorder.clearCalls();
        plane = flyingPlane("UA12", 12, 24, 1, 90, 300, 0);
        plane.state = state;
        const int freeBefore = as.freeOrders;
        // The order asks for another altitude, heading, speed and target, but the plane keeps its
        // one leg at heading 90. WAITING turns to CLEARED; in the other two states the order is
        // paid for and nothing is said.
        const OrderOutcome outcome = applyOrder(as, plane, order(10, 270, 1, 0));
        EXPECT_EQ(as.freeOrders, freeBefore - 1);
        EXPECT_EQ(plane.legCount, 1);
        EXPECT_EQ(plane.legs[0].heading, 90);
        if (state == WAITING) {
            EXPECT_EQ(outcome, ORDER_TAKEOFF);
            EXPECT_EQ(plane.state, CLEARED);
            EXPECT_EQ(lastSpoken().phrase, CALL + "4");
            EXPECT_TRUE(lastSpoken().noise);
        } else {
            EXPECT_EQ(outcome, ORDER_CHARGED_ONLY);
            EXPECT_EQ(plane.state, state);
            EXPECT_TRUE(recorder.spoken.empty());
        }
    }
}

TEST_F(OrdersTest, PlanesGoneOrNotYetStartedTakeNoOrderAndPayNothing) {
    Plane gone = plane;
    gone.inPlay = 0;
    Plane notYet = plane;
    notYet.startTime = 0;
    notYet.state = WAITING;
    // Neither plane may cost anything, so the ten free orders stay. notYet is also WAITING, a
    // state in which a started plane would be cleared for takeoff by the same call.
    for (Plane* p : {&gone, &notYet}) {
        EXPECT_EQ(applyOrder(as, *p, order(8, 270)), ORDER_IGNORED);
        EXPECT_EQ(p->legCount, 1);
    }
    EXPECT_EQ(notYet.state, WAITING);
    EXPECT_EQ(as.freeOrders, 10);
    EXPECT_TRUE(recorder.spoken.empty());
}

TEST_F(OrdersTest, ComposedOrderKeepsThePanelsGuards) {
    // With four objects loaded, objectCount is 4: it stays as the target and turns hold on. The
    // same call with target 2 gives hold 0.
    RouteLeg o = composedOrder(as, plane, 7, 180, 1, as.objectCount);
    EXPECT_EQ(std::make_tuple(o.alt, o.heading, o.speed, o.target, o.hold), std::make_tuple(7, 180, 1, 4, 1));
    o = composedOrder(as, plane, 7, 180, 1, 2);
    EXPECT_EQ(std::make_tuple(o.target, o.hold), std::make_tuple(2, 0));
    plane.heavy = 1;
    // A heavy plane does not get speed 1; it comes back as 0.
    EXPECT_EQ(composedOrder(as, plane, 7, 180, 1, -1).speed, 0);
    plane.state = WAITING;
    // Before takeoff the altitude and heading asked for give way to those of the plane's own leg,
    // 4 and 90. The plane is still heavy here, which alone would bring the speed to 0.
    o = composedOrder(as, plane, 7, 180, 1, -1);
    EXPECT_EQ(std::make_tuple(o.alt, o.heading, o.speed), std::make_tuple(4, 90, 0));
}

}  // namespace

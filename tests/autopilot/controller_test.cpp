// The computer controller: its orders are a player's orders, it keeps planes apart, it
// brings them home, it plays the same shift the same way every time, and what it plays
// ahead says nothing to the world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "autopilot/controller.h"
#include "autopilot/route_planner.h"
#include "autopilot/whole_shift.h"
#include "fixtures.h"
#include "recorder.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/orders.h"
#include "sim/traffic.h"
#include "support/random.h"

namespace {

// The standard test airport with the given planes in the air and nothing scheduled.
void airspaceWith(Airspace& as, const std::vector<Plane>& planes) {
    ASSERT_TRUE(loadImage(as, airportImage(standardObjects())));
    as.planes = planes;
    as.planeCount = int(planes.size());
    as.shiftLength = 600;
    as.freeOrders = as.planeCount * 5;
    as.score = 0;
    as.bonus = 0;
    as.lastStepTime = 0;
}

// A shipped airport's shift, generated from `seed`.
void shippedShift(Airspace& as, const char* file, int skill, unsigned seed) {
    seedRandom(seed);
    ASSERT_TRUE(loadAirport(as, std::string(QV_SOURCE_DIR) + "/data/apt/" + file));
    newShift(as, skill);
}

struct Given {
    int t;
    ControllerOrder order;
};

// Plays a shift to its end with the controller, keeping every order it gave and checking
// that choosing them left the airspace as it was.
std::vector<Given> playAndKeep(Airspace& as, ShiftResult& result) {
    std::vector<Given> given;
    for (int t = 15; t <= as.shiftLength + 3600; t += 15) {
        const std::vector<Plane> before = as.planes;
        const int score = as.score, free = as.freeOrders;
        const std::vector<ControllerOrder> orders = chooseOrders(as, t);
        EXPECT_EQ(0, std::memcmp(before.data(), as.planes.data(), before.size() * sizeof(Plane))) << t;
        EXPECT_EQ(score, as.score);
        EXPECT_EQ(free, as.freeOrders);
        for (const ControllerOrder& o : orders) {
            if (giveOrder(as, o)) given.push_back({t, o});
        }
        if (runShift(as, t) == 0) {
            result.collided = as.collidedA != nullptr;
            break;
        }
    }
    result.score = as.score;
    return given;
}

}  // namespace

TEST(Controller, PlaysAShiftByPlayersOrdersTheSameWayEveryTime) {
    Airspace first, second;
    shippedShift(first, "boston8.apt", SKILL_HARD, 11);
    shippedShift(second, "boston8.apt", SKILL_HARD, 11);
    ShiftResult a, b;
    const std::vector<Given> ordersA = playAndKeep(first, a);
    const std::vector<Given> ordersB = playAndKeep(second, b);

    ASSERT_FALSE(ordersA.empty());
    EXPECT_FALSE(a.collided);
    EXPECT_EQ(a.score, b.score);
    ASSERT_EQ(ordersA.size(), ordersB.size());
    for (size_t i = 0; i < ordersA.size(); ++i) {
        const ControllerOrder& x = ordersA[i].order;
        const ControllerOrder& y = ordersB[i].order;
        EXPECT_EQ(ordersA[i].t, ordersB[i].t);
        EXPECT_EQ(std::vector<int>({x.plane, x.alt, x.heading, x.speed, x.target, x.takeoff}),
                  std::vector<int>({y.plane, y.alt, y.heading, y.speed, y.target, y.takeoff}));
        // What the control panel can hold: 1,000 to 10,000 ft, a compass heading, a speed,
        // no target, an object or the hold.
        if (x.takeoff) continue;
        EXPECT_GE(x.alt, 1);
        EXPECT_LE(x.alt, 10);
        EXPECT_EQ(0, x.heading % 45);
        EXPECT_GE(x.heading, 0);
        EXPECT_LT(x.heading, 360);
        EXPECT_GE(x.speed, -1);
        EXPECT_LE(x.speed, 1);
        EXPECT_GE(x.target, -1);
        EXPECT_LE(x.target, first.objectCount);
    }
    EXPECT_EQ(std::memcmp(first.planes.data(), second.planes.data(), first.planes.size() * sizeof(Plane)), 0);
}

TEST(Controller, KeepsTwoPlanesHeadOnApart) {
    // Two planes at 5,000 ft flying at each other along row 12, both normal speed.
    const std::vector<Plane> planes = {flyingPlane("AA1", 6, 12, 5, 90, 15, 1),
                                       flyingPlane("BB2", 30, 12, 5, 270, 15, 0)};
    Airspace left, played;
    airspaceWith(left, planes);
    airspaceWith(played, planes);
    const ShiftResult alone = playWholeShift(left, ShiftPlayer::Nobody);
    ASSERT_TRUE(alone.collided || alone.nearMisses > 0) << "the fixture must put them in each other's way";

    const ShiftResult result = playWholeShift(played, ShiftPlayer::Controller);
    EXPECT_FALSE(result.collided);
    EXPECT_EQ(0, result.nearMisses);
    EXPECT_EQ(150, result.score) << "both leave by their beacons at 10,000 ft";
}

TEST(Controller, BringsEveryKindOfPlaneHome) {
    // An arrival far from its runway on the wrong heading, an overflight low, and a
    // departure waiting at its runway for an exit.
    Plane arrival = flyingPlane("AR1", 40, 40, 7, 0, 15, 3, TO_RUNWAY);
    Plane overflight = flyingPlane("OV2", 8, 30, 3, 45, 15, 0);
    Plane departure = flyingPlane("DP3", 20, 24, 1, 90, 15, 1);
    departure.origin = 2;
    departure.originKind = FROM_RUNWAY;
    departure.state = WAITING;
    Airspace as;
    airspaceWith(as, {arrival, overflight, departure});
    const ShiftResult result = playWholeShift(as, ShiftPlayer::Controller);
    EXPECT_FALSE(result.collided);
    EXPECT_EQ(150 + 75 + 75, result.score);
    for (const Plane& p : as.planes) EXPECT_EQ(0, p.inPlay) << p.callSign;
    EXPECT_EQ(0, result.paidOrders);
}

TEST(Controller, PlannerFindsALandingLinedUpWithTheRunway) {
    // Runway 27 at (28, 26) lands heading 270; planes start all round it.
    struct Case {
        int x, y, alt, heading;
    };
    const Case cases[] = {{45, 26, 4, 270}, {10, 10, 9, 90}, {28, 44, 6, 0}, {30, 8, 3, 180}, {40, 40, 8, 315}};
    for (const Case& c : cases) {
        Airspace as;
        airspaceWith(as, {flyingPlane("AR1", c.x, c.y, c.alt, c.heading, 15, 3, TO_RUNWAY)});
        const ShiftResult result = playWholeShift(as, ShiftPlayer::Controller);
        EXPECT_EQ(150, result.score) << c.x << "," << c.y;
        EXPECT_EQ(0, as.planes[0].inPlay);
    }
}

TEST(Controller, WhatItPlaysAheadSaysNothing) {
    Airspace as;
    shippedShift(as, "chicago8.apt", SKILL_NORMAL, 3);
    // Into the shift far enough that planes are flying and talking.
    for (int t = 15; t <= 600; t += 15) {
        for (const ControllerOrder& o : chooseOrders(as, t)) giveOrder(as, o);
        runShift(as, t);
    }
    ASSERT_FALSE(recorder.lines.empty()) << "the real shift is heard";
    recorder.clearCalls();
    const std::vector<ControllerOrder> orders = chooseOrders(as, 615);
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_TRUE(recorder.spoken.empty());
    EXPECT_TRUE(recorder.lampChanges.empty());
    EXPECT_TRUE(recorder.radarSelects.empty());
    EXPECT_EQ(0, recorder.stripRefreshes);
    EXPECT_TRUE(recorder.shiftOvers.empty());

    // A quiet airspace scores as a loud one does.
    Airspace quiet(as), loud(as);
    quiet.settings.quiet = 1;
    for (int t = 615; t <= 1500; t += 15) {
        runShift(quiet, t);
        runShift(loud, t);
    }
    EXPECT_EQ(loud.score, quiet.score);
    for (size_t i = 0; i < loud.planes.size(); ++i) {
        EXPECT_EQ(loud.planes[i].inPlay, quiet.planes[i].inPlay);
        EXPECT_EQ(loud.planes[i].mark, quiet.planes[i].mark);
    }
}

TEST(Controller, CellsToGoalJudgesTheArrival) {
    Airspace as;
    airspaceWith(as, {});
    const Goal runway = goalOf(as, flyingPlane("AR1", 0, 0, 1, 0, 15, 3, TO_RUNWAY));
    EXPECT_EQ(28, runway.x);
    EXPECT_EQ(270, runway.heading);
    struct Case {
        int x, alt, heading, cells;
    };
    // Along row 26 towards (28, 26): lined up and low enough, too high, wrong way.
    const Case cases[] = {{31, 1, 270, 3}, {33, 6, 270, 5}, {33, 7, 270, -1}, {25, 1, 90, -1}};
    for (const Case& c : cases) {
        Plane p = flyingPlane("AR1", c.x, 26, c.alt, c.heading, 15, 3, TO_RUNWAY);
        if (c.alt > 1) {
            // Descending a thousand feet a cell on the way in.
            p.legCount = 1;
            for (int a = c.alt - 1; a >= 1; --a) p.legs[p.legCount++] = RouteLeg{0, 0, a, c.heading, 0, -1, 0};
        }
        EXPECT_EQ(c.cells, cellsToGoal(p, runway, 40)) << c.x << " alt " << c.alt;
    }
}

TEST(Controller, SimtraceLetsItPlayTheTracedShift) {
    auto trace = [](const std::string& args) {
        std::string out;
        FILE* p = popen((std::string(SIMTRACE_PATH) + " " + QV_SOURCE_DIR + "/data/apt/chicago8.apt " + args).c_str(), "r");
        if (!p) return out;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
        return out;
    };
    const std::string played = trace("--skill 2 --seed 9 --controller");
    const std::string alone = trace("--skill 2 --seed 9");
    EXPECT_EQ(played, trace("--skill 2 --seed 9 --controller")) << "the same every time";
    EXPECT_NE(std::string::npos, played.find("\"controller\":")) << "its orders are printed";
    EXPECT_EQ(std::string::npos, alone.find("\"controller\":"));
    // Its shift ends with every plane home (result 0), not a collision (-1).
    const size_t last = played.rfind("{\"t\":");
    ASSERT_NE(std::string::npos, last);
    EXPECT_NE(std::string::npos, played.find("\"result\":0", last)) << played.substr(last, 200);
}

/*
 * Places planes by hand on a small known airport, runs the simulation at chosen game times and
 * checks what became of them. Most tests call simulationStep with an explicit time; the others go
 * through taskAt, which sets the shared gameTime and so also covers the checks on whether a step
 * is due. Results are read from two places: the shared airspace, which holds planes and score, and
 * the recorder, which collects text lines, speech, lamp changes, radar selections and shift ends.
 * Planes here move at 30-second intervals counted from their start time, so one started at 30
 * moves at 60 and 90 but not at 75.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "recorder.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/traffic.h"
#include "support/globals.h"
#include "support/random.h"

namespace {

// Objects: 0 NTH VOR (24, 3), 1 EST VOR (45, 24), 2 runway 09 (20, 24) heading 90, 3 runway 27
// (28, 26) heading 270.
class TrafficTest : public ::testing::Test {
protected:
    // Also called directly inside loops, so it has to undo whatever a previous pass left behind,
    // such as planes, score, recorded calls and the collision pointers.
    void SetUp() override {
        airspace.settings = SimSettings{};
        running = 1;
        airspace.settings.autoSelect = 0;
        recorder.clearCalls();
        // A fixed seed makes random choices, such as the wording of a message, repeat from run to
        // run.
        seedRandom(7);
        ASSERT_TRUE(loadImage(airspace, airportImage(standardObjects())));
        airspace.planes.clear();
        airspace.planes.reserve(16);  // planes are held by reference while more are added
        airspace.score = 0;
        airspace.bonus = 0;
        airspace.collidedA = airspace.collidedB = nullptr;
    }
    void TearDown() override { running = 0; }
    // Keeps planeCount equal to the vector's size. The returned reference stays valid up to the 16
    // reserved planes; a seventeenth would move the storage and leave earlier references dangling.
    Plane& add(const Plane& p) {
        airspace.planes.push_back(p);
        airspace.planeCount = int(airspace.planes.size());
        return airspace.planes.back();
    }
    // Runs the simulation task at game time t.
    int taskAt(int t) {
        gameTime = t;
        return simulationTask();
    }
    // Copies the recorded texts in order, so comparing the whole list also checks that nothing
    // extra was reported.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& l : recorder.lines) out.push_back(l.text);
        return out;
    }
};

// The loop sleeps until the next step: due now at a new multiple of 15, never without a shift.
TEST_F(TrafficTest, SimulationIsDueAtEachNewStepOnly) {
    // With the clock equal to lastTickTime, no part of the current game second has elapsed, and
    // the wait is the whole seconds left times 401. From 0 to 15 that is 15 * 401; from 29 to 30
    // it is 401.
    lastTickTime = 50000;
    recorder.clock = 50000;
    airspace.lastStepTime = 0;
    gameTime = 0;
    EXPECT_EQ(simulationDue(), 15u * 401);  // the shift's first step at 0 is skipped
    gameTime = 15;
    EXPECT_EQ(simulationDue(), 0u);
    taskAt(15);
    EXPECT_EQ(simulationDue(), 15u * 401);  // that step has run
    gameTime = 29;
    EXPECT_EQ(simulationDue(), 401u);
    running = 0;
    EXPECT_EQ(simulationDue(), SIMULATION_NEVER);
}

TEST_F(TrafficTest, PenaltiesNeverTakeTheScoreBelowZero) {
    // The floor is applied to the stored score: 120 - 200 is kept as 0 rather than -80, so the
    // following +150 gives 150 and not 70.
    airspace.score = 120;
    changeScore(airspace, -200);
    EXPECT_EQ(airspace.score, 0);
    changeScore(airspace, 150);
    EXPECT_EQ(airspace.score, 150);
    airspace.score = -30;  // a positive change is never clipped
    changeScore(airspace, 10);
    EXPECT_EQ(airspace.score, -20);
}

// One arrival attempt and its expected outcome. Failed attempts leave score at 0, because their
// penalty is worked out from mark and dest in the test.
struct ArrivalCase {
    const char* what;
    int dest, x, y, heading, alt;   // position one cell before the destination
    const char* line;               // what it reports on arrival
    // The kind is 10 for a completed arrival and 11 for a refused one; mark is 1 or -1 to match,
    // and is set one moving step before the score changes.
    int kind, mark;
    const char* codes;              // voice after the call sign, "" none
    int lamp;                       // the lamp that silences it
    int score;                      // the following moving step's score change
    int inPlay;
};

// Each plane enters its destination cell at 60, where it is reported and marked but not yet
// scored. The good exit goes from (24, 4) to the VOR at (24, 3) at 60, and its 75 points arrive at
// 90, making 575.
TEST_F(TrafficTest, ArrivalsAreReportedThenScoredInTheNextMovingStep) {
    const ArrivalCase cases[] = {
        {"good exit", 0, 24, 4, 0, 10, "UA12, leaving airspace at NTH- good day", 10, 1, "75", 0, 75, 0},
        {"low exit", 0, 24, 4, 0, 9, "UA12, cannot exit to  NTH VOR- altitude too low", 11, -1, "&9", 1, 0, 1},
        {"landing", 2, 19, 24, 90, 1, "UA12 is landing at 09, good day", 10, 1, "35", 0, 150, 0},
        {"wrong heading", 2, 20, 25, 0, 1, "UA12, missed approach at 09- incorrect heading", 11, -1, "%9", 1, 0, 1},
        {"too high", 2, 19, 24, 90, 2, "UA12, missed approach at 09- altitude too high", 11, -1, "%9", 1, 0, 1},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool lampLit : {false, true}) {
            // Starts each pass with an empty sky; otherwise a plane that missed its approach would
            // still be flying in the next case.
            SetUp();
            airspace.score = 500;
            Plane& p = add(flyingPlane("UA12", c.x, c.y, c.alt, c.heading, 30, c.dest, c.dest >= 2 ? 3 : 1));
            // The lit lamp suppresses only the voice. The text line, the mark and the score are
            // expected to be the same in both passes.
            if (lampLit) recorder.lampState = c.lamp;
            EXPECT_EQ(simulationStep(airspace, 60), 1);
            ASSERT_EQ(recorder.lines.size(), 1u);
            EXPECT_EQ(recorder.lines[0].text, c.line);
            EXPECT_EQ(recorder.lines[0].kind, c.kind);
            EXPECT_EQ(p.mark, c.mark);
            EXPECT_EQ(airspace.score, 500);
            if (lampLit) {
                EXPECT_TRUE(recorder.spoken.empty());
            } else {
                ASSERT_EQ(recorder.spoken.size(), 1u);
                EXPECT_EQ(recorder.spoken[0].phrase, std::string("M<") + c.codes);
                EXPECT_TRUE(recorder.spoken[0].noise);
            }
            // Not a moving step for a normal plane started at 30: nothing happens.
            recorder.clearCalls();
            simulationStep(airspace, 75);
            EXPECT_EQ(airspace.score, 500);
            simulationStep(airspace, 90);
            // A missed runway costs 150 and a refused exit 100, so the 500 points fall to 350 or
            // 400. Completed arrivals have no penalty.
            const int penalty = c.mark < 0 ? (c.dest >= 2 ? -150 : -100) : 0;
            EXPECT_EQ(airspace.score, 500 + c.score + penalty);
            EXPECT_EQ(p.inPlay, c.inPlay);
        }
    }
}

// Heading 315 takes the plane from (2, 2) to (1, 1), inside the cut corner. Unlike a refused
// arrival, the loss is charged and the plane removed within the same step, and it lights a lamp
// instead of speaking.
TEST_F(TrafficTest, PlaneInACutCornerIsLost) {
    airspace.score = 120;
    Plane& p = add(flyingPlane("DL45", 2, 2, 5, 315, 30, 0));
    simulationStep(airspace, 60);
    EXPECT_EQ(p.inPlay, 0);
    EXPECT_EQ(airspace.score, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"DL45 has been lost "}));
    EXPECT_EQ(recorder.lines[0].kind, 11);
    EXPECT_EQ(recorder.lampChanges, (std::vector<int>{1}));
    EXPECT_TRUE(recorder.spoken.empty());

    // With yellow already lit the lamp is left alone.
    Plane& q = add(flyingPlane("DL46", 46, 2, 5, 45, 30, 0));
    recorder.clearCalls();
    recorder.lampState = 1;
    simulationStep(airspace, 90);
    EXPECT_EQ(q.inPlay, 0);
    EXPECT_TRUE(recorder.lampChanges.empty());
}

// The loop makes 41 moves, so a coordinate starting at 5 ends at -36. The northbound plane also
// passes over NTH at (24, 3) without leaving, because its destination is EST.
TEST_F(TrafficTest, PlanesAlongTheMiddleRowAndColumnAreNeverLost) {
    Plane& north = add(flyingPlane("UA11", 24, 5, 5, 0, 30, 1));
    Plane& west = add(flyingPlane("UA22", 5, 24, 6, 270, 30, 0));
    for (int t = 60; t <= 60 + 30 * 40; t += 30) ASSERT_EQ(simulationStep(airspace, t), 1);
    EXPECT_EQ(north.inPlay, 1);
    EXPECT_EQ(west.inPlay, 1);
    EXPECT_LT(north.legs[0].y, -30);
    EXPECT_LT(west.legs[0].x, -30);
}

// The planes are diagonal neighbours at one altitude and fly in parallel, so they stay adjacent.
// Both report the other and both are charged 100, which takes 1000 to 800 in one step.
TEST_F(TrafficTest, NearMissIsCountedByEachPlaneThatSeesIt) {
    airspace.score = 1000;
    Plane& a = add(flyingPlane("UA12", 10, 10, 5, 90, 30, 1));
    Plane& b = add(flyingPlane("DL34", 11, 11, 5, 90, 30, 1));
    a.voice = 3;
    b.voice = 4;
    // Gives the second plane a call sign phrase of its own, so the test can tell whose call sign
    // is spoken.
    b.callSignPhrase[1] = '=';
    simulationStep(airspace, 60);
    EXPECT_EQ(texts(), (std::vector<std::string>{"UA12, Emergency! Near miss with DL34",
                                                 "DL34, Emergency! Near miss with UA12"}));
    EXPECT_EQ(recorder.lines[0].kind, 12);
    EXPECT_EQ(airspace.score, 800);
    EXPECT_EQ(a.mark, 2);
    EXPECT_EQ(b.mark, 2);
    ASSERT_EQ(recorder.spoken.size(), 4u);
    // Each report is spoken in two parts, first by the plane reporting and then by the other one:
    // 3, 4 for the first report and 4, 3 for the second.
    const int voices[] = {3, 4, 4, 3};
    for (size_t i = 0; i < 4; ++i) {
        const std::string& phrase = recorder.spoken[i].phrase;
        EXPECT_EQ(recorder.spoken[i].voice, voices[i]);
        EXPECT_EQ(phrase.substr(0, 2), voices[i] == 3 ? "M<" : "M=");
        // Either ending is accepted, so the test does not depend on which one the random choice
        // gives.
        EXPECT_TRUE(phrase.substr(2) == "8;" || phrase.substr(2) == "8:") << phrase;
    }

    // Still side by side in the next moving step: charged again, silently under red.
    recorder.clearCalls();
    recorder.lampState = 2;
    simulationStep(airspace, 90);
    EXPECT_EQ(airspace.score, 600);
    EXPECT_TRUE(recorder.spoken.empty());

    // At another altitude they pass unnoticed.
    b.legs[b.leg].alt = 6;
    recorder.clearCalls();
    simulationStep(airspace, 120);
    EXPECT_TRUE(recorder.lines.empty());
    // The mark does not stick: a moving step without a near miss puts it back to 0.
    EXPECT_EQ(a.mark, 0);
}

// The planes enter (11, 10) from both sides at 60, and that step still returns 1. The collision is
// found at the start of the next moving step, before either plane moves on. One altitude apart,
// they pass through each other's cell unharmed.
TEST_F(TrafficTest, PlanesMeetingInOneCellCollide) {
    for (int altB : {5, 6}) {
        SetUp();
        Plane& a = add(flyingPlane("UA12", 10, 10, 5, 90, 30, 1));
        Plane& b = add(flyingPlane("DL34", 12, 10, altB, 270, 30, 1));
        EXPECT_EQ(simulationStep(airspace, 60), 1);
        // Both are now in (11, 10).
        EXPECT_EQ(a.legs[0].x, 11);
        EXPECT_EQ(b.legs[0].x, 11);
        // Drops whatever the approach at 60 reported, so the check for no lines covers the step at
        // 90 alone.
        recorder.clearCalls();
        const int r = simulationStep(airspace, 90);
        if (altB == 5) {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(airspace.collidedA, &b);
            EXPECT_EQ(airspace.collidedB, &a);
            EXPECT_EQ(a.legs[0].x, 11);  // nothing more of the step is done
            EXPECT_EQ(b.legs[0].x, 11);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(airspace.collidedA, nullptr);
            EXPECT_TRUE(recorder.lines.empty());
        }
    }
}

// The waiting plane shares cell and altitude with DL34, which would be a collision if it counted
// as flying, and it is also next to NW56.
TEST_F(TrafficTest, WaitingDepartureIsNobodysPartner) {
    Plane& waiting = add(flyingPlane("UA12", 20, 24, 5, 90, 30, 1));
    waiting.state = WAITING;
    add(flyingPlane("DL34", 20, 24, 5, 90, 30, 1));
    add(flyingPlane("NW56", 21, 25, 5, 90, 30, 1));
    EXPECT_EQ(simulationStep(airspace, 60), 1);
    // Only the two airborne planes see each other.
    EXPECT_EQ(texts(), (std::vector<std::string>{"DL34, Emergency! Near miss with NW56",
                                                 "NW56, Emergency! Near miss with DL34"}));
    EXPECT_EQ(waiting.mark, 0);
}

// Clearance takes effect over three moving steps: at 60 the plane starts rolling without leaving
// its cell, at 90 it is airborne and one cell on, and at 120 it begins its second leg at altitude
// 2.
TEST_F(TrafficTest, ClearedDepartureRollsThenClimbsOut) {
    Plane& p = add(flyingPlane("UA12", 20, 24, 1, 90, 30, 1));
    p.state = CLEARED;
    simulationStep(airspace, 60);
    EXPECT_EQ(p.state, ROLLING);
    EXPECT_EQ(p.legs[0].x, 20);
    simulationStep(airspace, 90);
    EXPECT_EQ(p.state, AIRBORNE);
    EXPECT_EQ(p.leg, 0);
    EXPECT_EQ(p.legs[0].x, 21);
    // Stops the test here if no climb leg was added, since the lines below read legs[1].
    ASSERT_GT(p.legCount, 1);
    simulationStep(airspace, 120);
    EXPECT_EQ(p.leg, 1);
    EXPECT_EQ(p.legs[1].alt, 2);
}

// The plane already stands on its destination with the right heading and altitude, so it counts as
// landed without ever being cleared. It starts at 300, nothing changes at 315, and the 150 points
// come at 330, making 160.
TEST_F(TrafficTest, DepartureToItsOwnRunwayLandsAtOnce) {
    Plane& p = add(flyingPlane("UA12", 20, 24, 1, 90, 0, 2, 3));
    p.state = WAITING;
    p.origin = 2;
    p.originKind = 2;
    p.schedTime = 300;
    airspace.score = 10;
    taskAt(300);
    EXPECT_EQ(p.startTime, 300);
    EXPECT_EQ(p.inPlay, 1);
    taskAt(315);
    EXPECT_EQ(p.inPlay, 1);
    taskAt(330);
    EXPECT_EQ(p.inPlay, 0);
    EXPECT_EQ(airspace.score, 160);
}

TEST_F(TrafficTest, PlaneDueAt600IsAnnouncedThenStarted) {
    airspace.settings.autoSelect = 1;
    Plane& p = add(flyingPlane("UA12", 30, 40, 5, 315, 0, 0));
    p.schedTime = 600;
    add(flyingPlane("DL34", 10, 40, 5, 90, 15, 0));  // same row band, same height
    std::vector<int> announcedAt;
    for (int t = 465; t <= 630; t += 15) {
        ASSERT_EQ(taskAt(t), 1);
        if (p.announced) announcedAt.push_back(t);
        if (t < 600) {
            EXPECT_EQ(p.startTime, 0);
        }
    }
    // The announcement runs from 105 seconds before the scheduled time, is absent at 120 before,
    // and ends once the plane starts at 600.
    EXPECT_EQ(announcedAt, (std::vector<int>{495, 510, 525, 540, 555, 570, 585}));
    EXPECT_EQ(p.startTime, 600);
    EXPECT_EQ(p.legs[p.leg].alt, 4);  // nudged below its neighbour as it came in
    const std::vector<std::string> entering = {"UA12 entering airspace, proceeding to NTH"};
    EXPECT_EQ(texts(), entering);
    EXPECT_EQ(recorder.lines[0].kind, 13);
    ASSERT_EQ(recorder.spoken.size(), 1u);
    EXPECT_EQ(recorder.spoken[0].phrase, "M<$*");  // altitude code of 4,000 ft
    ASSERT_EQ(recorder.radarSelects.size(), 1u);
    // The position is packed with y in the high 16 bits and x in the low ones, at 11 units per
    // cell: cell (30, 40) gives 330 and 440.
    EXPECT_EQ(recorder.radarSelects[0], (40u * 11u) << 16 | 30u * 11u);
    EXPECT_GT(recorder.stripRefreshes, 0);
    EXPECT_EQ(stripListCount, 2);
}

// The request is made at 300, so the first charge falls at 900. Four charges of 50 follow up to
// 1800.
TEST_F(TrafficTest, WaitingDepartureIsChargedEvery300SecondsFrom600AfterItsRequest) {
    Plane& p = add(flyingPlane("UA12", 20, 24, 1, 90, 0, 0));
    p.state = WAITING;
    p.origin = 2;
    p.originKind = 2;
    p.schedTime = 300;
    airspace.score = 1000;
    std::vector<int> charged;
    for (int t = 285; t <= 1800; t += 15) {
        const int before = airspace.score;
        // At 1500 the yellow lamp is already lit, so that reminder is charged and written but not
        // spoken.
        recorder.lampState = t == 1500 ? 1 : 3;
        const size_t spokenBefore = recorder.spoken.size();
        taskAt(t);
        if (airspace.score != before) {
            charged.push_back(t);
            EXPECT_EQ(before - airspace.score, 50);
            const std::string& line = recorder.lines.back().text;
            EXPECT_TRUE(line == "Tower, UA12 is waiting at 09 for departure" ||
                        line == "UA12, we're still waiting for departure at 09" ||
                        line == "UA12, we need immediate departure at 09") << line;
            EXPECT_EQ(recorder.lines.back().kind, 11);
            EXPECT_EQ(recorder.spoken.size(), spokenBefore + (t == 1500 ? 0 : 1));
        }
    }
    EXPECT_EQ(charged, (std::vector<int>{900, 1200, 1500, 1800}));
    EXPECT_EQ(recorder.lines.front().text, "UA12 request departure at 09");
    EXPECT_EQ(recorder.spoken.front().phrase, "M<!");
    const std::string nag = recorder.spoken.back().phrase;
    EXPECT_TRUE(nag == "M<2 " || nag == "M< ") << nag;
}

// A plane that is out of play does not keep the shift going. The task then adds the bonus to the
// score, reports the end with code 0 and returns 0.
TEST_F(TrafficTest, EmptySkyEndsTheShiftWithTheBonus) {
    Plane& p = add(flyingPlane("UA12", 10, 10, 5, 90, 30, 1));
    p.inPlay = 0;
    airspace.bonus = 475;
    airspace.score = 0;
    airspace.lastStepTime = 0;
    EXPECT_EQ(taskAt(1215), 0);
    EXPECT_EQ(airspace.score, 475);
    EXPECT_EQ(recorder.shiftOvers, (std::vector<int>{0}));
}

// Both planes start in one cell, and 1230 is a moving step for them (1200 seconds after 30). The
// task returns 0 as for a normal end; the code -1 and the two plane pointers tell a collision
// apart.
TEST_F(TrafficTest, CollisionEndsTheShiftThroughTheTask) {
    Plane& a = add(flyingPlane("UA12", 10, 10, 5, 90, 30, 1));
    Plane& b = add(flyingPlane("DL34", 10, 10, 5, 90, 30, 1));
    EXPECT_EQ(taskAt(1230), 0);
    EXPECT_EQ(recorder.shiftOvers, (std::vector<int>{-1}));
    EXPECT_EQ(recorder.overA, &b);
    EXPECT_EQ(recorder.overB, &a);
}

// A step runs when the time is a multiple of 15 and differs from lastStepTime. This is why 0 is
// skipped while lastStepTime is 0, 7 does nothing, and a second call at 15 does not move the plane
// again.
TEST_F(TrafficTest, StepsRunOncePerNewMultipleOf15AndSkipTheLastShiftsTime) {
    running = 0;
    EXPECT_EQ(taskAt(45), 0);
    running = 1;
    Plane& p = add(flyingPlane("UA12", 10, 10, 5, 90, 15, 1));
    p.legs[0].speed = 1;
    airspace.lastStepTime = 0;
    EXPECT_EQ(taskAt(0), 1);  // the very first step of the program is skipped
    EXPECT_EQ(p.legs[0].x, 10);
    EXPECT_EQ(taskAt(7), 1);
    EXPECT_EQ(p.legs[0].x, 10);
    taskAt(15);
    EXPECT_EQ(p.legs[0].x, 11);
    taskAt(15);
    EXPECT_EQ(p.legs[0].x, 11);
    EXPECT_EQ(airspace.lastStepTime, 15);

    // A new shift whose clock passes the old shift's last step time skips that step.
    airspace.lastStepTime = 600;
    p.legs[0].x = 10;
    taskAt(600);
    EXPECT_EQ(p.legs[0].x, 10);
    taskAt(615);
    EXPECT_EQ(p.legs[0].x, 11);
}

}  // namespace

/*
 * Checks how a shift is drawn up: its planes, routes, storms, voices, call signs and bonus. Most
 * tests take an Airspace with an airport loaded, change its settings, call newShift and then
 * examine the lists it filled, so settings and seed have to be in place before that call. Because
 * the draws are random, loops over many seeds check rules that hold for each plane, and counters
 * such as home or routed prove that a conditional check ran at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "fixtures.h"
#include "recorder.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/globals.h"
#include "support/random.h"

namespace {

// Each test gets its own Airspace with storms and direct entry on. A failed load is fatal inside
// SetUp, so the test body does not run.
class ShiftTest : public ::testing::Test {
protected:
    void SetUp() override {
        as.settings.stormTrak = 1;
        as.settings.directEntry = 1;
        recorder.clearCalls();
        // clearCalls keeps voices, so a count left by an earlier test in the same process would
        // otherwise carry over.
        recorder.voices = 0;
        seedRandom(42);
        ASSERT_TRUE(loadImage(as, airportImage(standardObjects())));
    }
    Airspace as;
};

// The zeros mark the limits: no planes or a negative count, a shift of 599 s however busy, and a
// pace of 100 s a plane (6 in 600, 12 in 1200). One plane more, 7 in 600, already earns 450.
TEST(BonusTest, FormulaInStepsOf25) {
    const int cases[][3] = {{25, 2100, 475}, {35, 2400, 950}, {45, 2400, 1400}, {12, 1200, 0},
                            {40, 2400, 1200}, {0, 2400, 0}, {10, 599, 0}, {6, 600, 0},
                            {7, 600, 450}, {-3, 2400, 0}};
    for (const auto& c : cases) EXPECT_EQ(bonusFor(c[0], c[1]), c[2]) << c[0] << " planes, " << c[1] << " s";
}

// The 25 planes come in fixed blocks: 0 to 12 fly over, 13 to 18 depart, 19 to 24 arrive. The
// possible score is the bonus plus 75 for a plane bound for a VOR and 150 for one that lands: 675
// + 975 + 900, and six departures at 75 or 150, so 3000 to 3450.
TEST_F(ShiftTest, NormalShiftSplitsAndScoresItsPlanes) {
    newShift(as, SKILL_NORMAL);
    ASSERT_EQ(as.planeCount, 25);
    EXPECT_EQ(as.shiftLength, 2100);
    EXPECT_EQ(as.bonus, 675);  // 475, +300 clouds, -100 direct entry
    // Five orders a plane, here 25 * 5; the three custom planes below get 15.
    EXPECT_EQ(as.freeOrders, 125);
    int expected = as.bonus;
    for (int i = 0; i < 25; ++i) {
        const Plane& p = as.planes[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.inPlay, 1);
        EXPECT_EQ(p.startTime, 0);
        EXPECT_EQ(p.schedTime % 15, 0);
        EXPECT_GE(p.schedTime, 15);
        EXPECT_LE(p.schedTime, 2100);
        if (i < 13) {
            EXPECT_EQ(p.originKind, 0);
            EXPECT_EQ(p.origin, -1);
            EXPECT_EQ(p.destKind, 1);
            EXPECT_TRUE(as.objects[p.dest].isVor);
            EXPECT_EQ(p.state, AIRBORNE);
            expected += 75;
        } else if (i < 19) {
            EXPECT_EQ(p.originKind, 2);
            EXPECT_TRUE(as.objects[p.origin].isRunway);
            EXPECT_EQ(p.state, WAITING);
            EXPECT_EQ(p.legCount, 1);
            EXPECT_EQ(p.legs[0].x, as.objects[p.origin].gridX);
            EXPECT_EQ(p.legs[0].y, as.objects[p.origin].gridY);
            EXPECT_EQ(p.legs[0].alt, 1);
            EXPECT_EQ(p.legs[0].heading, as.objects[p.origin].heading);
            expected += p.destKind == 1 ? 75 : 150;
            // This needs a second runway to choose from; with only one, the destination falls back
            // to the origin, as the one-runway test below shows.
            if (p.destKind == 3) { EXPECT_NE(p.dest, p.origin); }
        } else {
            EXPECT_EQ(p.originKind, 0);
            EXPECT_EQ(p.destKind, 3);
            EXPECT_TRUE(as.objects[p.dest].isRunway);
            expected += 150;
        }
    }
    EXPECT_EQ(as.planes[0].schedTime, 60);
    EXPECT_EQ(as.possibleScore, expected);
    EXPECT_EQ(as.score, 0);
}

// Clouds add 300 and direct entry takes 100 off the base, except on easy, which stays at 0. Hard
// with both gives 1400 + 300 - 100 = 1600, and custom starts from customBonus: 800 + 300 - 100 =
// 1000.
TEST_F(ShiftTest, BonusAdjustsOutsideEasy) {
    struct Case {
        int skill, storms, direct, bonus;
    };
    const Case cases[] = {{SKILL_EASY, 1, 1, 0},       {SKILL_EASY, 1, 0, 0},      {SKILL_NORMAL, 0, 0, 475},
                          {SKILL_MODERATE, 1, 0, 1250}, {SKILL_HARD, 0, 1, 1300},   {SKILL_HARD, 1, 1, 1600},
                          {SKILL_CUSTOM, 1, 1, 1000}};
    as.settings.customPlanes = 20;
    as.settings.customSched = 1800;
    as.settings.customBonus = 800;
    for (const Case& c : cases) {
        as.settings.stormTrak = c.storms;
        as.settings.directEntry = c.direct;
        newShift(as, c.skill);
        EXPECT_EQ(as.bonus, c.bonus) << "skill " << c.skill;
    }
}

TEST_F(ShiftTest, ThreeCustomPlanesAreAllOverflights) {
    as.settings.customPlanes = 3;
    as.settings.customSched = 600;
    as.settings.customBonus = 0;
    newShift(as, SKILL_CUSTOM);
    ASSERT_EQ(as.planeCount, 3);
    for (const Plane& p : as.planes) {
        EXPECT_EQ(p.originKind, 0);
        EXPECT_EQ(p.destKind, 1);
    }
    EXPECT_EQ(as.freeOrders, 15);
}

// The counts fit one storm for each full 240 s: 239 gives none, and 2100 / 240 = 8.75 gives 8.
// Easy has none at all, and a negative length must not give a negative count.
TEST_F(ShiftTest, StormCountsFollowTheShiftLength) {
    newShift(as, SKILL_EASY);
    EXPECT_EQ(as.stormCount, 0);
    EXPECT_TRUE(as.storms.empty());
    as.settings.customPlanes = 10;
    const int lengths[][2] = {{180, 0}, {239, 0}, {240, 1}, {2100, 8}, {-60, 0}};
    for (const auto& c : lengths) {
        as.settings.customSched = c[0];
        newShift(as, SKILL_CUSTOM);
        EXPECT_EQ(as.stormCount, c[1]) << c[0];
        EXPECT_EQ(as.storms.size(), size_t(c[1]));
    }
}

// Storms of a shift share one heading and, after the first three, start just outside the edge they
// drift in from. y grows downwards, so heading 0 starts at the bottom, y = 539, and 180 at minus
// the picture's height; 45 to 135 start left of the radar, 225 to 315 right of it.
TEST_F(ShiftTest, StormsDriftInFromUpwindAndTheFirstThreeAreOverhead) {
    const int radar = 49 * 11;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        newShift(as, SKILL_HARD);
        ASSERT_EQ(as.stormCount, 10);
        const int heading = as.storms[0].heading;
        EXPECT_EQ(heading % 45, 0);
        for (int i = 0; i < as.stormCount; ++i) {
            const Storm& s = as.storms[size_t(i)];
            SCOPED_TRACE(testing::Message() << "seed " << seed << " storm " << i);
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.heading, heading);
            EXPECT_EQ(s.picture, (as.storms[0].picture + i) % 11);
            EXPECT_EQ(s.startX, s.x);
            EXPECT_EQ(s.startY, s.y);
            if (i < 3) {
                EXPECT_EQ(s.appearTime, 0);
                EXPECT_TRUE(s.x >= 0 && s.x < radar && s.y >= 0 && s.y < radar);
                continue;
            }
            // From the fourth on, storm i borrows plane i's time, rounded down to a multiple of 5.
            EXPECT_EQ(s.appearTime, as.planes[size_t(i)].schedTime / 5 * 5);
            const CloudSize size = CLOUD_PICTURE_SIZES[s.picture];
            if (heading == 0) EXPECT_EQ(s.y, radar);
            else if (heading == 180) EXPECT_EQ(s.y, -size.height);
            else if (heading < 180) EXPECT_EQ(s.x, -size.width);
            else EXPECT_EQ(s.x, radar);
        }
    }
}

// With one plane there is no plane 3 to 29 to borrow a time from, so these are drawn: multiples of
// 5 under 3600, although the shift lasts 7200 s.
TEST_F(ShiftTest, StormsBeyondThePlanesTakeADrawnTime) {
    as.settings.customPlanes = 1;
    as.settings.customSched = 7200;
    newShift(as, SKILL_CUSTOM);
    ASSERT_EQ(as.stormCount, 30);
    for (int i = 3; i < 30; ++i) {
        EXPECT_EQ(as.storms[size_t(i)].appearTime % 5, 0);
        EXPECT_LT(as.storms[size_t(i)].appearTime, 3600);
    }
}

TEST_F(ShiftTest, CallSignsNeverRepeatADigitAndMatchTheirPhrase) {
    static const char* airlines = "UADLNWIBTWAALFQAKLCOUSCHPCLRGFCS";
    int threeDigits = 0, total = 0, heavies = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        seedRandom(seed);
        newShift(as, SKILL_HARD);
        for (const Plane& p : as.planes) {
            const std::string sign = p.callSign;
            const std::string phrase = p.callSignPhrase;
            SCOPED_TRACE(sign);
            // The table is pairs of letters, so the offset halved is the airline's index: NW sits
            // at offset 4, index 2, and its phrase starts with code 77 + 2 = 79.
            const char* row = std::strstr(airlines, sign.substr(0, 2).c_str());
            ASSERT_NE(row, nullptr);
            const int airline = int(row - airlines) / 2;
            EXPECT_EQ(phrase[0], char(77 + airline));
            const size_t digits = sign.size() - 2 - size_t(p.heavy);
            ASSERT_TRUE(digits == 2 || digits == 3);
            threeDigits += digits == 3;
            for (size_t d = 0; d < digits; ++d) {
                const char c = sign[2 + d];
                EXPECT_TRUE(c >= '1' && c <= '9');
                EXPECT_EQ(phrase[1 + d], char(c - '0' + 59));
                // Only neighbouring digits must differ: 121 passes, 112 does not.
                if (d > 0) { EXPECT_NE(c, sign[1 + d]); }
            }
            if (p.heavy) {
                ++heavies;
                EXPECT_EQ(sign.back(), 'H');
                EXPECT_EQ(phrase.back(), '1');
                EXPECT_LE(airline, 10);
                // A heavy flies over, lands on a major runway, or leaves one for a VOR; between
                // two runways only the destination counts.
                const bool viaMajor = (p.destKind == 3 && as.objects[p.dest].isMajor) ||
                                      (p.originKind == 2 && p.destKind == 1 && as.objects[p.origin].isMajor);
                EXPECT_TRUE((p.originKind == 0 && p.destKind == 1) || viaMajor);
            }
            EXPECT_EQ(phrase.size(), 1 + digits + size_t(p.heavy));
            EXPECT_GE(p.voiceSeed, 0);
            EXPECT_LT(p.voiceSeed, 0x8000);
            ++total;
        }
    }
    EXPECT_NEAR(double(threeDigits) / total, 0.8, 0.05);
    EXPECT_GT(heavies, 0);
}

TEST_F(ShiftTest, OneRunwayAirportSendsLandingDeparturesHome) {
    ASSERT_TRUE(loadImage(as, airportImage({vorAt("ONE", 24, 3), runwayAt("18", 24, 24, 180)})));
    int home = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        seedRandom(seed);
        newShift(as, SKILL_HARD);
        for (const Plane& p : as.planes)
            if (p.originKind == 2 && p.destKind == 3) {
                EXPECT_EQ(p.dest, p.origin);
                ++home;
            }
    }
    EXPECT_GT(home, 0);
}

TEST_F(ShiftTest, EdgeEntriesStartInsideAwayFromTheirDestination) {
    as.settings.directEntry = 0;
    // Headings point from a quadrant towards the middle: 0 is top left, 1 top right, 2 bottom
    // left, 3 bottom right. quadrantOf has to use the same numbers.
    const std::map<int, int> headingOfQuadrant = {{0, 135}, {1, 225}, {2, 45}, {3, 315}};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        newShift(as, SKILL_HARD);
        for (const Plane& p : as.planes) {
            if (p.originKind != 0) continue;
            const RouteLeg& l = p.legs[0];
            SCOPED_TRACE(testing::Message() << l.x << "," << l.y);
            EXPECT_FALSE(inCutCorner(l.x, l.y));
            EXPECT_TRUE(l.alt >= 3 && l.alt <= 9);
            EXPECT_EQ(p.legCount, 1);
            EXPECT_EQ(l.speed, 0);
            EXPECT_EQ(l.target, -1);
            EXPECT_TRUE(l.x == 2 || l.x == 47 || (l.x > 2 && l.x < 47));
            // The entry side gives the heading, and it is never the destination's side.
            const int side = (l.x < 24 ? 0 : 1) + (l.heading == 45 || l.heading == 315 ? 2 : 0);
            // The side takes left or right from x and top or bottom from the heading, so x = 2
            // with 45 gives 2 and passes, while x = 47 with 45 gives 3, where 315 is expected.
            EXPECT_EQ(headingOfQuadrant.at(side), l.heading);
            const MapObject& d = as.objects[p.dest];
            EXPECT_NE(side, quadrantOf(d.gridX, d.gridY));
        }
    }
}

TEST_F(ShiftTest, DirectEntryPlansTheRouteAtTheEntryAltitude) {
    newShift(as, SKILL_HARD);
    int routed = 0;
    for (const Plane& p : as.planes) {
        if (p.originKind != 0 || p.legCount == 1) continue;
        ++routed;
        EXPECT_EQ(p.legs[0].target, p.dest);
        EXPECT_EQ(p.legs[p.legCount - 1].target, -1);
        for (int k = 0; k < p.legCount; ++k) EXPECT_EQ(p.legs[k].alt, p.legs[0].alt);
    }
    EXPECT_GT(routed, 20);
}

TEST_F(ShiftTest, VoicesGoRoundInTimeOrder) {
    recorder.voices = 5;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        seedRandom(seed);
        newShift(as, SKILL_HARD);
        std::vector<const Plane*> order;
        for (const Plane& p : as.planes)
            if (p.schedTime < as.shiftLength) order.push_back(&p);
        // Ties must keep the plane order, because the rotation is checked from one neighbour to
        // the next; a plain sort could swap planes due at the same time.
        std::stable_sort(order.begin(), order.end(),
                         [](const Plane* a, const Plane* b) { return a->schedTime < b->schedTime; });
        // Going down is a step of 4 modulo 5: voice 2 is followed by (2 + 4) % 5 = 1, and 0 by 4.
        const int step = as.voiceAscending ? 1 : 4;
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_EQ(order[i]->voice, (order[i - 1]->voice + step) % 5) << i;
        for (const Plane& p : as.planes)
            if (p.schedTime == as.shiftLength) { EXPECT_EQ(p.voice, 0); }
    }
    recorder.voices = 0;
    newShift(as, SKILL_HARD);
    for (const Plane& p : as.planes) EXPECT_EQ(p.voice, 0);
}

TEST_F(ShiftTest, FirstArrivalIsTheEarliestPlaneInPlay) {
    newShift(as, SKILL_NORMAL);
    int earliest = 30000;
    for (const Plane& p : as.planes) earliest = std::min(earliest, p.schedTime);
    EXPECT_EQ(firstArrivalTime(as), earliest);
    // All planes sharing the earliest time have to go, or the answer would not move on. Once
    // nobody is in play it is 30000.
    for (Plane& p : as.planes)
        if (p.schedTime == earliest) p.inPlay = 0;
    EXPECT_GT(firstArrivalTime(as), earliest);
    for (Plane& p : as.planes) p.inPlay = 0;
    EXPECT_EQ(firstArrivalTime(as), 30000);
}

TEST_F(ShiftTest, ArrivalsPreferTheMajorRunway) {
    int major = 0, vors = 0;
    for (int i = 0; i < 4000; ++i) {
        major += pickObject(as, PICK_ARRIVAL_RUNWAY) == 2;
        vors += as.objects[pickObject(as, PICK_VOR)].isVor;
        EXPECT_TRUE(as.objects[pickObject(as, PICK_RUNWAY)].isRunway);
    }
    EXPECT_NEAR(major / 4000.0, 0.745, 0.03);
    EXPECT_EQ(vors, 4000);
    Airspace empty;
    EXPECT_EQ(pickObject(empty, PICK_VOR), -1);
    EXPECT_EQ(pickObject(empty, PICK_ARRIVAL_RUNWAY), -1);
}

// One square apart in column or row is enough for a conflict, however far the other coordinate: x
// 10 against 11 counts though y is 10 against 40. The neighbour must also share the altitude, have
// a nonzero start time and be in play; the entering plane then drops from 5 to 4.
TEST_F(ShiftTest, EnteringPlaneDropsBelowANeighbourAtItsAltitude) {
    struct Case {
        int x, y, alt, startTime, inPlay, expected;
    };
    const Case cases[] = {
        {11, 40, 5, 30, 1, 4},  // same column band, same altitude
        {30, 9, 5, 30, 1, 4},   // same row band
        {11, 40, 6, 30, 1, 5},  // other altitude
        {11, 40, 5, 0, 1, 5},   // not started yet
        {11, 40, 5, 30, 0, 5},  // gone
        {30, 30, 5, 30, 1, 5},  // far away
    };
    for (const Case& c : cases) {
        as.planes = {flyingPlane("NW12", 10, 10, 5, 90, 0, 0), flyingPlane("DL34", c.x, c.y, c.alt, 0, c.startTime, 0)};
        as.planes[1].inPlay = c.inPlay;
        separateOnEntry(as, as.planes[0]);
        EXPECT_EQ(as.planes[0].legs[0].alt, c.expected) << c.x << "," << c.y;
    }
}

}  // namespace

/*
 * Checks the small helpers for clock text, division, random numbers, point mapping and data paths.
 * The random tests seed the generator first, which makes their long runs repeatable, and the
 * others compare fixed inputs with results worked out by hand.
 */
#include <gtest/gtest.h>

#include "support/random.h"
#include "support/util.h"

TEST(FormatMinSec, PadsMinutesAndSeconds) {
    struct Case { int seconds; const char* text; };
    // Minutes aren't carried into hours: 3600 seconds read 60:00.
    for (Case c : {Case{0, "00:00"}, {125, "02:05"}, {3599, "59:59"}, {3600, "60:00"}})
        EXPECT_EQ(formatMinSec(c.seconds), c.text) << c.seconds;
}

TEST(DivOrZero, ZeroDivisorGivesZeroAndTruncatesTowardZero) {
    EXPECT_EQ(divOrZero(7, 0), 0);
    EXPECT_EQ(modOrZero(7, 0), 0);
    // Quotient and remainder belong together: -3 * 2 + -1 is -7 again.
    EXPECT_EQ(divOrZero(-7, 2), -3);
    EXPECT_EQ(modOrZero(-7, 2), -1);
    EXPECT_EQ(modOrZero(7, -2), 1);
}

TEST(RandomRange, StaysInsideTheRangeAndReachesBothEnds) {
    seedRandom(12345);
    // Both start outside the range, so the first draw replaces them.
    int lo = 1 << 30, hi = -1;
    for (int i = 0; i < 200000; ++i) {
        int v = randomRange(15, 1200);
        ASSERT_GE(v, 15);
        ASSERT_LE(v, 1200);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 15);
    EXPECT_EQ(hi, 1200);
    bool seen[100] = {};
    for (int i = 0; i < 20000; ++i) {
        // With 0 as the second argument the first is an exclusive limit, giving 0 to 99, while
        // (15, 1200) above includes both ends.
        int v = randomRange(100, 0);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100);
        seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(RandomRange, SameSeedSameSequence) {
    seedRandom(7);
    int a[5];
    for (int& v : a) v = nextRandom();
    seedRandom(7);
    for (int v : a) EXPECT_EQ(nextRandom(), v);
    for (int i = 0; i < 1000; ++i) {
        int r = nextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(MapPoint, MapsLinearlyAndCentresOnAZeroWideSource) {
    // The arguments are the target's edges, the source's edges and the point. Source x 49 is the
    // right edge, so it lands on 100.
    MappedPoint p = mapPoint(0, 0, 100, 50, 0, 0, 49, 49, 49, 0);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 0);
    p = mapPoint(10, 20, 30, 40, 0, 0, 10, 10, 5, 5);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 30);
    // The source has no width or height, so the middle of the target is taken: (10 + 31) / 2 is 20
    // and (20 + 41) / 2 is 30 in whole numbers.
    p = mapPoint(10, 20, 31, 41, 5, 5, 5, 5, 3, 3);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 30);
}

TEST(DataPath, JoinsProgramFolderAndTurnsBackslashes) {
    programFolder = "/opt/quorvan/";
    EXPECT_EQ(dataPath("snd\\select.snd"), "/opt/quorvan/snd/select.snd");
    EXPECT_EQ(dataPath("grf/bkgnd8.grf"), "/opt/quorvan/grf/bkgnd8.grf");
}

#include <gtest/gtest.h>

#include <cstdint>

#include "recorder.h"
#include "sim/gametime.h"
#include "support/globals.h"

namespace {

class GameTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.clearCalls();
        gameTime = 0;
        running = 1;
    }
    void TearDown() override { running = 0; }
    // Calls advanceGameTime at the given clock values and counts the ticks.
    int ticksAt(uint32_t from, uint32_t step, int calls) {
        int ticks = 0;
        for (int i = 0; i < calls; ++i) {
            recorder.clock = from + uint32_t(i) * step;
            ticks += advanceGameTime();
        }
        return ticks;
    }
};

TEST_F(GameTimeTest, FirstCallTicksAndLatenessIsNotMadeUp) {
    lastTickTime = -401;
    recorder.clock = 0;
    EXPECT_TRUE(advanceGameTime());
    EXPECT_EQ(gameTime, 1);
    EXPECT_EQ(ticksAt(300, 300, 10), 5);    // 300 ms apart: every second call
    lastTickTime = 0;
    gameTime = 0;
    EXPECT_EQ(ticksAt(500, 500, 10), 10);  // 500 ms apart: every call
    EXPECT_EQ(gameTime, 10);
    lastTickTime = 0;
    recorder.clock = 400;
    EXPECT_FALSE(advanceGameTime());  // exactly 400 ms is not yet more than 400
}

TEST_F(GameTimeTest, APauseAdvancesOneSecondOnly) {
    lastTickTime = 1000;
    gameTime = 100;
    recorder.clock = 11000;
    EXPECT_TRUE(advanceGameTime());
    EXPECT_FALSE(advanceGameTime());
    EXPECT_EQ(gameTime, 101);
    EXPECT_EQ(lastTickTime, 11000);
}

TEST_F(GameTimeTest, KeepsTickingAcrossTheClocksWrap) {
    lastTickTime = int32_t(0xFFFFFF00u);
    recorder.clock = 0x00000100u;  // 512 ms later, after the 32-bit wrap
    EXPECT_TRUE(advanceGameTime());
    lastTickTime = 0x7FFFFF00;
    recorder.clock = 0x80000100u;  // across the sign change
    EXPECT_TRUE(advanceGameTime());
    recorder.clock = 0x80000110u;
    EXPECT_FALSE(advanceGameTime());
}

TEST_F(GameTimeTest, SkipAheadGoesToTheNextStepStrictlyLater) {
    const int cases[][2] = {{59, 60}, {60, 75}, {0, 15}, {14, 15}};
    for (const auto& c : cases) {
        gameTime = c[0];
        skipAhead();
        EXPECT_EQ(gameTime, c[1]) << c[0];
    }
    EXPECT_EQ(recorder.clockSkips, 4);
    running = 0;
    gameTime = 59;
    skipAhead();
    EXPECT_EQ(gameTime, 59);
    EXPECT_EQ(recorder.clockSkips, 4);
}

TEST_F(GameTimeTest, ResetSetsTimeBackToZero) {
    gameTime = 1234;
    lastTickTime = 5000;
    resetClock();
    EXPECT_EQ(gameTime, 0);
    EXPECT_EQ(lastTickTime, 5000);
    EXPECT_EQ(recorder.clockResets, 1);
}

// The wait the loop is told matches the clock: driven at the times it predicts for the next
// second, game time reaches the asked time exactly when first predicted, never before.
TEST_F(GameTimeTest, TimeUntilAGameTimeMatchesTheTicks) {
    struct Case {
        int from;
        uint32_t sinceTick;  // ms since the last tick
        int target;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, 15, 15 * 401},           // just ticked: fifteen whole seconds
        {7, 100, 15, 301 + 7 * 401},    // part of a second gone
        {14, 400, 15, 1},               // the tick is a millisecond away
        {20, 5000, 30, 10 * 401},       // late (a pause, no clock task): counted a whole second
        {30, 0, 30, 0},                 // already there
        {31, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        gameTime = c.from;
        lastTickTime = 100000;
        recorder.clock = 100000 + c.sinceTick;
        const uint32_t predicted = msUntilGameTime(c.target);
        EXPECT_EQ(predicted, c.expected);
        if (c.sinceTick > 400 || c.from >= c.target) continue;
        const uint32_t start = recorder.clock;
        while (gameTime < c.target) {
            EXPECT_LT(recorder.clock - start, predicted) << "not there yet when predicted";
            recorder.clock += msUntilGameTime(gameTime + 1);
            advanceGameTime();
        }
        EXPECT_EQ(recorder.clock - start, predicted);
    }
}

}  // namespace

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

}  // namespace

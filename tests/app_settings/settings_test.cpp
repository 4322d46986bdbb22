// The settings a shift is played with, filled from the options: numbers from a hand-edited
// options file are limited to what the dialogs allow, and the options keep their values.
#include <gtest/gtest.h>

#include <climits>

#include "app/shift_settings.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/random.h"

namespace {

class ShiftSettingsTest : public ::testing::Test {
protected:
    // The sink answers every message with IDOK, so a message raised during a test waits for
    // nobody. The flags and the width are set afresh here, which is why TearDown does not restore
    // them.
    void SetUp() override {
        setMessageSink([](const std::string&, unsigned) { return IDOK; });
        screenWidth = 800;
        AutoSelect = 0;
        StormTrak = 1;
        DirectEntry = 1;
    }
    // The custom numbers are globals that the tests overwrite; they go back to the values an
    // absent options file gives.
    void TearDown() override {
        CustomPlanes = 25;
        CustomSched = 2100;
        CustomBonus = 475;
        setMessageSink(nullptr);
    }
};

TEST_F(ShiftSettingsTest, CustomNumbersAreLimitedToTheDialogsRangesAndTheOptionsKept) {
    struct Case {
        int planes, sched, bonus;     // as read from the file
        int wantPlanes, wantSched, wantBonus;
    };
    // The bonus ceiling is taken from the code under test here; the next test checks it against
    // the formula.
    const int most = maxCustomBonus();
    // Rows cover values inside the range, just outside it, far outside it and exactly on its upper
    // ends: planes 1 to 99, schedule 60 to 7200, bonus 0 to most. A schedule of 59 becomes 60, for
    // instance, and -7 planes become 1.
    const Case cases[] = {
        {40, 1800, 600, 40, 1800, 600},
        {2000000000, 1800, 600, 99, 1800, 600},
        {100000, 1800, 600, 99, 1800, 600},
        {0, 1800, 600, 1, 1800, 600},
        {-7, 1800, 600, 1, 1800, 600},
        {40, INT_MAX, 600, 40, 7200, 600},
        {40, 59, 600, 40, 60, 600},
        {40, INT_MIN, 600, 40, 60, 600},
        {40, 1800, 2000000000, 40, 1800, most},
        {40, 1800, -300, 40, 1800, 0},
        {99, 7200, most, 99, 7200, most},
    };
    for (const Case& c : cases) {
        CustomPlanes = c.planes;
        CustomSched = c.sched;
        CustomBonus = c.bonus;
        const SimSettings s = shiftSettings();
        EXPECT_EQ(s.customPlanes, c.wantPlanes) << c.planes;
        EXPECT_EQ(s.customSched, c.wantSched) << c.sched;
        EXPECT_EQ(s.customBonus, c.wantBonus) << c.bonus;
        // Limiting works on the returned copy. If it changed the globals, saving the options would
        // overwrite the number the player typed into the file.
        EXPECT_EQ(CustomPlanes, c.planes);
        EXPECT_EQ(CustomSched, c.sched);
        EXPECT_EQ(CustomBonus, c.bonus);
    }
}

TEST_F(ShiftSettingsTest, TheBonusLimitIsTheMostTheFormulaGivesInTheDialogsRanges) {
    int most = 0;
    // Tries every plane count with schedules in steps of 15. Going from 60 to 7200 is 476 whole
    // steps, so the upper end is tried too.
    for (int planes = MIN_CUSTOM_PLANES; planes <= MAX_CUSTOM_PLANES; ++planes)
        for (int seconds = MIN_CUSTOM_SCHED; seconds <= MAX_CUSTOM_SCHED; seconds += 15)
            most = std::max(most, bonusFor(planes, seconds));
    EXPECT_EQ(maxCustomBonus(), most);
    EXPECT_EQ(most, 2800);
}

TEST_F(ShiftSettingsTest, FlagsAndScreenWidthComeFromTheOptions) {
    // Each value differs from the one SetUp gives, so a setting that ignored its option would
    // fail.
    screenWidth = 1024;
    AutoSelect = 1;
    StormTrak = 0;
    DirectEntry = 0;
    const SimSettings s = shiftSettings();
    EXPECT_EQ(s.screenWidth, 1024);
    EXPECT_EQ(s.autoSelect, 1);
    EXPECT_EQ(s.stormTrak, 0);
    EXPECT_EQ(s.directEntry, 0);
}

// The numbers that aborted or hung the game, played as a Custom shift on a shipped airport.
TEST_F(ShiftSettingsTest, HugeCustomNumbersMakeAShiftOfTheLargestAllowedSize) {
    const int cases[][2] = {{2000000000, 2100}, {100000, 2100}, {25, 2000000000}};
    for (const auto& c : cases) {
        CustomPlanes = c[0];
        CustomSched = c[1];
        CustomBonus = bonusFor(CustomPlanes, CustomSched);
        Airspace as;
        // The limited settings must be in place before newShift, which builds the shift from them.
        as.settings = shiftSettings();
        // A fixed seed makes the shift the same on each run.
        seedRandom(3);
        ASSERT_TRUE(loadAirport(as, QV_SOURCE_DIR "/data/apt/atlanta8.apt"));
        newShift(as, SKILL_CUSTOM);
        EXPECT_LE(as.planeCount, MAX_CUSTOM_PLANES) << c[0];
        EXPECT_EQ(as.planes.size(), size_t(as.planeCount));
        EXPECT_LE(as.shiftLength, MAX_CUSTOM_SCHED) << c[1];
        // With the upper schedule of 7200 this allows at most 7200 / 240 = 30 storms.
        EXPECT_LE(as.stormCount, MAX_CUSTOM_SCHED / 240) << c[1];
    }
}

TEST(SingleSoundTest, OnlyAnExistingVoiceFolderIsUsed) {
    const int cases[][3] = {
        // option, voice folders, folder used (-1: every plane its own)
        {3, 21, 3}, {0, 21, 0}, {20, 21, 20}, {21, 21, -1}, {30, 21, -1},
        {30, 4, -1}, {-1, 21, -1}, {-8, 21, -1}, {0, 0, -1}, {INT_MAX, 21, -1},
    };
    // Folders count from 0, so with 21 of them 20 is the last usable option and 21 gives -1. With
    // no folders even 0 gives -1.
    for (const auto& c : cases) EXPECT_EQ(singleSoundFolder(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

}  // namespace

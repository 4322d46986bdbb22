// Composing an order: the guards, the limits and the target cycle.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "control/orders.h"

namespace {

// Puts one airborne plane with a single leg into the panel, so each test starts from a
// PendingOrder filled from that leg: altitude 4, heading 90 and target -1, which is heading mode.
// The tests then drive the set, step and toggle calls and read PendingOrder back. The order, the
// selection and the airspace are globals, so TearDown has to undo what SetUp did.
struct ComposeTest : ::testing::Test {
    void SetUp() override {
        airspace.objectCount = 3;  // targets 0, 1, 2 and the hold at 3
        plane = Plane{};
        plane.inPlay = 1;
        plane.legCount = 1;
        plane.legs[0] = RouteLeg{10, 10, 4, 90, 0, -1, 0};
        selectIntoPanel(&plane);
    }
    // The panel points at the fixture's own `plane`, so the selection must go before that member
    // is destroyed.
    void TearDown() override {
        clearPanelPlane();
        airspace.objectCount = 0;
    }
    Plane plane;
};

TEST_F(ComposeTest, SelectingCopiesTheCurrentLegAndClearingForgetsThePlane) {
    plane.legs[1] = RouteLeg{11, 10, 5, 135, 1, 2, 0};
    // `leg` picks which leg is copied. Leg 1 differs from leg 0 in altitude, heading and target,
    // so reading the wrong one would show.
    plane.leg = 1;
    selectIntoPanel(&plane);
    EXPECT_EQ(selectedPlane, &plane);
    EXPECT_EQ(PendingOrder.alt, 5);
    EXPECT_EQ(PendingOrder.heading, 135);
    EXPECT_EQ(PendingOrder.target, 2);
    clearPanelPlane();
    EXPECT_EQ(selectedPlane, nullptr);
}

TEST_F(ComposeTest, AltitudeStepsStopAtOneAndTen) {
    setPendingAltitude(10);
    stepPendingAltitude(true);
    EXPECT_EQ(PendingOrder.alt, 10);
    setPendingAltitude(1);
    stepPendingAltitude(false);
    EXPECT_EQ(PendingOrder.alt, 1);
    // A last step from 1 to 2 proves that the steps do move, and that the two limits above were
    // not just refusals.
    stepPendingAltitude(true);
    EXPECT_EQ(PendingOrder.alt, 2);
}

TEST_F(ComposeTest, PlanesThatAreNotAirborneOrHeavyRefuseSilently) {
    struct Case {
        int state, heavy, inPlay;
        bool headingTaken, speedTaken, stepTaken;
    } cases[] = {
        {AIRBORNE, 0, 1, true, true, true},
        {AIRBORNE, 1, 1, true, false, true},
        {WAITING, 0, 1, false, false, false},  // the step turns target mode on, which refuses
        {ROLLING, 0, 1, false, false, false},
        {AIRBORNE, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " heavy " << c.heavy << " inPlay " << c.inPlay);
        plane.state = c.state;
        plane.heavy = c.heavy;
        plane.inPlay = c.inPlay;
        // Selecting again reloads the order from leg 0, so no value taken in one case is left for
        // the next.
        selectIntoPanel(&plane);
        setPendingHeading(270);
        setPendingSpeed(1);
        // The step comes last, because setting a heading after it would put the target back to -1.
        stepPendingTarget(true);
        EXPECT_EQ(PendingOrder.heading == 270, c.headingTaken);
        EXPECT_EQ(PendingOrder.speed == 1, c.speedTaken);
        EXPECT_EQ(PendingOrder.target == 0, c.stepTaken);
    }
}

TEST_F(ComposeTest, TargetsCycleThroughTheObjectsAndTheHold) {
    stepPendingTarget(true);  // heading mode: first switches to target mode
    EXPECT_EQ(PendingOrder.target, 0);
    std::vector<std::pair<int, int>> forwards;
    for (int i = 0; i < 4; ++i) {
        stepPendingTarget(true);
        forwards.push_back({PendingOrder.target, PendingOrder.hold});
    }
    EXPECT_EQ(forwards, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 1}, {0, 0}}));
    std::vector<std::pair<int, int>> backwards;
    for (int i = 0; i < 4; ++i) {
        stepPendingTarget(false);
        backwards.push_back({PendingOrder.target, PendingOrder.hold});
    }
    EXPECT_EQ(backwards, (std::vector<std::pair<int, int>>{{3, 1}, {2, 0}, {1, 0}, {0, 0}}));
    toggleTargetMode();
    EXPECT_EQ(PendingOrder.target, -1);
    setPendingTarget(HOLD_INDEX());
    EXPECT_EQ(PendingOrder.hold, 1);
    setPendingHeading(45);  // a heading puts the order back in heading mode
    EXPECT_EQ(PendingOrder.target, -1);
}

// The result is the index of the plane let go, or -1 when none is selected: with planes 1 and 2
// selected, three calls give 1, 2 and -1.
TEST(DeselectAll, ClearsTheFirstSelectedPlaneOnly) {
    airspace.planes.assign(3, Plane{});
    airspace.planeCount = 3;
    airspace.planes[1].selected = 1;
    airspace.planes[2].selected = 1;
    EXPECT_EQ(deselectAll(), 1);
    EXPECT_EQ(airspace.planes[1].selected, 0);
    EXPECT_EQ(airspace.planes[2].selected, 1);
    EXPECT_EQ(deselectAll(), 2);
    EXPECT_EQ(deselectAll(), -1);
    airspace.planes.clear();
    airspace.planeCount = 0;
}

}  // namespace

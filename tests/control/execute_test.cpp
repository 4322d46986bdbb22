// EXEC for the selected plane: when it does nothing at all, what it leaves behind, and a
// selection that outlived its plane.
#include <gtest/gtest.h>

#include "app/game.h"
#include "control/execute.h"
#include "control/orders.h"

namespace {

struct ExecuteTest : ::testing::Test {
    void SetUp() override {
        airspace.objectCount = 3;
        airspace.planes.assign(2, Plane{});
        airspace.planeCount = 2;
        for (Plane& p : airspace.planes) {
            p.inPlay = 1;
            p.startTime = 60;
            p.legCount = 1;
            p.legs[0] = RouteLeg{20, 20, 4, 90, 0, -1, 0};
        }
        airspace.freeOrders = 5;
        airspace.score = 50;
        running = 1;
        selectIntoPanel(&airspace.planes[0]);
        panelEditTime = 120;
    }
    void TearDown() override {
        clearPanelPlane();
        running = 0;
        airspace.planes.clear();
        airspace.planeCount = 0;
        airspace.objectCount = 0;
        airspace.freeOrders = 0;
        airspace.score = 0;
    }
    Plane& plane() { return airspace.planes[0]; }
    // Nothing was charged, written or reset.
    void expectUntouched() {
        EXPECT_EQ(airspace.freeOrders, 5);
        EXPECT_EQ(airspace.score, 50);
        EXPECT_EQ(plane().legCount, 1);
        EXPECT_EQ(panelEditTime, 120);
    }
};

TEST_F(ExecuteTest, CarriesOutTheComposedOrderForTheSelectedPlane) {
    setPendingHeading(270);
    executeOrders();
    EXPECT_EQ(plane().legCount, 5);  // left round through 45, 0 and 315
    EXPECT_EQ(plane().legs[4].heading, 270);
    EXPECT_EQ(airspace.freeOrders, 4);
    EXPECT_EQ(panelEditTime, 0);
    EXPECT_EQ(selectedPlane, &plane());
    EXPECT_EQ(airspace.planes[1].legCount, 1);
}

TEST_F(ExecuteTest, AWaitingDepartureIsClearedWhateverThePanelHolds) {
    plane().state = WAITING;
    PendingOrder.heading = 180;
    PendingOrder.alt = 9;
    executeOrders();
    EXPECT_EQ(plane().state, CLEARED);
    EXPECT_EQ(plane().legCount, 1);
    EXPECT_EQ(plane().legs[0].heading, 90);
    EXPECT_EQ(airspace.freeOrders, 4);
}

TEST_F(ExecuteTest, DoesNothingWithoutAShiftAPlaneOrAPlaneInPlay) {
    setPendingHeading(270);
    running = 0;
    executeOrders();
    expectUntouched();

    running = 1;
    plane().inPlay = 0;  // landed or gone since it was selected
    executeOrders();
    expectUntouched();

    plane().inPlay = 1;
    plane().startTime = 0;  // not yet come in
    executeOrders();
    expectUntouched();

    clearPanelPlane();
    executeOrders();
    expectUntouched();
}

TEST_F(ExecuteTest, ASelectionLeftFromAnEarlierShiftIsClearedNotWritten) {
    Plane old = plane();  // a plane of some other plane array
    selectIntoPanel(&old);
    setPendingHeading(270);
    executeOrders();
    EXPECT_EQ(selectedPlane, nullptr);
    EXPECT_EQ(old.legCount, 1);
    expectUntouched();
}

}  // namespace

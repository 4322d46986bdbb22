#pragma once
// The computer controller: it watches a shift and gives the orders a player could give,
// through the same order interface EXEC uses (sim/orders.h), never writing a route itself.
// It plays ahead on quiet copies of the airspace to keep planes apart, and plans each
// plane's way to its exit or runway by trying orders on a copy of that plane alone.
// Its choices depend only on the airspace it is shown, so a shift it plays is the same
// every time for the same seed.
#include <vector>

class Airspace;

// One order as the player would compose it in the control panel: for plane `plane` (an
// index into airspace.planes) the altitude, heading, speed and target (-1 a heading, an
// object index for a direct course, objectCount for the hold). A waiting departure's
// order is its take-off clearance, whatever the values say.
struct ControllerOrder {
    int plane = -1;
    int alt = 0, heading = 0, speed = 0, target = -1;
    bool takeoff = false;  // a clearance for a waiting departure
};

// The orders the controller gives before the step at game time t, most urgent first (at
// most one a plane). Asked by playControllerStep, by the hint key and by the demo.
std::vector<ControllerOrder> chooseOrders(const Airspace& airspace, int t);

// Gives `order` to its plane through composedOrder and applyOrder, exactly as EXEC would.
// Returns false when the plane can no longer take orders.
bool giveOrder(Airspace& airspace, const ControllerOrder& order);

// Chooses and gives this step's orders; returns how many were given. Called once per
// game second before the simulation task by the trace tool, the demo and the tests.
int playControllerStep(Airspace& airspace, int t);

#pragma once
// The controller's planning of one plane's way home: orders tried on a copy of the plane
// alone, flown on by the game's own movement rules, until one reaches its exit at
// 10,000 ft or its runway lined up at 1,000 ft. Used by the controller for every airborne
// plane at every step.
#include "autopilot/controller.h"

class Airspace;
struct Plane;

// Where a plane scores: its destination's cell, and for a runway the heading to land on.
struct Goal {
    int x = 0, y = 0;
    bool runway = false;
    int heading = 0;
};

// The goal of `plane` in `airspace`.
Goal goalOf(const Airspace& airspace, const Plane& plane);

// Cells the plane flies along its present route, alone, until it scores at its goal (0
// when it is there now and would score); -1 when it faults at the goal, is lost or leaves
// the grid first, or gets nowhere within `limit` cells.
int cellsToGoal(const Plane& plane, const Goal& goal, int limit);

// What the planner would do with a plane now.
struct RoutePlan {
    bool found = false;      // some plan reaches the goal
    bool orderNow = false;   // the plan starts with an order this step
    ControllerOrder order;   // that order, when orderNow
    int cost = 0;            // cells to the goal plus a price for each order
};

// Plans plane `index` of `scratch` (a quiet copy: the orders tried on copies of the plane
// charge it). Called by the controller for each airborne plane before each step.
RoutePlan planRoute(Airspace& scratch, int index);

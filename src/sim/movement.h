#pragma once
// How planes move on the grid: one cell per moving step along one of eight headings,
// the speed gate that decides which steps a plane moves in, the take-off sequence, and
// the planner of direct routes to a map object.

class Airspace;
struct Plane;
struct RouteLeg;

// Cell step of a heading (0 north, clockwise in 45s); any other heading does not move.
int headingDx(int heading);
int headingDy(int heading);

// Both at once, for code that flies a route cell by cell.
struct CellStep {
    int dx, dy;
};
inline CellStep compassStep(int heading) {
    static constexpr CellStep steps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    if (heading < 0 || heading >= 360 || heading % 45 != 0) return {0, 0};
    return steps[heading / 45];
}

// Places the leg one cell from (x, y) along the leg's own heading.
void stepCell(RouteLeg& leg, int x, int y);

// True when the plane moves in the step at game time t (a multiple of 15): fast every
// step, normal every 30 s and slow every 60 s, phased by the plane's start time.
bool movesThisStep(const Plane& plane, int t);

// One moving step of an airborne plane: on to its next leg, or straight on past its last.
void advancePlane(Plane& plane);

// One moving step of a departure: cleared becomes rolling; rolling moves one cell down
// the runway and climbs out on a direct route to its destination; waiting does nothing.
void takeoffStep(const Airspace& airspace, Plane& plane);

// The heading after one 45-degree turn from `heading` towards the direction of (dx, dy).
int turnTowards(int heading, int dx, int dy);

// Replaces the plane's route by a direct route to object `target` ending at altitude
// `alt`, at most MAX_ROUTE_LEGS legs. Returns 0 and changes nothing when the plane is
// already within one cell of the target; else -1.
int planDirectRoute(const Airspace& airspace, Plane& plane, int target, int alt);

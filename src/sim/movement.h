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

// How turns are worked out; turnTowards below is what to call.
namespace turning {

constexpr int sign(int v) { return (v > 0) - (v < 0); }

// Compass heading of a direction given by the signs of dx and dy (y grows southwards).
constexpr int DIRECTIONS[3][3] = {
    // dx = -1, 0, +1
    {315, 0, 45},    // dy = -1
    {270, -1, 90},   // dy = 0 (the cell itself has no direction)
    {225, 180, 135}, // dy = +1
};
constexpr int directionOf(int dx, int dy) { return DIRECTIONS[sign(dy) + 1][sign(dx) + 1]; }

// The turn worked out in degrees: for any heading, also one off the compass.
constexpr int turnByDegrees(int heading, int dx, int dy) {
    const int wanted = directionOf(dx, dy);
    if (wanted < 0 || wanted == heading) return heading;
    const int clockwise = ((wanted - heading) % 360 + 360) % 360;
    // From due west a target due east is taken round the south side.
    const bool left = clockwise >= 225 || (heading == 270 && clockwise == 180);
    return left ? (heading + 315) % 360 : (heading + 45) % 360;
}

// The turn of each compass heading towards each of the nine directions, worked out once:
// route planning asks it for every leg.
struct TurnTable {
    int after[8][3][3];  // [heading / 45][sign dy + 1][sign dx + 1]
    constexpr TurnTable() : after{} {
        for (int h = 0; h < 8; ++h)
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) after[h][sy][sx] = turnByDegrees(h * 45, sx - 1, sy - 1);
    }
};
inline constexpr TurnTable TURNS;

}  // namespace turning

// The heading after one 45-degree turn from `heading` towards the direction of (dx, dy).
// Inline: route planning asks it for every leg it lays.
inline int turnTowards(int heading, int dx, int dy) {
    using namespace turning;
    if (heading >= 0 && heading < 360 && heading % 45 == 0) return TURNS.after[heading / 45][sign(dy) + 1][sign(dx) + 1];
    return turnByDegrees(heading, dx, dy);
}

// Replaces the plane's route by a direct route to object `target` ending at altitude
// `alt`, at most MAX_ROUTE_LEGS legs. Returns 0 and changes nothing when the plane is
// already within one cell of the target; else -1.
int planDirectRoute(const Airspace& airspace, Plane& plane, int target, int alt);

#include "sim/movement.h"

#include <cstdlib>
#include <cstring>

#include "sim/airport.h"
#include "sim/airspace.h"

namespace {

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
constexpr TurnTable TURNS;

// True when the plane flies, from its present leg on, a direct route to `target` that
// ends there at `alt`, as planned by planDirectRoute or a direct-course order: every leg
// after the present one is then the one planning again would give. A route cut short at
// MAX_ROUTE_LEGS, one on its last leg and one starting from a holding leg are planned anew.
bool onDirectRoute(const Plane& plane, int target, int alt, int tx, int ty) {
    if (plane.leg >= plane.legCount - 1 || plane.legCount >= MAX_ROUTE_LEGS) return false;
    const RouteLeg& now = plane.legs[plane.leg];
    const RouteLeg& end = plane.legs[plane.legCount - 1];
    return now.target == target && now.hold == 0 && end.target == -1 && end.x == tx && end.y == ty &&
           end.alt == alt;
}

}  // namespace

int headingDx(int heading) { return compassStep(heading).dx; }

int headingDy(int heading) { return compassStep(heading).dy; }

void stepCell(RouteLeg& leg, int x, int y) {
    const CellStep s = compassStep(leg.heading);
    leg.x = x + s.dx;
    leg.y = y + s.dy;
}

bool movesThisStep(const Plane& plane, int t) {
    switch (plane.legs[plane.leg].speed) {
        case -1: return plane.startTime % 60 == t % 60;
        case 0: return plane.startTime % 30 == t % 30;
        default: return true;
    }
}

void advancePlane(Plane& plane) {
    if (plane.leg < plane.legCount - 1) {
        ++plane.leg;
        const RouteLeg& previous = plane.legs[plane.leg - 1];
        stepCell(plane.legs[plane.leg], previous.x, previous.y);
    } else {
        RouteLeg& current = plane.legs[plane.leg];
        stepCell(current, current.x, current.y);
    }
}

void takeoffStep(const Airspace& airspace, Plane& plane) {
    switch (plane.state) {
        case CLEARED:
            plane.state = ROLLING;
            break;
        case ROLLING: {
            plane.state = AIRBORNE;
            RouteLeg& current = plane.legs[plane.leg];
            stepCell(current, current.x, current.y);
            planDirectRoute(airspace, plane, plane.dest, plane.destKind == TO_RUNWAY ? 1 : 10);
            break;
        }
        default:
            break;
    }
}

int turnTowards(int heading, int dx, int dy) {
    if (heading >= 0 && heading < 360 && heading % 45 == 0) return TURNS.after[heading / 45][sign(dy) + 1][sign(dx) + 1];
    return turnByDegrees(heading, dx, dy);
}

int planDirectRoute(const Airspace& airspace, Plane& plane, int target, int alt) {
    const RouteLeg start = plane.legs[plane.leg];
    // An index outside the table steers to the top-left cell, as a zeroed object would.
    const bool known = target >= 0 && target < airspace.objectCount && airspace.objects != nullptr;
    const int tx = known ? airspace.objects[target].gridX : 0;
    const int ty = known ? airspace.objects[target].gridY : 0;
    if (std::abs(start.x - tx) <= 1 && std::abs(start.y - ty) <= 1) return 0;

    RouteLeg* legs = plane.legs;
    if (known && onDirectRoute(plane, target, alt, tx, ty)) {
        // What is left of the route is what planning again would give, leg for leg.
        const int left = plane.legCount - plane.leg;
        if (plane.leg > 0) std::memmove(legs, legs + plane.leg, size_t(left) * sizeof(RouteLeg));
        plane.legCount = left;
        plane.leg = 0;
        return -1;
    }
    // The leg being laid is kept apart from the route and stored once it is done.
    RouteLeg last = start;
    int n = 0;  // where `last` goes
    while (!(last.alt == alt && last.x == tx && last.y == ty) && n + 1 < MAX_ROUTE_LEGS) {
        last.target = target;
        legs[n++] = last;
        last.heading = turnTowards(last.heading, tx - last.x, ty - last.y);
        stepCell(last, last.x, last.y);
        if (last.alt < alt) ++last.alt;
        else if (last.alt > alt) --last.alt;
    }
    last.target = -1;
    legs[n] = last;
    plane.legCount = n + 1;
    plane.leg = 0;
    return -1;
}

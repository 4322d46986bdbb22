#include "sim/movement.h"

#include <cstdlib>
#include <cstring>

#include "sim/airport.h"
#include "sim/airspace.h"

namespace {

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
        // A plane started at 45 moves at 105 and 165 when slow, at 75 and 105 when normal.
        case -1: return plane.startTime % 60 == t % 60;
        case 0: return plane.startTime % 30 == t % 30;
        default: return true;
    }
}

void advancePlane(Plane& plane) {
    if (plane.leg < plane.legCount - 1) {
        // The cell is worked out on arrival, since a route may hold only headings and altitudes
        // for later legs.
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
    // The leg being laid is kept in hand and stored once it is done; every leg keeps the
    // speed and holding mark the plane had.
    int x = start.x, y = start.y, a = start.alt, heading = start.heading;
    int n = 0;  // where it goes
    while (!(a == alt && x == tx && y == ty) && n + 1 < MAX_ROUTE_LEGS) {
        legs[n++] = RouteLeg{x, y, a, heading, start.speed, target, start.hold};
        heading = turnTowards(heading, tx - x, ty - y);
        const CellStep step = compassStep(heading);
        x += step.dx;
        y += step.dy;
        if (a < alt) ++a;
        else if (a > alt) --a;
    }
    legs[n] = RouteLeg{x, y, a, heading, start.speed, -1, start.hold};
    plane.legCount = n + 1;
    plane.leg = 0;
    return -1;
}

/*
 * Moves planes over the grid by rewriting their route legs in place. A step places the next leg's
 * cell from the previous one and that leg's heading, or pushes the last leg onward once the route
 * is used up. A rolling departure moves one cell first and then plans from there, because the
 * planner starts at the current leg.
 */
#include "sim/movement.h"

#include <cstdlib>

#include "sim/airport.h"
#include "sim/airspace.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Compass heading of a direction given by the signs of dx and dy (y grows southwards).
int directionOf(int dx, int dy) {
    static constexpr int table[3][3] = {
        // dx = -1, 0, +1
        {315, 0, 45},    // dy = -1
        {270, -1, 90},   // dy = 0 (the cell itself has no direction)
        {225, 180, 135}, // dy = +1
    };
    // Adding 1 turns signs -1..1 into indexes 0..2: dx = -3, dy = 5 reads table[2][0], 225.
    return table[sign(dy) + 1][sign(dx) + 1];
}

}  // namespace

int headingDx(int heading) {
    switch (heading) {
        case 45: case 90: case 135: return 1;
        case 225: case 270: case 315: return -1;
        default: return 0;
    }
}

int headingDy(int heading) {
    switch (heading) {
        case 0: case 45: case 315: return -1;
        case 135: case 180: case 225: return 1;
        default: return 0;
    }
}

void stepCell(RouteLeg& leg, int x, int y) {
    leg.x = x + headingDx(leg.heading);
    leg.y = y + headingDy(leg.heading);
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

int turnTowards(int heading, int dx, int dy) {
    const int wanted = directionOf(dx, dy);
    if (wanted < 0 || wanted == heading) return heading;
    // Clockwise angle, 0..315: from 0 to a wanted 270 it is 270, so the turn is left, to 315.
    const int clockwise = ((wanted - heading) % 360 + 360) % 360;
    // From due west a target due east is taken round the south side.
    const bool left = clockwise >= 225 || (heading == 270 && clockwise == 180);
    return left ? (heading + 315) % 360 : (heading + 45) % 360;
}

int planDirectRoute(const Airspace& airspace, Plane& plane, int target, int alt) {
    // Copied because legs[0] is overwritten below.
    const RouteLeg start = plane.legs[plane.leg];
    MapObject object;
    getObject(airspace, target, object);
    const int tx = object.gridX, ty = object.gridY;
    if (std::abs(start.x - tx) <= 1 && std::abs(start.y - ty) <= 1) return 0;

    RouteLeg* legs = plane.legs;
    legs[0] = start;
    int k = 0;
    plane.legCount = 1;
    for (;;) {
        // Cell and altitude must match on the same leg; a plane over the target at another
        // altitude flies on and turns back.
        if (legs[k].alt == alt && legs[k].x == tx && legs[k].y == ty) break;
        if (++plane.legCount == LEG_SLOTS) {
            // Here k is 46, so the last valid leg still gets its target cleared below.
            plane.legCount = MAX_ROUTE_LEGS;
            break;
        }
        legs[k].target = target;
        legs[k + 1] = legs[k];
        ++k;
        const RouteLeg& from = legs[k - 1];
        legs[k].heading = turnTowards(from.heading, tx - from.x, ty - from.y);
        stepCell(legs[k], from.x, from.y);
        if (from.alt < alt) legs[k].alt = from.alt + 1;
        else if (from.alt > alt) legs[k].alt = from.alt - 1;
    }
    legs[k].target = -1;
    plane.leg = 0;
    return -1;
}

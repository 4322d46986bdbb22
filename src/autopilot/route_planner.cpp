#include "autopilot/route_planner.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/movement.h"
#include "sim/orders.h"

namespace {

// An order is worth this many cells of flying: a longer way with fewer orders wins ties.
constexpr int ORDER_PRICE_CELLS = 4;
// How far ahead a plan may look, in cells.
constexpr int LOOK_CELLS = 70;
// How long a plane may fly on before its last order.
constexpr int MAX_WAIT_CELLS = 40;

bool offGrid(int x, int y) { return x < 0 || y < 0 || x >= GRID_CELLS || y >= GRID_CELLS; }

// What becomes of a plane in cell (x, y) at `alt` on `heading`: 1 it scores there, -1 it
// faults there or is lost, 0 it flies on.
int verdictAt(int x, int y, int alt, int heading, const Goal& goal) {
    if (offGrid(x, y) || inCutCorner(x, y)) return -1;
    if (x != goal.x || y != goal.y) return 0;
    const bool good = goal.runway ? heading == goal.heading && alt <= 1 : alt >= 10;
    return good ? 1 : -1;
}

int verdictHere(const Plane& plane, const Goal& goal) {
    const RouteLeg& l = plane.legs[plane.leg];
    return verdictAt(l.x, l.y, l.alt, l.heading, goal);
}

// Fewer cells than any route from where the plane is could take to score: a cell a move
// across or along, and a thousand feet a cell up to the exit or down to the runway.
int fewestCells(const Plane& plane, const Goal& goal) {
    const RouteLeg& l = plane.legs[plane.leg];
    const int across = std::max(std::abs(l.x - goal.x), std::abs(l.y - goal.y));
    const int climb = goal.runway ? l.alt - 1 : 10 - l.alt;
    return std::max(across, climb);
}

// An order as the controller composes it, before it is tried.
struct Trial {
    int alt, heading, target;
};

// Tries `trial` on `plane` (a copy) as EXEC would; false when the order is refused or
// changes nothing.
bool tryOrder(Airspace& scratch, Plane& plane, const Trial& trial) {
    const int speed = plane.legs[plane.leg].speed;
    const RouteLeg pending = composedOrder(scratch, plane, trial.alt, trial.heading, speed, trial.target);
    const OrderOutcome outcome = applyOrder(scratch, plane, pending);
    return outcome == ORDER_HEADING || outcome == ORDER_DIRECT || outcome == ORDER_HOLD;
}

ControllerOrder asOrder(int index, const Plane& plane, const Trial& trial) {
    ControllerOrder order;
    order.plane = index;
    order.alt = trial.alt;
    order.heading = trial.heading;
    order.speed = plane.legs[plane.leg].speed;
    order.target = trial.target;
    return order;
}

}  // namespace

Goal goalOf(const Airspace& airspace, const Plane& plane) {
    MapObject o;
    getObject(airspace, plane.dest, o);
    Goal goal;
    goal.x = o.gridX;
    goal.y = o.gridY;
    goal.runway = plane.destKind == TO_RUNWAY;
    goal.heading = o.heading;
    return goal;
}

int cellsToGoal(const Plane& plane, const Goal& goal, int limit) {
    const int now = verdictHere(plane, goal);
    if (now != 0) return now > 0 ? 0 : -1;
    // Flown as advancePlane flies it, on a copy of the present leg alone: each leg's cell
    // is one step from the last along its own heading, and past the end it flies straight on.
    int leg = plane.leg;
    const RouteLeg& first = plane.legs[leg];
    int x = first.x, y = first.y, alt = first.alt, heading = first.heading;
    for (int k = 1; k <= limit; ++k) {
        if (leg < plane.legCount - 1) {
            const RouteLeg& next = plane.legs[++leg];
            heading = next.heading;
            alt = next.alt;
        }
        const CellStep s = compassStep(heading);
        x += s.dx;
        y += s.dy;
        const int verdict = verdictAt(x, y, alt, heading, goal);
        if (verdict > 0) return k;
        if (verdict < 0) return -1;
    }
    return -1;
}

RoutePlan planRoute(Airspace& scratch, int index) {
    const Plane& plane = scratch.planes[size_t(index)];
    RoutePlan plan;
    const Goal goal = goalOf(scratch, plane);
    const RouteLeg& now = plane.legs[plane.leg];

    // Flying on as it is costs nothing.
    const int asItIs = cellsToGoal(plane, goal, LOOK_CELLS);
    if (asItIs >= 0) {
        plan.found = true;
        plan.cost = asItIs;
        return plan;
    }

    // The last order of every plan: straight in to the exit at 10,000 ft, or down to
    // 1,000 ft on the runway's heading (or directly to the runway, when that lines up).
    std::vector<Trial> finals;
    if (goal.runway) {
        finals.push_back({1, goal.heading, -1});
        finals.push_back({1, now.heading, plane.dest});
    } else {
        finals.push_back({10, now.heading, plane.dest});
    }
    // The first order of a two-order plan: a heading to fly, at the exit altitude or low
    // for an approach; or none, flying on as it is.
    std::vector<Trial> firsts;
    std::vector<int> alts = goal.runway ? std::vector<int>{now.alt, 2} : std::vector<int>{10};
    for (int alt : alts) {
        for (int h = 0; h < 360; h += 45) {
            if (h == now.heading && alt == now.alt) continue;
            firsts.push_back({alt, h, -1});
        }
        if (alt == now.alt) break;  // both the same for a plane already low
    }

    int best = 1 << 30;
    auto offer = [&](int cost, bool orderNow, const Trial& trial) {
        if (cost >= best) return;
        best = cost;
        plan.found = true;
        plan.cost = cost;
        plan.orderNow = orderNow;
        if (orderNow) plan.order = asOrder(index, plane, trial);
    };

    // One order now.
    for (const Trial& f : finals) {
        Plane p = plane;
        if (!tryOrder(scratch, p, f)) continue;
        const int c = cellsToGoal(p, goal, LOOK_CELLS);
        if (c >= 0) offer(c + ORDER_PRICE_CELLS, true, f);
    }
    // Fly on, or turn first, then the last order after `d` cells.
    for (int first = -1; first < int(firsts.size()); ++first) {
        Plane p = plane;
        const int orders = first < 0 ? 1 : 2;
        if (first >= 0 && !tryOrder(scratch, p, firsts[size_t(first)])) continue;
        for (int d = 1; d <= MAX_WAIT_CELLS; ++d) {
            if (d + orders * ORDER_PRICE_CELLS >= best) break;
            advancePlane(p);
            if (verdictHere(p, goal) != 0) break;  // scored (found above) or faulted on the way
            const int fewest = fewestCells(p, goal);
            for (const Trial& f : finals) {
                // A last order here cannot beat the best plan: not worth trying.
                if (d + fewest + orders * ORDER_PRICE_CELLS >= best) break;
                Plane q = p;
                if (!tryOrder(scratch, q, f)) continue;
                const int limit = best - d - orders * ORDER_PRICE_CELLS;
                const int c = cellsToGoal(q, goal, limit < LOOK_CELLS ? limit : LOOK_CELLS);
                if (c >= 0) {
                    if (first < 0) offer(d + c + orders * ORDER_PRICE_CELLS, false, f);
                    else offer(d + c + orders * ORDER_PRICE_CELLS, true, firsts[size_t(first)]);
                }
            }
        }
    }
    return plan;
}

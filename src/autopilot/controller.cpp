#include "autopilot/controller.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstdio>
#include <cstdio>

#include "autopilot/route_planner.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/orders.h"
#include "sim/traffic.h"

namespace {

// Steps played ahead to see who will meet whom: three minutes of game time.
constexpr int HORIZON_STEPS = 12;
// A score far from 0, so that a copy's penalties are never clipped.
constexpr int ROOMY_SCORE = 1000000;
// Rounds of looking for planes in trouble after the last escape.
constexpr int ESCAPE_ROUNDS = 3;
// How many planes in trouble may try their escapes in pairs.
constexpr size_t PAIR_PLANES = 4;

// What the next few steps would bring, worst first.
struct Forecast {
    int collisionStep = -1;  // the step of the first collision, -1 none
    int collisions = 0;
    int nearMisses = 0;
    int faults = 0;          // lost planes, missed approaches, low exits
    // Collisions and near misses alone: what an order must never make worse.
    long danger() const {
        long v = long(nearMisses) * 1000;
        if (collisionStep >= 0) v += long(collisions) * 1000000L - long(collisionStep) * 1000;
        return v;
    }
    long value() const { return danger() + long(faults) * 100; }
};

// The step time the next simulation step will run at.
int nextStepTime(const Airspace& as, int t) {
    if (t % 15 == 0 && t != as.lastStepTime) return t;
    return t / 15 * 15 + 15;
}

// Puts the moving parts of `from` into `to`, a copy of the same shift; the airport's
// file and objects stay as they are.
void restore(Airspace& to, const Airspace& from) {
    to.planes = from.planes;
    to.score = from.score;
    to.freeOrders = from.freeOrders;
    to.lastStepTime = from.lastStepTime;
    to.stripListCount = from.stripListCount;
    to.collidedA = to.collidedB = nullptr;
}

// Marks plane i and the airborne planes at its altitude within two cells of it.
void markNeighbours(const Airspace& as, size_t i, std::vector<char>& involved) {
    involved[i] = 1;
    const Plane& p = as.planes[i];
    const RouteLeg& l = p.legs[p.leg];
    for (size_t j = 0; j < as.planes.size(); ++j) {
        const Plane& q = as.planes[j];
        if (j == i || !q.inPlay || q.state != AIRBORNE) continue;
        const RouteLeg& m = q.legs[q.leg];
        if (m.alt == l.alt && std::abs(m.x - l.x) <= 2 && std::abs(m.y - l.y) <= 2) involved[j] = 1;
    }
}

// Plays `world` ahead on `trial` and says what happens; `involved` (when given) gets the
// planes in a near miss or collision.
Forecast playAhead(Airspace& trial, const Airspace& world, int t0, std::vector<char>* involved) {
    restore(trial, world);
    Forecast f;
    for (int s = 0; s < HORIZON_STEPS; ++s) {
        for (Plane& p : trial.planes) p.mark = 0;
        const int t = t0 + 15 * s;
        if (runShift(trial, t) == 0) {
            if (trial.collidedA == nullptr) break;  // every plane is home
            // Two planes meet: count it, take them out and look on, so that a later
            // collision of others is seen as well.
            if (f.collisionStep < 0) f.collisionStep = s;
            ++f.collisions;
            const size_t a = size_t(trial.collidedA - trial.planes.data());
            const size_t b = size_t(trial.collidedB - trial.planes.data());
            if (involved) {
                markNeighbours(trial, a, *involved);
                markNeighbours(trial, b, *involved);
            }
            trial.planes[a].inPlay = trial.planes[b].inPlay = 0;
            trial.collidedA = trial.collidedB = nullptr;
            continue;
        }
        for (size_t i = 0; i < trial.planes.size(); ++i) {
            const Plane& p = trial.planes[i];
            if (p.mark == -1) ++f.faults;
            if (p.mark != 2) continue;
            ++f.nearMisses;
            if (involved) markNeighbours(trial, i, *involved);
        }
        // A plane lost in a corner leaves play without a mark.
        for (size_t i = 0; i < trial.planes.size(); ++i) {
            const Plane& p = trial.planes[i];
            const RouteLeg& l = p.legs[p.leg];
            if (!p.inPlay && world.planes[i].inPlay && inCutCorner(l.x, l.y)) ++f.faults;
        }
    }
    return f;
}

// The ways out of trouble for an airborne plane: up or down on its heading, a turn, a
// holding circuit.
std::vector<ControllerOrder> escapes(const Airspace& as, int index) {
    const Plane& p = as.planes[size_t(index)];
    const RouteLeg& l = p.legs[p.leg];
    std::vector<ControllerOrder> out;
    auto add = [&](int alt, int heading, int target) {
        if (alt < 1 || alt > 10) return;
        ControllerOrder o;
        o.plane = index;
        o.alt = alt;
        o.heading = heading;
        o.speed = l.speed;
        o.target = target;
        out.push_back(o);
    };
    for (int d : {1, -1, 2, -2}) add(l.alt + d, l.heading, -1);
    for (int d : {45, -45, 90, -90}) add(l.alt, (l.heading + d + 360) % 360, -1);
    add(l.alt, l.heading, as.objectCount);
    add(l.alt + 1, l.heading, as.objectCount);
    add(l.alt - 1, l.heading, as.objectCount);
    // On a direct course: the same course slower or faster, to come in later or earlier.
    if (l.target >= 0 && l.hold == 0 && !p.heavy) {
        const int endAlt = p.legs[p.legCount - 1].alt;
        for (int speed : {-1, 1}) {
            if (speed == l.speed) continue;
            ControllerOrder o;
            o.plane = index;
            o.alt = endAlt;
            o.heading = l.heading;
            o.speed = speed;
            o.target = l.target;
            out.push_back(o);
        }
    }
    return out;
}

// When no one plane alone can get out of a collision (three meeting at one beacon), two
// of those involved try their escapes together; the best pair is given when it helps.
bool escapeTogether(Airspace& world, Airspace& option, Airspace& trial, int t0, const std::vector<char>& involved,
                    std::vector<char>& ordered, Forecast& current, std::vector<ControllerOrder>& chosen) {
    std::vector<size_t> free;
    for (size_t i = 0; i < world.planes.size() && free.size() < PAIR_PLANES; ++i) {
        const Plane& p = world.planes[i];
        if (involved[i] && !ordered[i] && takesOrders(p) && p.state == AIRBORNE) free.push_back(i);
    }
    long bestValue = current.value();
    ControllerOrder bestA, bestB;
    Forecast bestForecast;
    bool found = false;
    for (size_t x = 0; x < free.size(); ++x) {
        for (size_t y = x + 1; y < free.size(); ++y) {
            const std::vector<ControllerOrder> as = escapes(world, int(free[x]));
            const std::vector<ControllerOrder> bs = escapes(world, int(free[y]));
            for (const ControllerOrder& a : as) {
                for (const ControllerOrder& b : bs) {
                    restore(option, world);
                    if (!giveOrder(option, a) || !giveOrder(option, b)) continue;
                    const Forecast f = playAhead(trial, option, t0, nullptr);
                    if (f.value() >= bestValue) continue;
                    bestValue = f.value();
                    bestA = a;
                    bestB = b;
                    bestForecast = f;
                    found = true;
                }
            }
        }
    }
    if (!found) return false;
    for (const ControllerOrder& o : {bestA, bestB}) {
        giveOrder(world, o);
        chosen.push_back(o);
        ordered[size_t(o.plane)] = 1;
    }
    current = bestForecast;
    return true;
}

}  // namespace

bool giveOrder(Airspace& airspace, const ControllerOrder& order) {
    if (order.plane < 0 || order.plane >= int(airspace.planes.size())) return false;
    Plane& plane = airspace.planes[size_t(order.plane)];
    if (!takesOrders(plane)) return false;
    const RouteLeg pending = order.takeoff
                                 ? plane.legs[plane.leg]
                                 : composedOrder(airspace, plane, order.alt, order.heading, order.speed, order.target);
    applyOrder(airspace, plane, pending);
    return true;
}

std::vector<ControllerOrder> chooseOrders(const Airspace& real, int t) {
    std::vector<ControllerOrder> chosen;
    if (real.planes.empty()) return chosen;
    Airspace world(real);
    world.settings.quiet = 1;
    world.settings.autoSelect = 0;
    world.score = ROOMY_SCORE;
    Airspace trial(world);   // played ahead
    Airspace option(world);  // the world with one order tried
    const int t0 = nextStepTime(world, t);
    const size_t n = world.planes.size();

    std::vector<char> involved(n, 0);
    Forecast current = playAhead(trial, world, t0, &involved);

    // What each plane would like: a clearance, or the first order of its way home.
    std::vector<ControllerOrder> wish(n);
    std::vector<char> wishes(n, 0);
    const int freeOrders = world.freeOrders;  // trying orders on copies charges the world
    for (size_t i = 0; i < n; ++i) {
        const Plane& p = world.planes[i];
        if (!takesOrders(p)) continue;
        if (p.state == WAITING) {
            wish[i].plane = int(i);
            wish[i].takeoff = true;
            wishes[i] = 1;
        } else if (p.state == AIRBORNE) {
            const RoutePlan plan = planRoute(world, int(i));
            if (plan.orderNow) {
                wish[i] = plan.order;
                wishes[i] = 1;
            }
        }
    }

    world.freeOrders = freeOrders;

    // First the planes with a wish, in the order of the array: each wish is granted when it
    // is no more dangerous than doing nothing.
    std::vector<char> ordered(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!wishes[i]) continue;
        restore(option, world);
        if (!giveOrder(option, wish[i])) continue;
        const Forecast f = playAhead(trial, option, t0, nullptr);
        if (f.danger() > current.danger()) continue;
        giveOrder(world, wish[i]);
        chosen.push_back(wish[i]);
        ordered[i] = 1;
        current = f;
    }

    // Then the planes heading for a near miss or a collision, a few rounds, each round
    // finding who is in trouble now: the best escape of each, when it helps.
    for (int round = 0; round < ESCAPE_ROUNDS && current.danger() > 0; ++round) {
        std::fill(involved.begin(), involved.end(), 0);
        current = playAhead(trial, world, t0, &involved);
        bool helped = false;
        for (size_t i = 0; i < n && current.danger() > 0; ++i) {
            const Plane& p = world.planes[i];
            if (!involved[i] || ordered[i] || !takesOrders(p) || p.state != AIRBORNE) continue;
            long bestValue = current.value();
            int bestOption = -1;
            Forecast bestForecast = current;
            const std::vector<ControllerOrder> options = escapes(world, int(i));
            for (size_t k = 0; k < options.size(); ++k) {
                restore(option, world);
                if (!giveOrder(option, options[k])) continue;
                const Forecast f = playAhead(trial, option, t0, nullptr);
                if (f.value() < bestValue) {
                    bestValue = f.value();
                    bestOption = int(k);
                    bestForecast = f;
                }
            }
            if (bestOption < 0) continue;
            giveOrder(world, options[size_t(bestOption)]);
            chosen.push_back(options[size_t(bestOption)]);
            ordered[i] = 1;
            current = bestForecast;
            helped = true;
        }
        if (!helped && current.collisions > 0) helped = escapeTogether(world, option, trial, t0, involved, ordered,
                                                                         current, chosen);
        if (!helped) break;
    }
    return chosen;
}

int playControllerStep(Airspace& airspace, int t) {
    if (t % 15 != 0 || t == airspace.lastStepTime) return 0;
    const std::vector<ControllerOrder> orders = chooseOrders(airspace, t);
    int given = 0;
    for (const ControllerOrder& o : orders) given += giveOrder(airspace, o) ? 1 : 0;
    return given;
}

#pragma once
// Orders that make a fault happen, found the way a mischievous controller would try them:
// each candidate order given to a quiet copy of the running shift, the copy played ahead
// without further orders, and the first order whose copy shows the fault for that plane.
#include <functional>
#include <optional>
#include <set>

#include "sim/airspace.h"
#include "sim/orders.h"
#include "sim/traffic.h"
#include "trace_tool.h"

namespace planner {

enum class Fault { MissedApproach, FailedExit, Lost, NearMiss, Collision };

struct Plan {
    int plane = -1;
    int other = -1;  // the second plane of a near miss or a collision
    int alt = 0, heading = 0, speed = 0, target = -1;
    int when = 0;  // game time of the step that shows it in the copy
};

inline int indexIn(const Airspace& as, const Plane* p) { return p ? int(p - as.planes.data()) : -1; }

// What the copy shows after one step for plane `me`: the fault, with its other plane.
inline bool showsFault(const Airspace& copy, Fault fault, int me, size_t eventsBefore, int& other) {
    if (fault == Fault::Collision) {
        const int a = indexIn(copy, copy.collidedA), b = indexIn(copy, copy.collidedB);
        if (a != me && b != me) return false;
        other = a == me ? b : a;
        return true;
    }
    if (fault == Fault::NearMiss) {
        // A quiet copy marks the plane that reported it; the other is its neighbour at its height.
        for (size_t i = 0; i < copy.planes.size(); ++i) {
            const Plane& p = copy.planes[i];
            if (p.mark != 2 || !p.inPlay) continue;
            const RouteLeg& l = p.legs[p.leg];
            for (size_t j = 0; j < copy.planes.size(); ++j) {
                const Plane& q = copy.planes[j];
                const RouteLeg& m = q.legs[q.leg];
                if (j == i || !q.inPlay || !q.startTime || q.state != AIRBORNE || m.alt != l.alt) continue;
                if (std::abs(m.x - l.x) <= 1 && std::abs(m.y - l.y) <= 1 && (int(i) == me || int(j) == me)) {
                    other = int(i) == me ? int(j) : int(i);
                    return true;
                }
            }
        }
        return false;
    }
    const int reason = fault == Fault::MissedApproach ? SCORE_MISSED_APPROACH
                       : fault == Fault::FailedExit   ? SCORE_FAILED_EXIT
                                                      : SCORE_LOST;
    for (size_t k = eventsBefore; k < copy.scoreEvents.size(); ++k)
        if (copy.scoreEvents[k].reason == reason && copy.scoreEvents[k].plane == me) return true;
    return false;
}

// Whether the copy, played on without orders for 90 seconds after `t`, has two planes
// collide: a fault that leads straight into a collision is not the one wanted.
inline bool collidesAfter(const Airspace& copy, int t) {
    Airspace after(copy);
    for (int u = t + 15; u <= t + 90; u += 15)
        if (runShift(after, u) == 0) return after.collidedA != nullptr;
    return false;
}

// An order given now (game time `now`, before the step of now + 1) to a plane not in
// `leftAlone` whose copy shows `fault` within `horizon` seconds, with no collision before
// it unless the collision is what is wanted. None when no candidate does.
inline std::optional<Plan> planFault(const Airspace& world, int now, Fault fault, const std::set<int>& leftAlone,
                                     int horizon) {
    for (size_t i = 0; i < world.planes.size(); ++i) {
        const Plane& p = world.planes[i];
        if (!p.inPlay || !p.startTime || p.state != AIRBORNE || leftAlone.count(int(i))) continue;
        const RouteLeg& l = p.legs[p.leg];
        std::vector<Plan> tries;
        auto add = [&](int alt, int heading, int target) {
            tries.push_back({int(i), -1, alt, heading, l.speed, target, 0});
        };
        if (fault == Fault::MissedApproach && p.destKind == TO_RUNWAY)
            for (int alt = 10; alt >= 3; --alt) add(alt, l.heading, p.dest);
        else if (fault == Fault::FailedExit && p.destKind == TO_VOR)
            for (int alt = 1; alt <= 8; ++alt) add(alt, l.heading, p.dest);
        else if (fault == Fault::Lost || fault == Fault::NearMiss || fault == Fault::Collision)
            for (int heading = 0; heading < 360; heading += 45)
                for (int alt = 1; alt <= 10; ++alt)
                    if (fault == Fault::Lost ? alt == l.alt : true) add(alt, heading, -1);
        for (Plan& plan : tries) {
            Airspace copy(world);
            copy.settings.quiet = 1;
            Plane& mine = copy.planes[i];
            applyOrder(copy, mine, composedOrder(copy, mine, plan.alt, plan.heading, plan.speed, plan.target));
            const size_t eventsBefore = copy.scoreEvents.size();
            for (int t = now + 1; t <= now + horizon; ++t) {
                if (t % 15 != 0) continue;
                const int going = runShift(copy, t);
                if (showsFault(copy, fault, int(i), eventsBefore, plan.other)) {
                    plan.when = t;
                    if (fault == Fault::Collision || !collidesAfter(copy, t)) return plan;
                    break;
                }
                if (going == 0 || copy.collidedA) break;
            }
        }
    }
    return std::nullopt;
}

}  // namespace planner

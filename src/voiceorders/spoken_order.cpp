/*
 * Matches a heard order to a plane of the airspace and works out the leg it would give.
 * planeForOrder wants a plane whose state suits the order now; planeNamed drops the state and
 * in-play tests, so a plane that cannot obey can still be asked again. pendingForOrder only builds
 * a copy, leaving the plane unchanged.
 */
#include "voiceorders/spoken_order.h"

#include <cstring>
#include <string>

#include "sim/orders.h"
#include "sim/outward.h"

namespace {

// The read-backs' clip code of "say again".
constexpr char SAY_AGAIN_CLIP = '2';

bool sameSign(const Plane& plane, const std::string& heard) {
    // The length is bounded by the array, so a sign that fills it without a terminating zero is
    // read correctly.
    const std::string sign(plane.callSign, strnlen(plane.callSign, sizeof plane.callSign));
    if (sign == heard) return true;
    // "heavy" may be left out, but never added to a plane that is not one.
    return plane.heavy && sign == heard + "H";
}

}  // namespace

std::vector<std::string> shiftCallSigns(const Airspace& airspace) {
    std::vector<std::string> signs;
    for (const Plane& p : airspace.planes) signs.emplace_back(p.callSign, strnlen(p.callSign, sizeof p.callSign));
    return signs;
}

Plane* planeForOrder(Airspace& airspace, const HeardOrder& order) {
    if (!order.understood) return nullptr;
    for (Plane& p : airspace.planes) {
        if (!p.inPlay || !sameSign(p, order.callSign) || !takesOrders(p)) continue;
        // The state is tested inside the search, so a plane in the wrong state does not end it.
        if (order.takeoff ? p.state == WAITING : p.state == AIRBORNE) return &p;
    }
    return nullptr;
}

const Plane* planeNamed(const Airspace& airspace, const HeardOrder& order) {
    if (!order.understood) return nullptr;
    for (const Plane& p : airspace.planes)
        if (takesOrders(p) && sameSign(p, order.callSign)) return &p;
    return nullptr;
}

RouteLeg pendingForOrder(const Airspace& airspace, const Plane& plane, const HeardOrder& order) {
    // As the panel composes: a copy of the current leg, then each heard field set in turn.
    RouteLeg pending = plane.legs[plane.leg];
    if (!plane.inPlay || plane.state != AIRBORNE) return pending;
    if (order.heading != NOT_HEARD) {
        pending.target = -1;
        pending.heading = order.heading;
    }
    if (order.alt != NOT_HEARD) pending.alt = order.alt;
    // A heavy keeps its speed, while the rest of the order still applies.
    if (order.speed != NOT_HEARD && !plane.heavy) pending.speed = order.speed;
    if (order.target != NOT_HEARD && order.target != -1) {
        // The hold's index is one past the last object: with 12 objects HEARD_HOLD gives target 12
        // and hold 1, while object 5 gives target 5 and hold 0.
        pending.target = order.target == HEARD_HOLD ? airspace.objectCount : order.target;
        pending.hold = pending.target == airspace.objectCount ? 1 : 0;
    }
    return pending;
}

void sayAgain(const Plane* plane) {
    if (!plane) {
        outward::playPhrase(std::string(1, SAY_AGAIN_CLIP), 0, 0, true);
        return;
    }
    const std::string sign(plane->callSignPhrase, strnlen(plane->callSignPhrase, sizeof plane->callSignPhrase));
    outward::playPhrase(sign + SAY_AGAIN_CLIP, plane->voice, plane->voiceSeed, true);
}

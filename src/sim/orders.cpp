#include "sim/orders.h"

#include <cstring>
#include <string>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/movement.h"
#include "sim/outward.h"
#include "sim/traffic.h"
#include "support/messages.h"

namespace {

// What an order costs once the free ones are used up.
constexpr int ORDER_PRICE = 5;
// Radio line of a refused direct course, and its information colour.
constexpr int MSG_TOO_CLOSE = 32;
constexpr int INFO = 13;

// Clip codes of the read-backs.
constexpr char ROGER = '4', CLIMBING = '#', DESCENDING = '"', DIRECT_VOR = '6', SAY_AGAIN = '2',
               REQUEST_VOR = '&';

char altitudeCode(int alt) { return char(38 + alt); }
char turnCode(int heading) { return char(69 + heading / 45); }

std::string field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

// An airspace played ahead (its settings' quiet flag) gives orders without a word.
bool quiet(const Airspace& as) { return as.settings.quiet != 0; }

void speak(const Airspace& as, const Plane& plane, const std::string& codes) {
    if (quiet(as)) return;
    outward::playPhrase(field(plane.callSignPhrase, sizeof plane.callSignPhrase) + codes, plane.voice,
                        plane.voiceSeed, true);
}

// Climbing or descending with the new altitude, when `to` differs from `from`.
std::string altitudeWords(int from, int to) {
    if (to == from) return {};
    return {to > from ? CLIMBING : DESCENDING, altitudeCode(to)};
}

// One thousand feet towards `wanted`.
int stepAltitude(int alt, int wanted) { return alt < wanted ? alt + 1 : alt > wanted ? alt - 1 : alt; }

int turnLeft(int heading) { return heading == 0 ? 315 : heading - 45; }
int turnRight(int heading) { return heading == 315 ? 0 : heading + 45; }

bool sameOrder(const RouteLeg& a, const RouteLeg& b) {
    return a.alt == b.alt && a.heading == b.heading && a.speed == b.speed && a.target == b.target && a.hold == b.hold;
}

// A turn is flown left when the wanted heading is at most four 45-degree steps away
// anticlockwise, so a reversal is flown to the left.
bool turnsLeft(int from, int to) {
    int h = from;
    for (int i = 0; i < 4; ++i) {
        h = turnLeft(h);
        if (h == to) return true;
    }
    return false;
}

void headingRoute(const Airspace& as, Plane& plane, const RouteLeg& start, const RouteLeg& pending) {
    const bool left = start.heading != pending.heading && turnsLeft(start.heading, pending.heading);
    RouteLeg* legs = plane.legs;
    legs[0] = start;
    legs[0].target = -1;
    legs[0].hold = 0;
    legs[0].speed = pending.speed;
    plane.leg = 0;
    plane.legCount = 1;
    int alt = legs[0].alt, heading = legs[0].heading;
    while ((heading != pending.heading || alt != pending.alt) && plane.legCount + 1 < LEG_SLOTS) {
        RouteLeg next{};  // its cell is placed as the plane gets there
        next.target = -1;
        next.speed = pending.speed;
        next.alt = alt = stepAltitude(alt, pending.alt);
        if (heading != pending.heading) heading = left ? turnLeft(heading) : turnRight(heading);
        next.heading = heading;
        legs[plane.legCount++] = next;
    }
    const RouteLeg& end = legs[plane.legCount - 1];
    std::string words;
    if (end.heading != legs[0].heading) words += turnCode(end.heading);
    words += altitudeWords(legs[0].alt, end.alt);
    speak(as, plane, words);
}

// An object straight ahead two cells away, or on the plane's own cell, leaves no room
// for the turns of a direct course; one cell away it does.
bool tooClose(const RouteLeg& start, const MapObject& object) {
    const auto near = [](int at, int object) { return object == at || object == at - 2 || object == at + 2; };
    return near(start.x, object.gridX) && near(start.y, object.gridY);
}

OrderOutcome directRoute(const Airspace& as, Plane& plane, const RouteLeg& start, const RouteLeg& pending) {
    static const MapObject none{};  // an airspace with no table steers to cell (0, 0)
    const MapObject& object = as.objects != nullptr ? as.objects[pending.target] : none;  // index checked by the caller
    if (tooClose(start, object)) {
        speak(as, plane, {SAY_AGAIN, REQUEST_VOR});
        if (!quiet(as))
            outward::postTicker(formatMessage(MSG_TOO_CLOSE, {field(plane.callSign, sizeof plane.callSign),
                                                          field(object.name, sizeof object.name)}),
                            INFO);
        return ORDER_TOO_CLOSE;
    }
    // The leg being laid is kept in hand and stored once it is done.
    RouteLeg* legs = plane.legs;
    const int tx = object.gridX, ty = object.gridY;
    int x = start.x, y = start.y, alt = start.alt, heading = start.heading;
    int n = 0;  // where it goes
    for (;;) {
        if (alt == pending.alt && x == tx && y == ty) break;
        if (n + 2 >= LEG_SLOTS) break;
        legs[n++] = RouteLeg{x, y, alt, heading, pending.speed, pending.target, 0};
        heading = turnTowards(heading, tx - x, ty - y);
        const CellStep step = compassStep(heading);
        x += step.dx;
        y += step.dy;
        alt = stepAltitude(alt, pending.alt);
    }
    legs[n] = RouteLeg{x, y, alt, heading, pending.speed, -1, 0};  // flown straight on from there
    plane.leg = 0;
    plane.legCount = n + 1;
    if (!quiet(as)) speak(as, plane, altitudeWords(legs[0].alt, alt) + DIRECT_VOR);
    return ORDER_DIRECT;
}

// One clockwise circuit: eight cells turning 45 degrees each, back over the starting cell
// with the starting heading. Holding legs carry target 1 so that their cells count as
// planned ahead.
void holdingPattern(const Airspace& as, Plane& plane, const RouteLeg& start, const RouteLeg& pending) {
    RouteLeg* legs = plane.legs;
    legs[0] = start;
    legs[0].target = 1;
    legs[0].hold = 1;
    for (int k = 1; k <= 8; ++k) {
        const RouteLeg& previous = legs[k - 1];
        RouteLeg& leg = legs[k];
        leg.target = 1;
        leg.hold = 1;
        leg.speed = legs[0].speed;
        leg.heading = turnRight(previous.heading);
        stepCell(leg, previous.x, previous.y);
        leg.alt = stepAltitude(previous.alt, pending.alt);
    }
    plane.leg = 0;
    plane.legCount = 9;
    legs[8].target = -1;
    legs[8].hold = 0;
    const std::string words = altitudeWords(legs[0].alt, legs[8].alt);
    speak(as, plane, words.empty() ? std::string(1, ROGER) : words);
}

// The plane's place in the airspace's planes, -1 for one that is not among them.
int planeIndex(const Airspace& airspace, const Plane& plane) {
    for (size_t i = 0; i < airspace.planes.size(); ++i)
        if (&airspace.planes[i] == &plane) return int(i);
    return -1;
}

}  // namespace

const char* orderOutcomeName(OrderOutcome outcome) {
    switch (outcome) {
        case ORDER_IGNORED: return "ignored";
        case ORDER_TAKEOFF: return "takeoff";
        case ORDER_CHARGED_ONLY: return "charged";
        case ORDER_UNCHANGED: return "unchanged";
        case ORDER_TOO_CLOSE: return "tooClose";
        case ORDER_HEADING: return "heading";
        case ORDER_DIRECT: return "direct";
        case ORDER_HOLD: return "hold";
    }
    return "?";
}

bool takesOrders(const Plane& plane) { return plane.inPlay != 0 && plane.startTime != 0; }

RouteLeg composedOrder(const Airspace& airspace, const Plane& plane, int alt, int heading, int speed, int target) {
    RouteLeg order = plane.legs[plane.leg];
    if (!plane.inPlay || plane.state != AIRBORNE) return order;
    order.target = -1;
    order.heading = heading;
    order.alt = alt;
    if (!plane.heavy) order.speed = speed;
    if (target != -1) {
        order.target = target;
        order.hold = target == airspace.objectCount ? 1 : 0;
    }
    return order;
}

OrderOutcome applyOrder(Airspace& airspace, Plane& plane, const RouteLeg& pending) {
    if (!takesOrders(plane)) return ORDER_IGNORED;
    // Every order is paid for, even one refused or repeated.
    if (airspace.freeOrders > 0) --airspace.freeOrders;
    else changeScore(airspace, -ORDER_PRICE, SCORE_ORDER, planeIndex(airspace, plane), gameTime);

    if (plane.state != AIRBORNE) {
        if (plane.state != WAITING) return ORDER_CHARGED_ONLY;
        speak(airspace, plane, std::string(1, ROGER));
        plane.state = CLEARED;
        return ORDER_TAKEOFF;
    }
    const RouteLeg start = plane.legs[plane.leg];
    if (sameOrder(start, pending)) {
        if (!quiet(airspace)) outward::playPhrase(std::string(1, ROGER), plane.voice, plane.voiceSeed, false);
        return ORDER_UNCHANGED;
    }
    if (pending.target == -1) {
        headingRoute(airspace, plane, start, pending);
        return ORDER_HEADING;
    }
    if (pending.hold == 0) {
        if (pending.target < 0 || pending.target >= airspace.objectCount) return ORDER_CHARGED_ONLY;
        return directRoute(airspace, plane, start, pending);
    }
    holdingPattern(airspace, plane, start, pending);
    return ORDER_HOLD;
}

/*
 * Turns a text file of timed orders into changes to the planes of a running shift. Parsing checks
 * form and number ranges and needs no shift, while checkOrders compares call signs and object
 * indices with the global `airspace`, so it must run once the airport is loaded and the planes are
 * generated. A bad line found by either ends the program. An order that does not suit the plane
 * when given is only reported on stderr, and play goes on. giveOrder ignores whether the order is
 * due: its caller steps through the sorted list by game time.
 */
#include "orders_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "json.h"
#include "sim/airspace.h"
#include "sim/movement.h"
#include "sim/orders.h"
#include "trace_calls.h"

std::ifstream openGivenFile(const std::string& path, const char* kind) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "simtrace: cannot read %s file %s\n", kind, path.c_str());
        std::exit(2);
    }
    return in;
}

// Does not return, so callers need no failure path after it. The message goes to stderr because
// stdout carries the JSON lines.
void badLine(const std::string& path, int line, const std::string& why) {
    std::fprintf(stderr, "simtrace: %s:%d: %s\n", path.c_str(), line, why.c_str());
    std::exit(2);
}

namespace {

// The EXEC values of a line, or the reason they are not.
std::string readExec(std::istringstream& words, TraceOrder& o) {
    std::string alt, heading, speed, target;
    if (!(words >> alt >> heading >> speed >> target)) return "EXEC needs ALT HEADING SPEED TARGET";
    if (!wholeNumber(alt, o.alt) || o.alt < 1 || o.alt > 10) return "ALT must be 1 to 10";
    if (!wholeNumber(heading, o.heading) || o.heading < 0 || o.heading > 315 || o.heading % 45 != 0)
        return "HEADING must be 0 to 315 in steps of 45";
    if (!wholeNumber(speed, o.speed) || o.speed < -1 || o.speed > 1) return "SPEED must be -1, 0 or 1";
    // HOLD stays a marker here, since the index it stands for depends on the airport's object
    // count; giveOrder puts that in.
    if (target == "HOLD") o.target = HOLD_TARGET;
    else if (!wholeNumber(target, o.target) || o.target < -1) return "TARGET must be -1, an object index or HOLD";
    return {};
}

// A plane in play wins over others with the same call sign. Otherwise the first match is returned,
// so that checkOrders also accepts planes that are not yet in play; null means no such plane.
Plane* planeCalled(const std::string& callSign) {
    Plane* any = nullptr;
    for (Plane& p : airspace.planes) {
        if (callSign != p.callSign) continue;
        if (p.inPlay) return &p;
        if (!any) any = &p;
    }
    return any;
}

}  // namespace

// Accepts the word only if all of it is a number from -100000 to 1000000, and leaves `out` alone
// otherwise. The empty word needs its own test: strtol would stop at its terminator and pass it as
// 0.
bool wholeNumber(const std::string& word, int& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != 0 || v < -100000 || v > 1000000) return false;
    out = int(v);
    return true;
}

std::string routeJson(const Plane& p) {
    std::string legs = "[";
    for (int i = 0; i < p.legCount; ++i) {
        const RouteLeg& l = p.legs[i];
        char buf[96];
        // Seven ints of up to 11 characters, with commas and brackets, take at most 87 bytes with
        // the terminator. An eighth could need 99 and be cut off, so enlarge the buffer with the
        // format.
        std::snprintf(buf, sizeof buf, "%s[%d,%d,%d,%d,%d,%d,%d]", i ? "," : "", l.x, l.y, l.alt, l.heading,
                      l.speed, l.target, l.hold);
        legs += buf;
    }
    return legs + "]";
}


// `why` must come in empty: a good TAKEOFF or DIRECT line leaves it as it was, and any text in it
// counts as failure. `badLineNumber` moves with each order line read, so it means something only
// when the result is false.
bool parseOrders(std::istream& in, std::vector<TraceOrder>& orders, int& badLineNumber, std::string& why) {
    orders.clear();
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        TraceOrder o{};
        o.line = number;
        badLineNumber = number;
        std::string t;
        // The time is read as a word first, so that "12x" is refused whole instead of splitting
        // into 12 and a call sign "x".
        if (!(words >> t >> o.callSign >> o.what) || !wholeNumber(t, o.t) || o.t < 0) {
            why = "expected \"T CALLSIGN TAKEOFF\", \"T CALLSIGN DIRECT NAME ALT\" or "
                  "\"T CALLSIGN EXEC ALT HEADING SPEED TARGET\"";
            return false;
        }
        if (o.what == "EXEC") why = readExec(words, o);
        else if (o.what == "DIRECT") {
            if (!(words >> o.object >> o.alt)) why = "DIRECT needs NAME ALT";
        } else if (o.what != "TAKEOFF") why = "unknown order " + o.what;
        std::string rest;
        if (why.empty() && words >> rest) why = "unexpected \"" + rest + "\" after the order";
        if (!why.empty()) return false;
        orders.push_back(o);
    }
    // Callers walk the list forward by time. The sort is stable so that orders of the same second
    // keep their order in the file.
    std::stable_sort(orders.begin(), orders.end(), [](const TraceOrder& a, const TraceOrder& b) { return a.t < b.t; });
    return true;
}

std::vector<TraceOrder> readOrders(const std::string& path) {
    std::vector<TraceOrder> orders;
    if (path.empty()) return orders;
    std::ifstream in = openGivenFile(path, "orders");
    int line = 0;
    std::string why;
    if (!parseOrders(in, orders, line, why)) badLine(path, line, why);
    return orders;
}

bool findBadOrder(const std::vector<TraceOrder>& orders, int& badLineNumber, std::string& why) {
    // The first bad line in the file, whatever its time.
    const TraceOrder* bad = nullptr;
    for (const TraceOrder& o : orders) {
        std::string problem;
        if (!planeCalled(o.callSign)) problem = "no plane " + o.callSign + " in this shift";
        else if (o.what == "EXEC" && o.target >= airspace.objectCount)
            problem = "object " + std::to_string(o.target) + " past the airport's " +
                      std::to_string(airspace.objectCount) + " objects";
        if (!problem.empty() && (!bad || o.line < bad->line)) {
            bad = &o;
            why = problem;
        }
    }
    if (bad) badLineNumber = bad->line;
    return bad != nullptr;
}

void checkOrders(const std::vector<TraceOrder>& orders, const std::string& path) {
    int line = 0;
    std::string why;
    if (findBadOrder(orders, line, why)) badLine(path, line, why);
}

void giveOrder(const TraceOrder& o) {
    Plane* plane = planeCalled(o.callSign);
    if (plane == nullptr || !takesOrders(*plane)) {
        std::fprintf(stderr, "simtrace: t=%d: no plane %s in play\n", o.t, o.callSign.c_str());
        return;
    }
    if (o.what == "TAKEOFF") {
        if (plane->state == WAITING) plane->state = CLEARED;
        else std::fprintf(stderr, "simtrace: t=%d: %s is not waiting to depart\n", o.t, o.callSign.c_str());
        return;
    }
    if (o.what == "DIRECT") {
        int target = -1;
        // Names are compared over at most four bytes, as one that fills them may have no
        // terminator. If several objects share the name, the last one is taken.
        for (int i = 0; i < airspace.objectCount; ++i)
            if (o.object == std::string(airspace.objects[i].name, strnlen(airspace.objects[i].name, 4))) target = i;
        if (target < 0 || plane->state != AIRBORNE) {
            std::fprintf(stderr, "simtrace: t=%d: %s cannot fly direct to %s\n", o.t, o.callSign.c_str(),
                         o.object.c_str());
            return;
        }
        planDirectRoute(airspace, *plane, target, o.alt);
        return;
    }
    // HOLD becomes the index just past the last object: with 12 objects, numbered 0 to 11, it is
    // 12. checkOrders refuses a typed 12, so the two cannot be confused.
    const int target = o.target == HOLD_TARGET ? airspace.objectCount : o.target;
    const RouteLeg pending = composedOrder(airspace, *plane, o.alt, o.heading, o.speed, target);
    const OrderOutcome outcome = applyOrder(airspace, *plane, pending);
    // Built after applyOrder, so score, state and route are those the order left behind. TAKEOFF
    // and DIRECT return earlier and print no such line.
    const std::string out = JsonObject()
                                .str("order", orderOutcomeName(outcome))
                                .num("line", o.line)
                                .num("t", o.t)
                                .str("callSign", o.callSign)
                                .num("freeOrders", airspace.freeOrders)
                                .num("score", airspace.score)
                                .num("state", plane->state)
                                .num("leg", plane->leg)
                                .num("legCount", plane->legCount)
                                .raw("legs", routeJson(*plane))
                                .raw("calls", takeCalls())
                                .done() +
                            "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

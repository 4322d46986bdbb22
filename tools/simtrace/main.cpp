// simtrace: plays one shift headless with the game's own rules and prints it as JSON
// lines: the shift as generated, then one line after every simulation step that ran.
//
//   simtrace AIRPORT.apt --skill N --seed S [--width 800|1024] [--storms 0|1]
//            [--direct 0|1] [--custom PLANES SECONDS] [--orders FILE] [--until T]
//            [--voices N] [--controller] [--spoken FILE]
//
// --controller lets the computer controller play the shift: its orders are given before
// each step, the way the orders file's are, and each is printed like an executed EXEC.
//
// Game time advances one second at a time through the game clock (a fake millisecond
// clock moved 401 ms per second), and the simulation task runs after each second. After
// each step the lamps show what the radar's next frame would light from the planes'
// marks, as in the game, where the pilots' voices ask the lamps before they speak.
//
// Orders file (--orders): see orders_file.h. After every executed EXEC order a JSON line
// gives the order's outcome, the plane's whole new route and the calls it made.
//
// Spoken file (--spoken): timed WAV utterances heard with the shift's own grammar and given
// as the game gives spoken orders, each with a JSON line of what was heard; see
// spoken_file.h. Given after the orders file's orders of the same second.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/controller.h"
#include "json.h"
#include "orders_file.h"
#include "spoken_file.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/movement.h"
#include "sim/outward.h"
#include "sim/traffic.h"
#include "support/filebuffer.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/random.h"
#include "trace_calls.h"

namespace {

struct Args {
    std::string airport;
    int skill = -1;
    long seed = -1;
    int width = 0;  // 0: the file's own
    int storms = 1;
    int direct = 1;
    int customPlanes = -1;
    int customSeconds = 0;
    std::string orders;
    std::string spoken;
    int until = -1;
    int voices = 21;
    bool controller = false;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "simtrace: %s\nusage: simtrace AIRPORT.apt --skill N --seed S [--width 800|1024] "
                 "[--storms 0|1] [--direct 0|1] [--custom PLANES SECONDS] [--orders FILE] [--until T] "
                 "[--voices N] [--controller] [--spoken FILE]\n",
                 why);
    std::exit(2);
}

long number(const char* text, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0) usage(what);
    return v;
}

Args parseArgs(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) usage(what);
            return argv[++i];
        };
        if (arg == "--skill") a.skill = int(number(next("--skill needs N"), "bad --skill"));
        else if (arg == "--seed") a.seed = number(next("--seed needs S"), "bad --seed");
        else if (arg == "--width") a.width = int(number(next("--width needs 800 or 1024"), "bad --width"));
        else if (arg == "--storms") a.storms = int(number(next("--storms needs 0 or 1"), "bad --storms"));
        else if (arg == "--direct") a.direct = int(number(next("--direct needs 0 or 1"), "bad --direct"));
        else if (arg == "--until") a.until = int(number(next("--until needs T"), "bad --until"));
        else if (arg == "--voices") a.voices = int(number(next("--voices needs N"), "bad --voices"));
        else if (arg == "--orders") a.orders = next("--orders needs FILE");
        else if (arg == "--spoken") a.spoken = next("--spoken needs FILE");
        else if (arg == "--controller") a.controller = true;
        else if (arg == "--custom") {
            a.customPlanes = int(number(next("--custom needs PLANES SECONDS"), "bad --custom planes"));
            a.customSeconds = int(number(next("--custom needs PLANES SECONDS"), "bad --custom seconds"));
        } else if (!arg.empty() && arg[0] == '-') usage(("unknown option " + arg).c_str());
        else if (a.airport.empty()) a.airport = arg;
        else usage("more than one airport file");
    }
    if (a.airport.empty()) usage("no airport file");
    if (a.skill < 0 || a.skill > 4) usage("--skill must be 0 to 4");
    if (a.seed < 0) usage("--seed must be given");
    if (a.width != 0 && a.width != 800 && a.width != 1024) usage("--width must be 800 or 1024");
    if (a.skill == SKILL_CUSTOM && a.customPlanes < 0) usage("--skill 4 needs --custom PLANES SECONDS");
    if (a.voices < 0 || a.voices > 21) usage("--voices must be 0 to 21");
    return a;
}

int fileWidth(const std::string& path) {
    FileBuffer head;
    if (!loadFile(head, path, 0, sizeof(AptHeader))) return 800;
    AptHeader h;
    std::memcpy(&h, head.data(), sizeof h);
    return h.screenWidth == 1024 ? 1024 : 800;
}

// The lamp the radar's frame lights from the marks of the planes on the scope: red or
// yellow of a later plane overrides an earlier one; green only while nothing else shows.
int radarLamp() {
    int level = 3;
    for (int i = 0; i < airspace.planeCount; ++i) {
        const Plane& p = airspace.planes[size_t(i)];
        if (!p.inPlay || p.startTime == 0 || p.state != AIRBORNE) continue;
        if (p.mark == -1) level = 1;
        else if (p.mark == 2) level = 2;
        else if (p.mark == 1 && level == 3) level = 0;
    }
    return level;
}

std::string shiftLine() {
    std::string planes = "[";
    for (size_t i = 0; i < airspace.planes.size(); ++i) {
        const Plane& p = airspace.planes[i];
        planes += (i ? "," : "") + JsonObject()
                                       .str("callSign", p.callSign)
                                       .num("origin", p.origin)
                                       .num("dest", p.dest)
                                       .num("originKind", p.originKind)
                                       .num("destKind", p.destKind)
                                       .num("schedTime", p.schedTime)
                                       .num("heavy", p.heavy)
                                       .num("voice", p.voice)
                                       .done();
    }
    return JsonObject()
        .num("planeCount", airspace.planeCount)
        .num("shiftLength", airspace.shiftLength)
        .num("bonus", airspace.bonus)
        .num("possibleScore", airspace.possibleScore)
        .num("freeOrders", airspace.freeOrders)
        .num("stormCount", airspace.stormCount)
        .raw("planes", planes + "]")
        .done();
}

std::string stepLine(int t, int result) {
    std::string planes = "[";
    for (size_t i = 0; i < airspace.planes.size(); ++i) {
        const Plane& p = airspace.planes[i];
        const RouteLeg& l = p.legs[p.leg];
        planes += (i ? "," : "") + JsonObject()
                                       .num("inPlay", p.inPlay)
                                       .num("startTime", p.startTime)
                                       .num("announced", p.announced)
                                       .num("state", p.state)
                                       .num("leg", p.leg)
                                       .num("legCount", p.legCount)
                                       .num("mark", p.mark)
                                       .num("x", l.x)
                                       .num("y", l.y)
                                       .num("alt", l.alt)
                                       .num("heading", l.heading)
                                       .num("speed", l.speed)
                                       .num("target", l.target)
                                       .num("hold", l.hold)
                                       .done();
    }
    return JsonObject()
        .num("t", t)
        .num("result", result)
        .num("score", airspace.score)
        .raw("planes", planes + "]")
        .raw("calls", takeCalls())
        .done();
}

// The computer controller's orders before the step at t, each printed as EXEC prints, its
// route in the same form.
void controllerOrders(int t) {
    if (t % 15 != 0 || t == airspace.lastStepTime) return;
    for (const ControllerOrder& order : chooseOrders(airspace, t)) {
        Plane& p = airspace.planes[size_t(order.plane)];
        const int before = airspace.freeOrders, scoreBefore = airspace.score;
        if (!giveOrder(airspace, order)) continue;
        const std::string line = JsonObject()
                                     .num("t", t)
                                     .str("controller", p.callSign)
                                     .str("order", order.takeoff ? "TAKEOFF" : "EXEC")
                                     .num("alt", order.alt)
                                     .num("heading", order.heading)
                                     .num("speed", order.speed)
                                     .num("target", order.target)
                                     .num("paid", before == airspace.freeOrders ? scoreBefore - airspace.score : 0)
                                     .raw("legs", routeJson(p))
                                     .raw("calls", takeCalls())
                                     .done() +
                                 "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = parseArgs(argc, argv);
    setMessageSink([](const std::string& text, unsigned) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return IDOK;
    });
    const std::vector<TraceOrder> orders = readOrders(args.orders);
    const std::vector<SpokenLine> spoken = readSpoken(args.spoken);

    SimSettings& settings = airspace.settings;
    settings.screenWidth = args.width != 0 ? args.width : fileWidth(args.airport);
    settings.stormTrak = args.storms;
    settings.directEntry = args.direct;
    settings.autoSelect = 1;
    if (args.skill == SKILL_CUSTOM) {
        settings.customPlanes = args.customPlanes;
        settings.customSched = args.customSeconds;
        settings.customBonus = bonusFor(args.customPlanes, args.customSeconds);
    }
    traceWorld.voices = args.voices;
    seedRandom(unsigned(args.seed));

    if (!loadAirport(airspace, args.airport)) return 1;
    newShift(airspace, args.skill);
    checkOrders(orders, args.orders);
    if (!spoken.empty()) listenToShift();
    takeCalls();  // what generation asked is not a step's
    std::string out = shiftLine() + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);

    const int until = args.until >= 0 ? args.until : airspace.shiftLength + 3600;
    running = 1;
    resetClock();
    size_t nextOrder = 0, nextSpoken = 0;
    while (gameTime < until) {
        traceWorld.clock += 401;
        advanceGameTime();
        const int t = gameTime;
        for (; nextOrder < orders.size() && orders[nextOrder].t <= t; ++nextOrder) giveOrder(orders[nextOrder]);
        for (; nextSpoken < spoken.size() && spoken[nextSpoken].t <= t; ++nextSpoken) giveSpoken(spoken[nextSpoken]);
        if (args.controller) controllerOrders(t);
        const int before = airspace.lastStepTime;
        const int busy = simulationTask();
        if (t % 15 != 0 || t == before) continue;
        // The task returns 0 only when the step ended the shift; the call says how.
        int result = 1;
        if (busy == 0) result = airspace.collidedA != nullptr ? -1 : 0;
        // The frame painted at the step's own second, before the next step.
        if (result > 0 && radarLamp() != traceWorld.lampState) outward::setLamp(radarLamp());
        out = stepLine(t, result) + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (result <= 0) break;
    }
    running = 0;
    return 0;
}

// LIBS: qv_sim qv_sim_null
// A whole Hard shift (45 planes, 2400 game seconds) run headless through the simulation
// task, with every airborne plane given a fresh direct route to its destination before
// each step and every waiting departure cleared at once: the heaviest route planning a
// shift can see. Two planes that collide are taken out and the shift carries on, so every
// run is the whole 2400 s. Reported per shift and per step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/movement.h"
#include "sim/traffic.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/random.h"

namespace {

MapObject beacon(const char* name, int gx, int gy, bool vor, int heading = 0, bool major = false) {
    MapObject o{};
    std::snprintf(o.name, sizeof o.name, "%s", name);
    o.pixelX = uint16_t(gx * CELL_PIXELS_800 + 5);
    o.pixelY = uint16_t(gy * CELL_PIXELS_800 + 5);
    o.isVor = vor;
    o.isRunway = !vor;
    o.isMajor = major;
    o.heading = uint16_t(heading);
    return o;
}

// Six exit beacons round the edge and three runways near the middle.
void loadBenchAirport(Airspace& as) {
    const std::vector<MapObject> objects = {
        beacon("NTH", 24, 2, true),   beacon("EST", 46, 24, true),  beacon("STH", 24, 46, true),
        beacon("WST", 2, 24, true),   beacon("NE", 38, 9, true),    beacon("SW", 10, 39, true),
        beacon("04", 20, 26, false, 45, true), beacon("22", 27, 22, false, 225), beacon("09", 22, 30, false, 90),
    };
    AptHeader h{};
    h.magic = APT_MAGIC;
    std::strcpy(h.airportName, "Bench Field");
    h.objectCount = uint16_t(objects.size());
    h.objectsOffset = sizeof h;
    h.pictureOffset = uint32_t(sizeof h + objects.size() * sizeof(MapObject));
    h.screenWidth = 800;
    h.complete1 = h.complete2 = h.complete3 = h.formatOne = 1;
    as.file.bytes.assign(h.pictureOffset, 0);
    std::memcpy(as.file.bytes.data(), &h, sizeof h);
    std::memcpy(as.file.bytes.data() + sizeof h, objects.data(), objects.size() * sizeof(MapObject));
    as.file.size = uint32_t(as.file.bytes.size());
    as.file.loaded = 1;
    prepareLoadedAirport(as, "bench.apt");
}

void routeEveryone(Airspace& as) {
    for (Plane& p : as.planes) {
        if (!p.inPlay || p.startTime == 0) continue;
        if (p.state == WAITING) p.state = CLEARED;
        if (p.state == AIRBORNE) planDirectRoute(as, p, p.dest, p.destKind == TO_RUNWAY ? 1 : 10);
    }
}

void BM_HardShift(benchmark::State& state) {
    airspace.settings = SimSettings{};
    airspace.settings.autoSelect = 1;
    loadBenchAirport(airspace);
    long steps = 0;
    for (auto _ : state) {
        seedRandom(2024);
        newShift(airspace, SKILL_HARD);
        running = 1;
        airspace.lastStepTime = 0;
        long collisions = 0;
        for (gameTime = 1; gameTime <= airspace.shiftLength; ++gameTime) {
            if (gameTime % 15 == 0) {
                routeEveryone(airspace);
                ++steps;
            }
            if (simulationTask() != 0) continue;
            if (airspace.collidedA == nullptr) break;  // no plane left: the shift is over
            airspace.collidedA->inPlay = airspace.collidedB->inPlay = 0;
            ++collisions;
            airspace.collidedA = airspace.collidedB = nullptr;
        }
        benchmark::DoNotOptimize(airspace.score);
        state.counters["collisions"] = double(collisions);
    }
    running = 0;
    state.counters["steps/shift"] = double(steps) / double(state.iterations());
    state.counters["time/step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HardShift)->Unit(benchmark::kMillisecond);

}  // namespace

// LIBS: qv_sim qv_sim_null
// A whole Hard shift (45 planes, 2400 game seconds) run headless through the simulation
// task, with every airborne plane given a fresh direct route to its destination before
// each step and every waiting departure cleared at once: the heaviest route planning a
// shift can see. Two planes that collide are taken out and the shift carries on, so every
// run is the whole 2400 s. Reported per shift and per step.
#include <benchmark/benchmark.h>

#include "bench_airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/movement.h"
#include "sim/traffic.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/random.h"

namespace {

// Six exit beacons round the edge and three runways near the middle.
void loadShiftAirport(Airspace& as) {
    loadBenchAirport(as, "Bench Field",
                     {
                         benchBeacon("NTH", 24, 2), benchBeacon("EST", 46, 24), benchBeacon("STH", 24, 46),
                         benchBeacon("WST", 2, 24), benchBeacon("NE", 38, 9), benchBeacon("SW", 10, 39),
                         benchRunway("04", 20, 26, 45, true), benchRunway("22", 27, 22, 225),
                         benchRunway("09", 22, 30, 90),
                     },
                     "bench.apt");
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
    loadShiftAirport(airspace);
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

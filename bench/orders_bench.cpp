// LIBS: qv_sim qv_sim_null
// One executed order for the longest routes an order can write: a reversal with the whole
// climb from 1,000 to 10,000 ft (the longest heading route), a direct course across the
// grid, and a direct course that circles a beacon next door until it is cut at 47 legs.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_airport.h"
#include "sim/airspace.h"
#include "sim/orders.h"

namespace {

// FAR near the north-east cut corner, NXT one cell east of (20, 20), and a runway.
void loadOrdersAirport(Airspace& as) {
    loadBenchAirport(as, "Orders Field",
                     {benchBeacon("FAR", 36, 6), benchBeacon("NXT", 21, 20), benchRunway("09", 24, 30, 90)},
                     "orders.apt");
}

Plane planeAt(int x, int y, int alt, int heading) {
    Plane p{};
    p.inPlay = 1;
    p.startTime = 60;
    std::strcpy(p.callSign, "UA12");
    std::strcpy(p.callSignPhrase, "M<=");
    p.legs[0] = RouteLeg{x, y, alt, heading, 0, -1, 0};
    p.legCount = 1;
    return p;
}

void runOrder(benchmark::State& state, const Plane& start, RouteLeg order) {
    Airspace as;
    loadOrdersAirport(as);
    Plane plane = start;
    for (auto _ : state) {
        plane = start;
        as.freeOrders = 1000;
        benchmark::DoNotOptimize(applyOrder(as, plane, order));
        benchmark::ClobberMemory();
    }
    state.counters["legs"] = plane.legCount;
}

void BM_LongestHeadingRoute(benchmark::State& state) {
    runOrder(state, planeAt(20, 20, 1, 90), RouteLeg{0, 0, 10, 270, 1, -1, 0});
}
BENCHMARK(BM_LongestHeadingRoute);

void BM_FarDirectRoute(benchmark::State& state) {
    runOrder(state, planeAt(10, 42, 1, 180), RouteLeg{0, 0, 10, 180, 0, 0, 0});
}
BENCHMARK(BM_FarDirectRoute);

void BM_CappedDirectRoute(benchmark::State& state) {
    runOrder(state, planeAt(20, 20, 1, 0), RouteLeg{0, 0, 10, 0, 0, 1, 0});
}
BENCHMARK(BM_CappedDirectRoute);

}  // namespace

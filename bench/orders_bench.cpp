// LIBS: qv_sim qv_sim_null
// One executed order for the longest routes an order can write: a reversal with the whole
// climb from 1,000 to 10,000 ft (the longest heading route), a direct course across the
// grid, and a direct course that circles a beacon next door until it is cut at 47 legs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/orders.h"

namespace {

MapObject beacon(const char* name, int gx, int gy) {
    MapObject o{};
    std::snprintf(o.name, sizeof o.name, "%s", name);
    o.pixelX = uint16_t(gx * CELL_PIXELS_800 + 5);
    o.pixelY = uint16_t(gy * CELL_PIXELS_800 + 5);
    o.isVor = 1;
    return o;
}

// FAR near the north-east cut corner, NXT one cell east of (20, 20), and a runway.
void loadOrdersAirport(Airspace& as) {
    std::vector<MapObject> objects = {beacon("FAR", 36, 6), beacon("NXT", 21, 20), beacon("09", 24, 30)};
    objects[2].isVor = 0;
    objects[2].isRunway = 1;
    objects[2].heading = 90;
    AptHeader h{};
    h.magic = APT_MAGIC;
    std::strcpy(h.airportName, "Orders Field");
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
    prepareLoadedAirport(as, "orders.apt");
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

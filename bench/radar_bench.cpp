// LIBS: qv_game
// The radar at 1024 x 768 on the headless display with a real airport: a full frame with
// 45 planes on direct routes and 10 storms (goal: under 0.3 ms), and one sweep step (goal:
// under 20 us).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "radar/radar.h"
#include "sim/airport.h"
#include "sim/gametime.h"
#include "support/util.h"

namespace {

// The game screen with the radar showing Boston, once for all benchmarks.
bool makeRadar() {
    static bool made = false;
    if (made) return true;
    if (!display::openDisplay(display::Backend::Headless)) return false;
    screenWidth = 1024;
    screenHeight = 768;
    if (!display::initDisplay(1024, 768, false)) return false;
    plat::useVirtualClock(1000);
    programFolder = std::string(QV_GAME_DIR) + "/";
    wm::registerClass({"Bench_Main", wm::defaultWindowProc, nullptr, false});
    wm::WindowId main = wm::createWindow("Bench_Main", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 1024, 768});
    if (!createRadarWindow(main) || !loadAirport(airspace, dataPath("apt/boston10.apt"))) return false;
    ShowGrid = 1, MapDetails = 1, ShowRoutes = 1, StormTrak = 1, RadarSweep = 1;
    composeRadarBackground(airportPicture);
    made = radarBackground.has_value();
    return made;
}

// 45 planes spread over the scope, each flying a direct route of 12 legs, some selected
// or marked; 10 storms overhead.
void fillTraffic() {
    airspace.planes.assign(45, Plane{});
    airspace.planeCount = 45;
    for (int i = 0; i < 45; ++i) {
        Plane& p = airspace.planes[size_t(i)];
        p.inPlay = 1, p.startTime = 15, p.state = AIRBORNE;
        std::snprintf(p.callSign, sizeof p.callSign, "UA%d", 100 + i);
        const int x = 8 + (i * 7) % 33, y = 8 + (i * 11) % 33;
        for (int k = 0; k < 12; ++k) p.legs[k] = {x + k / 2, y + k / 3, 1 + i % 10, (i % 8) * 45, 0, 3, 0};
        p.legCount = 12;
        p.selected = i == 3;
        p.mark = i % 9 == 0 ? 2 : i % 7 == 0 ? -1 : 0;
    }
    airspace.storms.assign(10, Storm{});
    airspace.stormCount = 10;
    for (int i = 0; i < 10; ++i) {
        Storm& s = airspace.storms[size_t(i)];
        s.active = 1, s.appearTime = 0, s.picture = i + 5, s.heading = 90;
        s.x = s.startX = 40 + i * 50, s.y = s.startY = 60 + i * 45;
    }
    gameTime = 100;
}

void BM_PaintRadar(benchmark::State& state) {
    if (!makeRadar()) {
        state.SkipWithError("the radar could not be made");
        return;
    }
    fillTraffic();
    for (auto _ : state) {
        for (Storm& s : airspace.storms) s.x = s.startX, s.active = 1;  // keep them overhead
        // What the radar's idle task asks for every 5 game seconds.
        wm::invalidateRegion(radarWindow, scopeRegion);
        wm::updateWindow(radarWindow);
    }
    benchmark::DoNotOptimize(wm::screen().pixels.data());
}
BENCHMARK(BM_PaintRadar)->Unit(benchmark::kMicrosecond);

void BM_SweepStep(benchmark::State& state) {
    if (!makeRadar()) {
        state.SkipWithError("the radar could not be made");
        return;
    }
    running = 1;
    for (auto _ : state) {
        plat::advanceClock(6);
        radarIdle(-1);
    }
    running = 0;
    benchmark::DoNotOptimize(wm::screen().pixels.data());
}
BENCHMARK(BM_SweepStep)->Unit(benchmark::kMicrosecond);

}  // namespace

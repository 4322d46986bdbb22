// LIBS: qv_game
// One whole paint of the flight panel at 1024 x 768 with all 14 rows full: ground, two
// lines a row in the strip font, the selector decision, and the copy to the screen.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/game.h"
#include "app/layout.h"
#include "app/screen.h"
#include "displays/flight_panel.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "sim/airspace.h"

namespace {

// A main window of the big screen with the panel on it, showing 14 planes of every kind.
struct PanelScreen {
    wm::WindowId main = 0, panel = 0;
    PanelScreen() {
        wm::backend::resetAll();
        display::openDisplay(display::Backend::Headless);
        display::initDisplay(1024, 768, false);
        screenWidth = 1024;
        screenHeight = 768;
        slotCount = 14;
        setScreenLayout(makeLayout(1024, 768));
        wm::registerClass({"Bench_Main", wm::defaultWindowProc, nullptr, false});
        main = wm::createWindow("Bench_Main", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 1024, 768});
        createFlightPanel(main);
        panel = wm::childById(main, ID_FLIGHT_PANEL);

        airspace.objectTable.assign(2, MapObject{});
        std::snprintf(airspace.objectTable[0].name, 4, "04R");
        airspace.objectTable[0].isRunway = 1;
        std::snprintf(airspace.objectTable[1].name, 4, "ELM");
        airspace.objects = airspace.objectTable.data();
        airspace.objectCount = 2;
        airspace.planes.assign(14, Plane{});
        for (int i = 0; i < 14; ++i) {
            Plane& p = airspace.planes[size_t(i)];
            p.inPlay = 1;
            p.schedTime = 900 - 15 * i;
            p.startTime = i < 3 ? 0 : p.schedTime;
            p.announced = i < 3;
            p.origin = i % 2 ? 0 : -1;
            p.dest = 1;
            p.state = i == 4 ? WAITING : AIRBORNE;
            p.selected = i == 7;
            p.legCount = 1;
            p.legs[0] = RouteLeg{10, 10, 1 + i % 10, 45 * (i % 8), 0, i % 3 ? -1 : 1, 0};
            std::snprintf(p.callSign, sizeof p.callSign, "UA%d", 100 + i);
        }
        airspace.planeCount = 14;
        airspace.stripListCount = 14;
        running = 1;
        refreshFlightStrips();
    }
    ~PanelScreen() {
        running = 0;
        destroyFlightPanel();
        airspace.planes.clear();
        airspace.planeCount = 0;
        airspace.objects = nullptr;
        airspace.objectCount = 0;
        wm::backend::resetAll();
    }
};

void BM_FlightPanelPaint14Rows(benchmark::State& state) {
    PanelScreen screen;
    for (auto _ : state) {
        paintFlightPanel(screen.panel);
        wm::takeDirtyRects();  // what the display would upload, so the list does not grow
    }
}
BENCHMARK(BM_FlightPanelPaint14Rows);

}  // namespace

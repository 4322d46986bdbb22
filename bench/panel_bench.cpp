// LIBS: qv_game
// The control panel at 1024 x 768 on the headless display over the shipped backdrop: one
// whole paint (picture, status line, markers and the needle or the pressed VOR button with
// the target's name), as every composing click and every refresh after a step asks for.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/game.h"
#include "app/gfx/image.h"
#include "app/layout.h"
#include "app/screen.h"
#include "control/control_panel.h"
#include "control/orders.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "sim/airspace.h"

namespace {

// The panel on a bare main window with the real backdrop, and a plane to show, once.
Plane plane;
wm::WindowId panelWindow = 0;

bool makePanel() {
    static bool made = false;
    if (made) return true;
    if (!display::openDisplay(display::Backend::Headless)) return false;
    screenWidth = 1024;
    screenHeight = 768;
    if (!display::initDisplay(1024, 768, false)) return false;
    plat::useVirtualClock(1000);
    setScreenLayout(makeLayout(1024, 768));
    RgbImage picture;
    if (readImageFile(picture, std::string(QV_GAME_DIR) + "/grf/bkgnd10.grf", 2) != 0) return false;
    if (imageToBitmap(picture, backdrop) != 0) return false;
    wm::registerClass({"Bench_Main", wm::defaultWindowProc, nullptr, false});
    const wm::WindowId main = wm::createWindow("Bench_Main", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 1024, 768});
    if (!createControlPanel(main)) return false;
    panelWindow = wm::childById(main, ID_CONTROL_PANEL);

    static std::vector<MapObject> objects(2);
    std::strcpy(objects[0].name, "BOS");
    std::strcpy(objects[1].name, "R27");
    objects[1].isRunway = 1;
    airspace.objects = objects.data();
    airspace.objectCount = 2;
    plane = Plane{};
    plane.inPlay = 1;
    plane.state = AIRBORNE;
    std::strcpy(plane.callSign, "UA123");
    plane.legs[0] = RouteLeg{20, 20, 4, 90, 0, -1, 0};
    plane.legs[1] = RouteLeg{0, 0, 5, 45, 0, -1, 0};
    plane.legCount = 2;
    made = true;
    return true;
}

void paintWith(benchmark::State& state, int target) {
    if (!makePanel()) {
        state.SkipWithError("the control panel could not be made");
        return;
    }
    selectIntoPanel(&plane);
    PendingOrder.target = target;
    PendingOrder.hold = 0;
    for (auto _ : state) {
        wm::invalidateRect(panelWindow);
        wm::updateWindow(panelWindow);
    }
    benchmark::DoNotOptimize(wm::screen().pixels.data());
}

void BM_PaintControlPanelHeading(benchmark::State& state) { paintWith(state, -1); }
BENCHMARK(BM_PaintControlPanelHeading)->Unit(benchmark::kMicrosecond);

void BM_PaintControlPanelDirect(benchmark::State& state) { paintWith(state, 1); }
BENCHMARK(BM_PaintControlPanelDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

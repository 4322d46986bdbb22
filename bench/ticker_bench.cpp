// LIBS: qv_game
// The radio ticker on the headless screen at 1024 x 768: one pixel step (a single copy of
// the line rendered when it started), a step whose interval has not passed yet, and the
// start of a line (measuring and rendering its text once).
#include <benchmark/benchmark.h>

#include "app/game.h"
#include "app/layout.h"
#include "displays/ticker.h"
#include "platform/headless/headless.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"

namespace {

const char* const LINE = "Near miss: UA123 and DL45 at 5,000 ft, both turn right now";

// A main window of the big screen with the ticker on it.
struct TickerScreen {
    wm::WindowId main = 0;
    TickerScreen() {
        wm::backend::resetAll();
        display::openDisplay(display::Backend::Headless);
        display::initDisplay(1024, 768, false);
        plat::useVirtualClock(1000);
        screenWidth = 1024;
        screenHeight = 768;
        setScreenLayout(makeLayout(1024, 768));
        wm::registerClass({"Bench_Main", wm::defaultWindowProc, nullptr, false});
        main = wm::createWindow("Bench_Main", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 1024, 768});
        createTicker(main);
    }
    ~TickerScreen() {
        destroyTicker();
        wm::backend::resetAll();
    }
    // Keeps a line on its way: a new one as soon as the last has gone.
    void keepScrolling() {
        if (!tickerScrolling()) {
            postTicker(LINE, 12);
            tickerStep();
        }
    }
};

void BM_TickerPixelStep(benchmark::State& state) {
    TickerScreen screen;
    for (auto _ : state) {
        screen.keepScrolling();
        plat::advanceClock(11);
        benchmark::DoNotOptimize(tickerStep());
        wm::takeDirtyRects();  // what the display would upload, so the list does not grow
    }
}
BENCHMARK(BM_TickerPixelStep);

void BM_TickerStepNotDue(benchmark::State& state) {
    TickerScreen screen;
    screen.keepScrolling();
    for (auto _ : state) benchmark::DoNotOptimize(tickerStep());
}
BENCHMARK(BM_TickerStepNotDue);

void BM_TickerLineStart(benchmark::State& state) {
    TickerScreen screen;
    for (auto _ : state) {
        clearTicker();
        postTicker(LINE, 13);
        benchmark::DoNotOptimize(tickerStep());
    }
}
BENCHMARK(BM_TickerLineStart);

}  // namespace

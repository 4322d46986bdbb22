#pragma once
// The status displays on a bare main window of the headless screen: a backdrop of known
// pixels, the virtual clock, the shipped sounds on the headless mixer, and a record of the
// private messages the main window is sent.
#include <string>
#include <vector>

#include "displays/clock.h"
#include "displays/lamps.h"
#include "displays/ticker.h"
#include "sim/airspace.h"
#include "support/util.h"
#include "ui_main/bare_screen.h"

class DisplayTest : public BareScreen {
protected:
    static constexpr const char* MAIN_CLASS = "Test_DisplaysMain";

    void openScreen(int width, int height) {
        showResults() = 0;
        openBareScreen(width, height, MAIN_CLASS, mainProc);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(createTicker(main));
        ASSERT_TRUE(createClockAndScope(main));
        ASSERT_TRUE(createLamps(main));
        pump();
    }

    void SetUp() override { openScreen(800, 600); }

    void TearDown() override {
        destroyLamps();
        destroyClockAndScope();
        destroyTicker();
        airspace.planes.clear();
        airspace.planeCount = 0;
        closeBareScreen();
    }

    // A child display's pixels on the screen, as a picture of its own size.
    static Surface shot(int id) {
        Rect r = wm::windowRect(wm::childById(mainWindowOf(), id));
        Surface out(r.width(), r.height());
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) out.row(y)[x] = headless::screenPixel(r.left + x, r.top + y);
        return out;
    }

    static int& showResults() {
        static int count = 0;
        return count;
    }
    static wm::WindowId& mainWindowOf() {
        static wm::WindowId w = 0;
        return w;
    }

private:
    static intptr_t mainProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
        if (msg == wm::WM_CREATE) mainWindowOf() = w;
        if (msg == UM_SHOW_RESULT) ++showResults();
        if (msg == wm::WM_PAINT) return paintBackdrop(w);
        return wm::defaultWindowProc(w, msg, wp, lp);
    }
};

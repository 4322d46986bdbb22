#pragma once
// The control panel on a bare main window of the headless screen: a backdrop of known
// pixels, the virtual clock, the shipped click sounds on the headless mixer, three map
// objects (a VOR, a runway, a VOR) and one airborne plane to select.
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/control_panel.h"
#include "control/orders.h"
#include "sim/airspace.h"
#include "support/util.h"
#include "ui_main/bare_screen.h"

class PanelFixture : public BareScreen {
protected:
    static constexpr const char* MAIN_CLASS = "Test_PanelMain";
    static constexpr Pixel ORANGE = 0xFF9F52;
    static constexpr Pixel RED = 0xC80000;
    static constexpr Pixel BLACK = 0x000000;
    static constexpr Pixel WHITE = 0xFFFFFF;
    static constexpr Pixel HOLD_BLUE = 0x51DCFF;
    static constexpr Pixel RUNWAY_YELLOW = 0xDCDC00;

    void openScreen(int width, int height) {
        openBareScreen(width, height, MAIN_CLASS, mainProc);
        if (HasFatalFailure()) return;
        mainWindow = main;  // the composing operations find the panel through it
        panelEditTime = 0;

        airspace.objectTable.assign(3, MapObject{});
        std::strcpy(airspace.objectTable[0].name, "BOS");
        std::strcpy(airspace.objectTable[1].name, "R27");
        airspace.objectTable[1].isRunway = 1;
        std::strcpy(airspace.objectTable[2].name, "LGA");
        airspace.objects = airspace.objectTable.data();
        airspace.objectCount = 3;  // targets 0, 1, 2 and the hold at 3

        plane = Plane{};
        plane.inPlay = 1;
        plane.state = AIRBORNE;
        std::strcpy(plane.callSign, "UA123");
        plane.legCount = 1;
        plane.legs[0] = RouteLeg{20, 20, 5, 90, 0, -1, 0};

        ASSERT_TRUE(createControlPanel(main));
        panel = wm::childById(main, ID_CONTROL_PANEL);
        ASSERT_NE(panel, 0);
        origin = wm::clientToScreen(panel, {0, 0});
        pump();
    }

    void SetUp() override { openScreen(800, 600); }

    void TearDown() override {
        clearPanelPlane();
        destroyControlPanel();
        panelEditTime = 0;
        airspace.objectTable.clear();
        airspace.objects = nullptr;
        airspace.objectCount = 0;
        mainWindow = 0;
        closeBareScreen();
    }

    // Selects the plane into the panel and paints.
    void select() {
        selectIntoPanel(&plane);
        pump();
    }

    // The screen pixel at panel point (x, y).
    Pixel at(int x, int y) const { return headless::screenPixel(origin.x + x, origin.y + y); }
    bool untouched(int x, int y) const { return at(x, y) == backdropAt(origin.x + x, origin.y + y); }
    // How many pixels of `r` (panel coordinates) are exactly `p`.
    int countIn(Rect r, Pixel p) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) == p;
        return n;
    }

    // How many pixels of `r` the panel drew in a shade of `colour` on black: text, whose
    // edges are blended with the black background.
    int countText(Rect r, Pixel colour) const {
        const int want[3] = {int(colour.rgb >> 16) & 0xFF, int(colour.rgb >> 8) & 0xFF, int(colour.rgb) & 0xFF};
        const int m = want[0] >= want[1] && want[0] >= want[2] ? 0 : want[1] >= want[2] ? 1 : 2;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (untouched(x, y)) continue;
                const Pixel p = at(x, y);
                const int got[3] = {int(p.rgb >> 16) & 0xFF, int(p.rgb >> 8) & 0xFF, int(p.rgb) & 0xFF};
                const double k = double(got[m]) / want[m];
                bool shade = k >= 0.5;
                for (int i = 0; i < 3; ++i) shade = shade && std::abs(got[i] - k * want[i]) <= 12;
                n += shade;
            }
        return n;
    }

    // A left click at panel point (x, y), through the input path, then the paint.
    void clickPanelAt(int x, int y) {
        headless::click(origin.x + x, origin.y + y);
        pump();
    }

    // The number of sounds started since the last call.
    static size_t soundsStarted() {
        const size_t n = plat::playedSounds().size();
        stopAllSounds();
        plat::clearPlayedSounds();
        return n;
    }

    wm::WindowId panel = 0;
    Point origin;
    Plane plane;

private:
    static intptr_t mainProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
        if (msg == wm::WM_PAINT) return paintBackdrop(w);
        return wm::defaultWindowProc(w, msg, wp, lp);
    }
};

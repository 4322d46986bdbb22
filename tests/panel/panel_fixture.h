#pragma once
// The control panel on a bare main window of the headless screen: a backdrop of known
// pixels, the virtual clock, the shipped click sounds on the headless mixer, three map
// objects (a VOR, a runway, a VOR) and one airborne plane to select.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/screen.h"
#include "control/control_panel.h"
#include "control/orders.h"
#include "media/sound.h"
#include "platform/headless/headless.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/util.h"

class PanelFixture : public ::testing::Test {
protected:
    static constexpr const char* MAIN_CLASS = "Test_PanelMain";
    static constexpr Pixel ORANGE = 0xFF9F52;
    static constexpr Pixel RED = 0xC80000;
    static constexpr Pixel BLACK = 0x000000;
    static constexpr Pixel WHITE = 0xFFFFFF;
    static constexpr Pixel HOLD_BLUE = 0x51DCFF;
    static constexpr Pixel RUNWAY_YELLOW = 0xDCDC00;

    // A backdrop pixel nobody draws by accident: its blue is never one of the panel's colours.
    static Pixel backdropAt(int x, int y) { return Pixel((x * 3) & 0xFF) << 16 | Pixel((y * 5) & 0xFF) << 8 | 0x40; }

    void openScreen(int width, int height) {
        wm::backend::resetAll();
        headless::setWaitHook(nullptr);
        ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
        ASSERT_TRUE(display::initDisplay(width, height, false));
        plat::useVirtualClock(100000);
        screenWidth = width;
        screenHeight = height;
        setScreenLayout(makeLayout(width, height));
        backdrop = Bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) backdrop.row(y)[x] = backdropAt(x, y);
        ASSERT_TRUE(wm::registerClass({MAIN_CLASS, mainProc, nullptr, false}));
        main = wm::createWindow(MAIN_CLASS, "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, width, height});
        ASSERT_NE(main, 0);
        mainWindow = main;  // the composing operations find the panel through it
        programFolder = std::string(QV_GAME_DIR) + "/";
        Effects = 1;
        setMessageSink([](const std::string&, unsigned) { return int(IDOK); });
        ASSERT_TRUE(initSound());
        plat::clearPlayedSounds();
        running = 0;
        gameTime = 0;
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
        running = 0;
        gameTime = 0;
        panelEditTime = 0;
        airspace.objectTable.clear();
        airspace.objects = nullptr;
        airspace.objectCount = 0;
        mainWindow = 0;
        shutDownSound();
        plat::closeAudio();
        setMessageSink(nullptr);
        wm::backend::resetAll();
    }

    // Dispatches everything queued, paints included, the way the main loop does.
    static void pump() {
        wm::Message m;
        while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) {
            wm::translateMessage(m);
            wm::dispatchMessage(m);
        }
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

    wm::WindowId main = 0, panel = 0;
    Point origin;
    Plane plane;

private:
    static intptr_t mainProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
        if (msg == wm::WM_PAINT) {
            plat::DrawContext dc = wm::beginPaint(w);
            dc.bitBlt(0, 0, backdrop.width, backdrop.height, backdrop, 0, 0);
            wm::endPaint(w);
            return 0;
        }
        return wm::defaultWindowProc(w, msg, wp, lp);
    }
};

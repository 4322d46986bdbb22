#pragma once
// The status displays on a bare main window of the headless screen: a backdrop of known
// pixels, the virtual clock, the shipped sounds on the headless mixer, and a record of the
// private messages the main window is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/screen.h"
#include "displays/clock.h"
#include "displays/lamps.h"
#include "displays/ticker.h"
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

class DisplayTest : public ::testing::Test {
protected:
    static constexpr const char* MAIN_CLASS = "Test_DisplaysMain";

    // A backdrop pixel nobody draws by accident: it changes with every x and y.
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
        showResults() = 0;
        ASSERT_TRUE(wm::registerClass({MAIN_CLASS, mainProc, nullptr, false}));
        main = wm::createWindow(MAIN_CLASS, "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, width, height});
        ASSERT_NE(main, 0);
        programFolder = std::string(QV_GAME_DIR) + "/";
        Effects = 1;
        setMessageSink([](const std::string&, unsigned) { return int(IDOK); });
        ASSERT_TRUE(initSound());
        plat::clearPlayedSounds();
        running = 0;
        gameTime = 0;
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
        running = 0;
        gameTime = 0;
        airspace.planes.clear();
        airspace.planeCount = 0;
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

    wm::WindowId main = 0;

private:
    static intptr_t mainProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
        if (msg == wm::WM_CREATE) mainWindowOf() = w;
        if (msg == UM_SHOW_RESULT) ++showResults();
        if (msg == wm::WM_PAINT) {
            plat::DrawContext dc = wm::beginPaint(w);
            dc.bitBlt(0, 0, backdrop.width, backdrop.height, backdrop, 0, 0);
            wm::endPaint(w);
            return 0;
        }
        return wm::defaultWindowProc(w, msg, wp, lp);
    }
};

#pragma once
// A bare main window on the headless screen, for testing one display or control alone: a
// backdrop of known pixels, the virtual clock, the shipped sounds on the headless mixer and
// messages answered OK. The test's own fixture gives the main window's procedure (which
// paints the backdrop with paintBackdrop) and creates its children.
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/screen.h"
#include "media/sound.h"
#include "platform/headless/headless.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "sim/gametime.h"
#include "support/messages.h"
#include "support/options.h"

class BareScreen : public ::testing::Test {
protected:
    // A backdrop pixel nobody draws by accident: it changes with every x and y, and its blue
    // is never one of the game's colours.
    static Pixel backdropAt(int x, int y) { return Pixel((x * 3) & 0xFF) << 16 | Pixel((y * 5) & 0xFF) << 8 | 0x40; }

    // The screen at width x height with the main window of `className` over all of it, the
    // sounds ready and no shift running.
    void openBareScreen(int width, int height, const char* className, wm::WindowProc proc) {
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
        ASSERT_TRUE(wm::registerClass({className, proc, nullptr, false}));
        main = wm::createWindow(className, "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, width, height});
        ASSERT_NE(main, 0);
        programFolder = std::string(QV_GAME_DIR) + "/";
        Effects = 1;
        setMessageSink([](const std::string&, unsigned) { return int(IDOK); });
        ASSERT_TRUE(initSound());
        plat::clearPlayedSounds();
        running = 0;
        gameTime = 0;
    }

    // After the test's children are gone: no shift, no sound, a fresh backend.
    static void closeBareScreen() {
        running = 0;
        gameTime = 0;
        shutDownSound();
        plat::closeAudio();
        setMessageSink(nullptr);
        wm::backend::resetAll();
    }

    // The main window's WM_PAINT: the backdrop over the whole window.
    static intptr_t paintBackdrop(wm::WindowId w) {
        plat::DrawContext dc = wm::beginPaint(w);
        dc.bitBlt(0, 0, backdrop.width, backdrop.height, backdrop, 0, 0);
        wm::endPaint(w);
        return 0;
    }

    // Dispatches everything queued, paints included, the way the main loop does.
    static void pump() {
        wm::Message m;
        while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) {
            wm::translateMessage(m);
            wm::dispatchMessage(m);
        }
    }

    wm::WindowId main = 0;
};

#pragma once
// A headless screen, an owner window and a script of input steps: each time the program
// would wait, the next step runs. A dialog or menu still open when the steps run out is
// closed, so a test that goes wrong fails instead of hanging.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/windows/display.h"
#include "platform/headless/headless.h"
#include "platform/controls/menu.h"
#include "platform/windows/window.h"

struct UiFixture : ::testing::Test {
    wm::WindowId owner = 0;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    bool ranOut = false;
    // Command messages the owner got: (id, notification).
    std::vector<std::pair<int, int>> commands;

    void SetUp() override {
        ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
        ASSERT_TRUE(display::initDisplay(800, 600, false));
        wm::WindowClass cls;
        cls.name = "Test_Owner";
        cls.proc = [this](wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (msg == wm::WM_COMMAND) commands.push_back({int(wm::loWord(wp)), int(wm::hiWord(wp))});
            if (msg == wm::WM_PAINT) {
                plat::DrawContext dc = wm::beginPaint(w);
                dc.fillRect(wm::clientRect(w), rgb(0, 96, 96));
                wm::endPaint(w);
                return 0;
            }
            return wm::defaultWindowProc(w, msg, wp, lp);
        };
        ASSERT_TRUE(wm::registerClass(cls));
        owner = wm::createWindow("Test_Owner", "Owner", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 800, 600});
        ASSERT_NE(owner, 0);
        headless::setWaitHook([this] {
            if (next < steps.size()) {
                steps[next++]();
                return;
            }
            ranOut = true;
            for (wm::WindowId d : ui::openDialogs()) ui::endDialog(d, -99);
            if (ui::popupMenuOpen()) headless::pressKey(wm::VK_MENU);
        });
    }

    void TearDown() override {
        headless::setWaitHook(nullptr);
        wm::backend::resetAll();
        display::closeDisplay();
    }

    // Lets the queue run dry (paints, posted messages) outside any modal loop.
    static void drain() {
        wm::Message m;
        while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) {
            wm::translateMessage(m);
            wm::dispatchMessage(m);
        }
    }

    // The centre of a window on the screen.
    static Point centreOf(wm::WindowId w) {
        Rect r = wm::windowRect(w);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void clickOn(wm::WindowId w) {
        Point p = centreOf(w);
        headless::click(p.x, p.y);
    }
    static void pressWith(int modifier, int vk) {
        headless::keyDown(modifier);
        headless::pressKey(vk);
        headless::keyUp(modifier);
    }
    static wm::WindowId topDialog() {
        auto d = ui::openDialogs();
        return d.empty() ? 0 : d.back();
    }
    static wm::WindowId item(int id) { return ui::dialogItem(topDialog(), id); }
};

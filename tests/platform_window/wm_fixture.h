#pragma once
// A clean window system on the headless display for every test, a window class that records
// what it is sent, and a pump that runs the queue dry the way the main loop does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/headless/headless.h"
#include "platform/windows/window.h"

struct Received {
    wm::WindowId window;
    unsigned msg;
    uintptr_t wparam;
    intptr_t lparam;
};

class WmTest : public ::testing::Test {
public:
    using Handler = std::function<intptr_t(wm::WindowId, unsigned, uintptr_t, intptr_t, bool& handled)>;

protected:
    static constexpr const char* CLASS = "Test_Recorder";
    static constexpr const char* DBL_CLASS = "Test_DoubleClicks";

    void SetUp() override {
        wm::backend::resetAll();
        headless::setWaitHook(nullptr);
        ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
        ASSERT_TRUE(display::initDisplay(800, 600, false));
        plat::useVirtualClock(10000);
        received().clear();
        handlers().clear();
        ASSERT_TRUE(wm::registerClass({CLASS, recorderProc, nullptr, false}));
        ASSERT_TRUE(wm::registerClass({DBL_CLASS, recorderProc, nullptr, true}));
    }

    void TearDown() override {
        headless::setWaitHook(nullptr);
        wm::backend::resetAll();
    }

    // A shown popup (owner optional) or child of the recording class.
    wm::WindowId popup(Rect r, wm::WindowId owner = 0, const char* cls = CLASS) {
        return wm::createWindow(cls, "", wm::WS_POPUP | wm::WS_VISIBLE, r, owner);
    }
    wm::WindowId child(wm::WindowId parent, Rect r, int id = 0, const char* cls = CLASS) {
        return wm::createWindow(cls, "", wm::WS_CHILD | wm::WS_VISIBLE, r, parent, id);
    }

    // Takes and dispatches messages until none is left; true if the quit came out.
    static bool pump(unsigned flags = wm::PM_REMOVE) {
        wm::Message m;
        while (wm::peekMessage(m, flags)) {
            if (m.msg == wm::WM_QUIT) return true;
            wm::translateMessage(m);
            wm::dispatchMessage(m);
        }
        return false;
    }

    // The messages of one kind a window received, in order.
    static std::vector<Received> of(wm::WindowId id, unsigned msg) {
        std::vector<Received> out;
        for (const Received& r : received())
            if (r.window == id && r.msg == msg) out.push_back(r);
        return out;
    }
    static std::vector<unsigned> msgsOf(wm::WindowId id) {
        std::vector<unsigned> out;
        for (const Received& r : received())
            if (r.window == id) out.push_back(r.msg);
        return out;
    }

    static std::vector<Received>& received() {
        static std::vector<Received> r;
        return r;
    }
    // Per-window behaviour on top of recording; a handler that sets `handled` decides the answer.
    static std::map<wm::WindowId, Handler>& handlers() {
        static std::map<wm::WindowId, Handler> h;
        return h;
    }

    static intptr_t recorderProc(wm::WindowId id, unsigned msg, uintptr_t wp, intptr_t lp) {
        received().push_back({id, msg, wp, lp});
        auto it = handlers().find(id);
        if (it != handlers().end()) {
            bool handled = false;
            Handler h = it->second;
            intptr_t r = h(id, msg, wp, lp, handled);
            if (handled) return r;
        }
        return wm::defaultWindowProc(id, msg, wp, lp);
    }
};

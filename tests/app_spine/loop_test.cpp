#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loop.h"
#include "platform/windows/display.h"
#include "platform/headless/headless.h"
#include "platform/windows/window.h"
#include "support/globals.h"

namespace {

std::vector<std::string> ran;
int busySlot = -1;

template <int N>
int task() {
    ran.push_back(std::to_string(N));
    return busySlot == N ? 1 : 0;
}

struct LoopTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
        ASSERT_TRUE(display::initDisplay(800, 600, false));
        ran.clear();
        busySlot = -1;
        paused = 0;
        IdleTask all[] = {task<0>, task<1>, task<2>, task<3>, task<4>, task<5>};
        for (int i = 0; i < IDLE_SLOTS; ++i) setIdleTask(static_cast<IdleSlot>(i), all[i]);
    }
    void TearDown() override {
        for (int i = 0; i < IDLE_SLOTS; ++i) setIdleTask(static_cast<IdleSlot>(i), nullptr);
        paused = 0;
        wm::backend::resetAll();
        display::closeDisplay();
    }
};

}  // namespace

TEST_F(LoopTest, EveryTaskRunsEveryPassInTheFixedOrder) {
    EXPECT_EQ(idlePass(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    // One busy task makes the pass busy, and the tasks after it still run.
    ran.clear();
    busySlot = 2;
    EXPECT_EQ(idlePass(), -1);
    EXPECT_EQ(ran.size(), 6u);
}

TEST_F(LoopTest, PausedRunsNoTask) {
    busySlot = 0;
    paused = 1;
    EXPECT_EQ(idlePass(), 0);
    EXPECT_TRUE(ran.empty());
}

TEST_F(LoopTest, AQuitPostedInsideANestedPumpReachesTheMainLoop) {
    constexpr unsigned UM_ANIMATE = wm::WM_USER + 1;
    int pumpsAfterQuit = 0;
    ASSERT_TRUE(wm::registerClass({"Test_Animation",
                                   [&](wm::WindowId id, unsigned msg, uintptr_t w, intptr_t l) -> intptr_t {
                                       if (msg != UM_ANIMATE) return wm::defaultWindowProc(id, msg, w, l);
                                       // A blocking animation: it pumps while it waits, and the
                                       // player quits in the middle of it.
                                       for (int frame = 0; frame < 5; ++frame) {
                                           if (frame == 2) wm::postQuit(7);
                                           pumpMessages();
                                           if (wm::quitPending()) ++pumpsAfterQuit;
                                       }
                                       return 0;
                                   },
                                   nullptr, false}));
    wm::WindowId w = wm::createWindow("Test_Animation", "", wm::WS_POPUP, {0, 0, 10, 10});
    ASSERT_NE(w, 0);
    wm::postMessage(w, UM_ANIMATE);
    EXPECT_EQ(runMessageLoop(), 7);
    EXPECT_EQ(pumpsAfterQuit, 3);
    wm::destroyWindow(w);
    wm::unregisterClass("Test_Animation");
}

TEST_F(LoopTest, TheAcceleratorTableSeesKeysBeforeTheWindow) {
    std::vector<unsigned> reached;
    ASSERT_TRUE(wm::registerClass({"Test_Keys",
                                   [&](wm::WindowId id, unsigned msg, uintptr_t w, intptr_t l) -> intptr_t {
                                       if (msg == wm::WM_KEYDOWN) reached.push_back(static_cast<unsigned>(w));
                                       return wm::defaultWindowProc(id, msg, w, l);
                                   },
                                   nullptr, false}));
    wm::WindowId w = wm::createWindow("Test_Keys", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 10, 10});
    wm::setFocus(w);
    setAcceleratorFilter([](const wm::Message& m) { return m.msg == wm::WM_KEYDOWN && m.wparam == wm::VK_SPACE; });
    headless::pressKey(wm::VK_SPACE);
    headless::pressKey('A');
    wm::postQuit(0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(reached, (std::vector<unsigned>{'A'}));
    setAcceleratorFilter(nullptr);
    wm::destroyWindow(w);
    wm::unregisterClass("Test_Keys");
}

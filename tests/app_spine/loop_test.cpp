/*
 * Tests the idle passes and the message loop: task order, pausing, a quit from a nested pump, key
 * filtering and sleeping until work is due. The fixture opens a headless display and fills every
 * idle slot with a task that records its number in a shared list, then empties the slots again.
 * The sleeping test swaps those tasks for its own and measures them against a virtual clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/loop.h"
#include "platform/windows/display.h"
#include "platform/headless/headless.h"
#include "platform/windows/clock.h"
#include "platform/windows/window.h"
#include "support/globals.h"

namespace {

std::vector<std::string> ran;
// The slot whose task claims work; -1 matches no task, so all report idle.
int busySlot = -1;

// A task takes no argument, so each N makes a separate function that knows its own slot.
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
        IdleTask all[] = {task<0>, task<1>, task<2>, task<3>, task<4>, task<5>, task<6>};
        // Keeps the list as long as the slot count, since the loop below reads one entry for each
        // slot.
        static_assert(std::size(all) == IDLE_SLOTS);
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
    EXPECT_EQ(ran, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    // One busy task makes the pass busy, and the tasks after it still run.
    ran.clear();
    busySlot = 2;
    EXPECT_EQ(idlePass(), -1);
    EXPECT_EQ(ran.size(), 7u);
}

TEST_F(LoopTest, PausedRunsNoTask) {
    // Slot 0 would make the pass return -1 if it ran, so a result of 0 also shows that it was
    // skipped.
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
                                           // Posted before this frame's pump, so frames 2, 3 and 4
                                           // each find the quit pending: the count of 3 expected
                                           // below. A nested pump that swallowed the quit would
                                           // lower it.
                                           if (frame == 2) wm::postQuit(7);
                                           pumpMessages();
                                           if (wm::quitPending()) ++pumpsAfterQuit;
                                       }
                                       return 0;
                                   },
                                   nullptr, false}));
    wm::WindowId w = wm::createWindow("Test_Animation", "", wm::WS_POPUP, {0, 0, 10, 10});
    ASSERT_NE(w, 0);
    // Posted rather than handled at once, so the animation runs inside the main loop and its pumps
    // are truly nested.
    wm::postMessage(w, UM_ANIMATE);
    EXPECT_EQ(runMessageLoop(), 7);
    EXPECT_EQ(pumpsAfterQuit, 3);
    wm::destroyWindow(w);
    // The window procedure holds references to this test's locals, so the window and class must go
    // before they do.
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
    // Returning true consumes the key: space stops here, while 'A' goes on to the focused window.
    setAcceleratorFilter([](const wm::Message& m) { return m.msg == wm::WM_KEYDOWN && m.wparam == wm::VK_SPACE; });
    headless::pressKey(wm::VK_SPACE);
    headless::pressKey('A');
    // The quit is already posted when the loop starts, yet the keys queued before it must still be
    // delivered.
    wm::postQuit(0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(reached, (std::vector<unsigned>{'A'}));
    setAcceleratorFilter(nullptr);
    wm::destroyWindow(w);
    wm::unregisterClass("Test_Keys");
}

namespace {
uint32_t nextDueAt = 0;
int periodicPasses = 0;
uint32_t latestLateness = 0;
// Due every 400 ms of the clock, like the game second; quits after ten seconds.
int periodicTask() {
    ++periodicPasses;
    uint32_t now = plat::clockMs();
    if (now >= nextDueAt) {
        latestLateness = std::max(latestLateness, now - nextDueAt);
        // Counted from now, not from the missed due time, so one late pass does not make the
        // following ones late too. Run on time, the work falls at 400, 800 and so on up to 10000.
        nextDueAt = now + 400;
    }
    if (now >= 10000) wm::postQuit(0);
    return 1;  // it claims work on every pass, as the game's tasks do
}
// Milliseconds left to wait. The comparison guards the unsigned subtraction: due at 800, a clock
// at 500 gives 300, and one at 900 gives 0 instead of wrapping round.
uint32_t periodicDue() { return nextDueAt > plat::clockMs() ? nextDueAt - plat::clockMs() : 0; }
}  // namespace

// The loop sleeps until the earliest due time instead of passing again and again, and wakes on
// time for it.
TEST_F(LoopTest, SleepsUntilTheEarliestTaskIsDue) {
    // The fixture's tasks were set without a due time; with them gone, only the two set below
    // decide when the loop wakes.
    for (int i = 0; i < IDLE_SLOTS; ++i) setIdleTask(static_cast<IdleSlot>(i), nullptr);
    plat::useVirtualClock(0);
    nextDueAt = 400;
    periodicPasses = 0;
    latestLateness = 0;
    setIdleTask(IDLE_SIMULATION, periodicTask, periodicDue);
    setIdleTask(IDLE_LAMPS, task<3>, [] { return IDLE_NEVER; });  // never due: never wakes the loop
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_GE(plat::clockMs(), 10000u);
    // Ten seconds hold 25 due times, with two passes to spare. The task claims work every time, so
    // a loop that kept passing instead of sleeping would go far over this.
    EXPECT_LE(periodicPasses, 10000 / 400 + 2);
    EXPECT_EQ(latestLateness, 0u);
    EXPECT_EQ(idleNextDue(), periodicDue());  // the never-due task does not pull it nearer
}

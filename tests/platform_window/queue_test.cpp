// The queue: order of posted, sent and input messages, the quit that outlives nested loops,
// timers on the virtual clock, key messages and their translation, and destruction.
#include "wm_fixture.h"

using namespace wm;

// A sent message goes straight into the window's procedure, so it is recorded before any pump
// runs. Posted messages wait for the pump and keep their posting order, and keyboard input waits
// until no posted message is left, even if it arrived first.
TEST_F(WmTest, SendRunsAtOncePostedComeInOrderAheadOfInput) {
    WindowId w = popup({0, 0, 100, 100});
    // Whatever creating and showing the window left in the queue is dispatched first and its
    // record dropped, so the exact lists compared below hold this test's messages only.
    pump();
    received().clear();
    headless::keyDown(VK_F2);  // input queued before the posts still comes after them
    postMessage(w, WM_USER + 1, 1);
    postMessage(w, WM_USER + 2, 2);
    EXPECT_EQ(sendMessage(w, WM_USER + 3), 0);
    ASSERT_EQ(msgsOf(w), (std::vector<unsigned>{WM_USER + 3}));
    pump();
    EXPECT_EQ(msgsOf(w), (std::vector<unsigned>{WM_USER + 3, WM_USER + 1, WM_USER + 2, WM_KEYDOWN}));
    EXPECT_FALSE(postMessage(9999, WM_USER));  // no such window
}

// The quit is posted two dispatches deep: the outer dispatch runs WM_USER, whose handler pumps,
// and that pump runs WM_USER + 1. The nested pump has to come back empty with the quit still
// pending, or the outer loop would never learn that the program is ending.
TEST_F(WmTest, QuitPostedInsideANestedPumpIsSeenByTheOuterLoop) {
    WindowId w = popup({0, 0, 100, 100});
    pump();
    bool nestedSawQuit = false;
    handlers()[w] = [&](WindowId id, unsigned msg, uintptr_t, intptr_t, bool& handled) -> intptr_t {
        if (msg == WM_USER) {  // a blocking animation pumping inside a handler
            handled = true;
            postMessage(id, WM_USER + 1);
            nestedSawQuit = pump();
        } else if (msg == WM_USER + 1) {
            handled = true;
            postQuit(7);
        }
        return 0;
    };
    postMessage(w, WM_USER);
    Message m;
    ASSERT_TRUE(peekMessage(m));
    dispatchMessage(m);
    EXPECT_FALSE(nestedSawQuit);
    // This also proves that the nested pump really ran WM_USER + 1; the false flag above would
    // look the same if it had done nothing.
    EXPECT_TRUE(quitPending());
    // A nested pump outside any handler marks itself; it is not handed the quit either.
    {
        // The mark lasts as long as this object, so the braces matter: the plain peek further down
        // must run after it is gone to be given the quit.
        NestedLoop nested;
        EXPECT_FALSE(pump());
        EXPECT_FALSE(getMessage(m));  // tells the nested caller to stop, leaves the quit queued
    }
    // PM_NOQUIT hides the quit even at the outermost level; the peek after it, without the flag,
    // takes it out along with the code given to postQuit.
    EXPECT_FALSE(pump(PM_REMOVE | PM_NOQUIT));
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.msg, WM_QUIT);
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_FALSE(quitPending());
}

// The condition passed to the loop never becomes true, so only the pending quit can end it. The
// loop must still enable the owner again on this way out, and the final pump shows that the quit
// was left for the outer loop.
TEST_F(WmTest, ModalLoopEndsOnAPendingQuitAndLeavesIt) {
    WindowId owner = popup({0, 0, 800, 600});
    WindowId dialog = popup({100, 100, 300, 200}, owner);
    postQuit(3);
    EXPECT_FALSE(runModalLoop(dialog, [] { return false; }));
    EXPECT_TRUE(quitPending());
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_TRUE(pump());
}

TEST_F(WmTest, TimersFireByIdAtTheirPeriodOnTheVirtualClock) {
    WindowId w = popup({0, 0, 100, 100});
    pump();
    uint32_t start = plat::clockMs();
    setTimer(w, 1, 100);
    setTimer(w, 2, 250);
    // Waiting for ever moves the clock straight to the next timer.
    EXPECT_TRUE(waitMessage(-1));
    // The wait stops at the nearer of the two timers, 100 rather than 250. Its tick is not
    // dispatched yet, so the handler installed next still records it.
    EXPECT_EQ(plat::clockMs() - start, 100u);
    std::vector<std::pair<uint32_t, uintptr_t>> fired;
    handlers()[w] = [&](WindowId, unsigned msg, uintptr_t wp, intptr_t, bool&) -> intptr_t {
        if (msg == WM_TIMER) fired.push_back({plat::clockMs() - start, wp});
        return 0;
    };
    // Each wait moves the clock to the next due time and the following pump delivers the tick, so
    // the recorded times are exact. The loop leaves as soon as the clock reads 1000, before the
    // ticks due then are dispatched; the pump after it collects them.
    while (plat::clockMs() - start < 1000) {
        pump();
        waitMessage(-1);
    }
    pump();
    std::vector<std::pair<uint32_t, uintptr_t>> expected;
    // Both periods are multiples of 50, so this step meets every due time. At 500 and 1000 both
    // timers are due and id 1 comes first, giving 10 ticks of timer 1 and 4 of timer 2.
    for (uint32_t t = 100; t <= 1000; t += 50) {
        if (t % 100 == 0) expected.push_back({t, 1});
        if (t % 250 == 0) expected.push_back({t, 2});
    }
    EXPECT_EQ(fired, expected);
    EXPECT_TRUE(killTimer(w, 1));
    EXPECT_FALSE(killTimer(w, 1));
    fired.clear();
    // The clock jumps from 1000 to 1500 in one go, past timer 2's due times of 1250 and 1500, yet
    // a single tick stamped 1500 comes out.
    plat::advanceClock(500);
    pump();
    EXPECT_EQ(fired, (std::vector<std::pair<uint32_t, uintptr_t>>{{1500, 2}}));  // one tick, no catch-up burst
}

TEST_F(WmTest, WaitingWithATimeoutAndNothingDueMovesTheClockByTheTimeout) {
    popup({0, 0, 100, 100});
    // A first paint still waiting would count as something to do and end the waits below early, so
    // it is pumped away first.
    pump();
    uint32_t start = plat::clockMs();
    EXPECT_FALSE(waitMessage(0));
    EXPECT_EQ(plat::clockMs(), start);
    EXPECT_FALSE(waitMessage(5));
    EXPECT_EQ(plat::clockMs() - start, 5u);
    // With no timer and no hook nothing could ever wake a wait for ever: it ends the program.
    EXPECT_TRUE(waitMessage(-1));
    EXPECT_TRUE(quitPending());
}

TEST_F(WmTest, KeysReachTheFocusAltMakesSystemKeysAndTypedTextBecomesChars) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId edit = child(main, {10, 10, 100, 30});
    setFocus(edit);
    pump();
    received().clear();

    headless::typeText("Ab");
    headless::keyDown(VK_MENU);
    // Letter key codes run on from VK_A, so this is the F key, pressed while Alt is still held.
    headless::pressKey(VK_A + ('F' - 'A'));
    headless::keyUp(VK_MENU);
    headless::pressKey(VK_RETURN);
    headless::pressKey(VK_NUMPAD7);
    pump();

    std::vector<unsigned> chars;
    for (const Received& r : of(edit, WM_CHAR)) chars.push_back(unsigned(r.wparam));
    EXPECT_EQ(chars, (std::vector<unsigned>{'A', 'b', '\r'}));
    auto sys = of(edit, WM_SYSKEYDOWN);
    // One is for Alt itself and one for F; the Return and keypad presses come after Alt is
    // released and arrive as plain WM_KEYDOWN.
    ASSERT_EQ(sys.size(), 2u);
    EXPECT_EQ(sys[0].wparam, unsigned(VK_MENU));
    EXPECT_EQ(sys[1].wparam, unsigned('F'));
    EXPECT_TRUE(sys[1].lparam & (1 << 29));  // the Alt bit
    auto syschar = of(edit, WM_SYSCHAR);
    ASSERT_EQ(syschar.size(), 1u);
    // The key message carries the key code 'F', while the character is lower case because Shift is
    // not held.
    EXPECT_EQ(syschar[0].wparam, unsigned('f'));
    // The keypad digit keeps its own number, and only WM_CHAR follows its key down.
    auto downs = of(edit, WM_KEYDOWN);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs.back().wparam, unsigned(VK_NUMPAD7));
    std::vector<unsigned> seq = msgsOf(edit);
    auto firstA = std::find(seq.begin(), seq.end(), WM_KEYDOWN);
    ASSERT_NE(firstA, seq.end());
    EXPECT_EQ(*(firstA + 1), WM_CHAR);  // the character comes before the key's release
}

TEST_F(WmTest, KeypadDigitsKeepTheirNumbersWhateverNumLockSays) {
    WindowId w = popup({0, 0, 100, 100});
    pump();
    for (bool on : {true, false}) {
        setNumLock(on);
        received().clear();
        headless::pressKey(VK_NUMPAD2);
        headless::pressKey(VK_DOWN);
        pump();
        auto downs = of(w, WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 2u);
        EXPECT_EQ(downs[0].wparam, unsigned(VK_NUMPAD2));
        EXPECT_EQ(downs[1].wparam, unsigned(VK_DOWN));
    }
    // The last pass of the loop set it to off, which gives the key press below a known start.
    EXPECT_FALSE(numLockOn());
    headless::pressKey(VK_NUMLOCK);  // the Num Lock key itself toggles it
    // No pump runs in between, so the toggle takes effect when the key is pressed, not when its
    // message is dispatched.
    EXPECT_TRUE(numLockOn());
}

// All the input, including the release of both keys, is queued before the pump starts. The
// modifiers seen in a message must therefore be those that held at its place in the queue, not the
// latest ones; otherwise Shift would already read as up.
TEST_F(WmTest, ShiftAndControlAreHeldDuringKeyAndMouseMessages) {
    WindowId w = popup({0, 0, 100, 100});
    pump();
    received().clear();
    bool shiftSeen = false;
    handlers()[w] = [&](WindowId, unsigned msg, uintptr_t, intptr_t, bool&) -> intptr_t {
        if (msg == WM_KEYDOWN && keyState(VK_SHIFT)) shiftSeen = true;
        return 0;
    };
    headless::keyDown(VK_SHIFT);
    headless::keyDown(VK_CONTROL);
    headless::click(10, 10);
    headless::pressKey(VK_TAB);
    headless::keyUp(VK_CONTROL);
    headless::keyUp(VK_SHIFT);
    pump();
    auto down = of(w, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wparam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_TRUE(shiftSeen);
    EXPECT_FALSE(keyState(VK_SHIFT));
}

// Focus, capture and a timer are placed on windows below the one destroyed, so the test also shows
// that destroying a parent clears state held by its descendants.
TEST_F(WmTest, DestroySendsDestroyToTheWindowThenItsChildrenAndPostsNothing) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId a = child(main, {0, 0, 10, 10}, 501);
    WindowId b = child(a, {0, 0, 5, 5});
    WindowId owned = popup({50, 50, 90, 90}, main);
    EXPECT_EQ(childById(main, 501), a);
    pump();
    setFocus(b);
    setCapture(a);
    setTimer(b, 1, 10);
    received().clear();
    ASSERT_TRUE(destroyWindow(main));
    std::vector<WindowId> order;
    for (const Received& r : received())
        if (r.msg == WM_DESTROY) order.push_back(r.window);
    // Owned popups go before their owner, and a parent before its children: owned, then main, then
    // a, then b inside a.
    EXPECT_EQ(order, (std::vector<WindowId>{owned, main, a, b}));
    for (WindowId id : {main, a, b, owned}) EXPECT_FALSE(isWindow(id));
    EXPECT_EQ(focus(), 0);
    EXPECT_EQ(capture(), 0);
    Message m;
    // The 10 ms timer on b would be long due after this jump if it had outlived its window.
    plat::advanceClock(100);
    EXPECT_FALSE(peekMessage(m));  // no quit, no timer, no paint left behind
    EXPECT_FALSE(destroyWindow(main));
}

// Creation answers 0 for each kind of refusal: -1 from WM_CREATE, an unknown class, and a child
// whose parent does not exist.
TEST_F(WmTest, CreateRefusedByTheProcedureGivesNoWindow) {
    ASSERT_TRUE(registerClass({"Test_Refuses",
                               [](WindowId id, unsigned msg, uintptr_t wp, intptr_t lp) -> intptr_t {
                                   return msg == WM_CREATE ? -1 : defaultWindowProc(id, msg, wp, lp);
                               },
                               nullptr, false}));
    EXPECT_EQ(createWindow("Test_Refuses", "", WS_POPUP, {0, 0, 10, 10}), 0);
    EXPECT_EQ(createWindow("No_Such_Class", "", WS_POPUP, {0, 0, 10, 10}), 0);
    EXPECT_EQ(createWindow(CLASS, "", WS_CHILD, {0, 0, 10, 10}, 12345), 0);
    // The window refused during WM_CREATE must be taken out again, not just reported as failed.
    EXPECT_TRUE(topLevelWindows().empty());
    EXPECT_FALSE(registerClass({CLASS, recorderProc, nullptr, false}));  // taken
    WindowId w = popup({0, 0, 10, 10});
    EXPECT_FALSE(unregisterClass(CLASS));  // a window of it still exists
    destroyWindow(w);
    EXPECT_TRUE(unregisterClass(CLASS));
}

TEST(WmPoints, PackedPointsKeepTheirSign) {
    // Each coordinate gets 16 bits, so -1 is stored as 0xFFFF and must be sign-extended on the way
    // back. The last case covers both ends of the range.
    struct Case { int x, y; } cases[] = {{0, 0}, {799, 599}, {-1, -5}, {-32768, 32767}};
    for (auto c : cases) {
        Point p = makePoint(packPoint(c.x, c.y));
        EXPECT_EQ(p, (Point{c.x, c.y}));
    }
    // x lies in the low half and y in the high half: (3, 4) has 0x00040003 as its low 32 bits.
    EXPECT_EQ(packPoint(3, 4) & 0xFFFF, 3);
    EXPECT_EQ((packPoint(3, 4) >> 16) & 0xFFFF, 4);
}

// Mouse input: capture, the cursor question asked of the parent first, double clicks only for
// classes that want them, clicks on disabled windows, activation and focus.
#include "wm_fixture.h"

using namespace wm;

TEST_F(WmTest, CaptureSendsTheMouseToTheCapturingWindow) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId a = child(main, {100, 100, 200, 200});
    WindowId b = child(main, {300, 100, 400, 200});
    // Delivers what creating the windows queued, so that the cleared record holds just the mouse
    // traffic.
    pump();
    received().clear();
    // The return value is the previous holder of the capture, and here there was none.
    EXPECT_EQ(setCapture(a), 0);
    // The point lies over b, yet a must get it. Relative to a's corner at (100, 100) it becomes
    // (250, 50).
    headless::mouseMove(350, 150);
    headless::mouseUp(350, 150);
    pump();
    ASSERT_EQ(of(a, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(makePoint(of(a, WM_MOUSEMOVE)[0].lparam), (Point{250, 50}));  // in a's own coordinates
    EXPECT_EQ(of(a, WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(of(b, WM_MOUSEMOVE).empty());
    EXPECT_TRUE(of(a, WM_SETCURSOR).empty() && of(b, WM_SETCURSOR).empty());  // no cursor question while captured

    releaseCapture();
    // Checked before the next pump: the notice arrives during releaseCapture itself, not through
    // the queue.
    ASSERT_EQ(of(a, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(capture(), 0);
    headless::mouseMove(360, 160);
    pump();
    ASSERT_EQ(of(b, WM_MOUSEMOVE).size(), 1u);
    // With the capture gone, the window under the mouse gets the move again: (360, 160) less b's
    // corner (300, 100).
    EXPECT_EQ(makePoint(of(b, WM_MOUSEMOVE)[0].lparam), (Point{60, 60}));
}

TEST_F(WmTest, TheCursorIsAskedOfTheParentFirst) {
    Surface pic(8, 8, 0xFFFFFF);
    Cursor hand = makeCursor(pic, {1, 1}, 0xFF00FF);
    Cursor arrow = makeCursor(pic, {0, 0}, 0xFF00FF);
    ASSERT_TRUE(registerClass({"Test_Hand", recorderProc, hand, false}));
    WindowId main = popup({0, 0, 800, 600});
    WindowId button = child(main, {10, 10, 60, 40}, 0, "Test_Hand");
    pump();
    // The parent leaves it to the default: the class cursor of the window under the mouse.
    headless::mouseMove(20, 20);
    pump();
    EXPECT_EQ(currentCursor(), hand);
    auto asked = of(main, WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 1u);
    // The question goes to the parent, but wparam names the window under the mouse. The low word
    // of lparam carries the hit code and the high word the mouse message that caused it.
    EXPECT_EQ(asked[0].wparam, uintptr_t(button));
    EXPECT_EQ(asked[0].lparam & 0xFFFF, HTCLIENT);
    EXPECT_EQ(unsigned(asked[0].lparam >> 16), WM_MOUSEMOVE);

    // A parent that answers keeps its own cursor.
    handlers()[main] = [&](WindowId, unsigned msg, uintptr_t, intptr_t, bool& handled) -> intptr_t {
        // Leaving handled untouched lets other messages take their usual course.
        if (msg != WM_SETCURSOR) return 0;
        // Marking the question as handled and returning 1 ends it here, so the button's class
        // cursor is not put back over the arrow.
        handled = true;
        setCursor(arrow);
        return 1;
    };
    headless::mouseMove(22, 22);
    pump();
    EXPECT_EQ(currentCursor(), arrow);
}

// Both limits are inclusive: a gap of exactly DOUBLE_CLICK_MS and a shift of 2 pixels still pair,
// while one millisecond or one pixel more gives a plain press. The clock is moved by hand, so the
// results don't depend on how fast the test runs.
TEST_F(WmTest, DoubleClicksOnlyForClassesThatAskAndOnlySoonAndNear) {
    struct Case {
        const char* what;
        bool wantsDouble;
        uint32_t gapMs;
        int dx;
        unsigned second;
    } cases[] = {
        {"quick, same place", true, 100, 0, WM_LBUTTONDBLCLK},
        {"at the interval", true, DOUBLE_CLICK_MS, 2, WM_LBUTTONDBLCLK},
        {"too late", true, DOUBLE_CLICK_MS + 1, 0, WM_LBUTTONDOWN},
        {"too far", true, 100, 3, WM_LBUTTONDOWN},
        {"class without double clicks", false, 100, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowId w = popup({0, 0, 200, 200}, 0, c.wantsDouble ? DBL_CLASS : CLASS);
        pump();
        received().clear();
        headless::click(50, 50);
        plat::advanceClock(c.gapMs);
        headless::click(50 + c.dx, 50);
        pump();
        std::vector<unsigned> downs;
        // Moves, releases and the rest are filtered out, leaving the order of the two kinds of
        // press.
        for (unsigned m : msgsOf(w))
            if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) downs.push_back(m);
        EXPECT_EQ(downs, (std::vector<unsigned>{WM_LBUTTONDOWN, c.second}));
        destroyWindow(w);
        // Puts time between the cases, so the last click here can't pair with the first click of
        // the next window at the same place.
        plat::advanceClock(1000);
    }
    // A third quick click starts a new pair instead of making another double.
    WindowId w = popup({0, 0, 200, 200}, 0, DBL_CLASS);
    pump();
    received().clear();
    headless::doubleClick(10, 10);
    headless::click(10, 10);
    pump();
    std::vector<unsigned> downs;
    for (unsigned m : msgsOf(w))
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) downs.push_back(m);
    // The double uses up the first two clicks, so the third counts as a first click although it is
    // quick and in place.
    EXPECT_EQ(downs, (std::vector<unsigned>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(WmTest, ClicksOnADisabledWindowAreDroppedAndADisabledChildPassesThemToItsParent) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId kid = child(main, {10, 10, 50, 50});
    pump();
    // The child stays visible but stops being a target: (20, 20) is inside it, and the press goes
    // to main instead.
    enableWindow(kid, false);
    received().clear();
    headless::click(20, 20);
    pump();
    EXPECT_TRUE(of(kid, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(of(main, WM_LBUTTONDOWN).size(), 1u);

    // With the top-level window disabled, no window is left to take the press. The cursor question
    // is still asked, with an error as the hit code.
    enableWindow(main, false);
    received().clear();
    headless::click(100, 100);
    pump();
    EXPECT_TRUE(of(main, WM_LBUTTONDOWN).empty());
    auto asked = of(main, WM_SETCURSOR);
    ASSERT_FALSE(asked.empty());
    // HTERROR is negative, so the masked low word has to be read as a signed 16-bit number before
    // the two can be equal.
    EXPECT_EQ(static_cast<int16_t>(asked[0].lparam & 0xFFFF), HTERROR);
}

TEST_F(WmTest, ClickingAPopupActivatesAndRaisesItAndFocusFollows) {
    WindowId a = popup({0, 0, 400, 400});
    WindowId b = popup({200, 200, 600, 600});
    pump();
    // The popup created last starts out active and focused.
    EXPECT_EQ(activeWindow(), b);
    EXPECT_EQ(focus(), b);
    received().clear();
    // (50, 50) belongs to a alone, outside the overlap from 200 to 400.
    headless::click(50, 50);
    pump();
    EXPECT_EQ(activeWindow(), a);
    // The list runs from bottom to top, so the raised window is at the back.
    EXPECT_EQ(topLevelWindows().back(), a);
    EXPECT_EQ(focus(), a);
    ASSERT_EQ(of(b, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(of(b, WM_ACTIVATE)[0].wparam, WA_INACTIVE);
    EXPECT_EQ(of(b, WM_KILLFOCUS).size(), 1u);
    // Both popups cover (300, 300), so the answer shows which one is on top.
    EXPECT_EQ(windowFromPoint({300, 300}), a);
}

TEST_F(WmTest, LosingTheDesktopFocusTellsThePopupsAndLetsGoOfKeys) {
    WindowId w = popup({0, 0, 800, 600});
    pump();
    headless::keyDown(VK_SHIFT);
    pump();
    EXPECT_TRUE(keyState(VK_SHIFT));
    received().clear();
    // No key-up is sent for Shift, so the key state must be cleared by the loss of focus itself;
    // otherwise Shift would seem held on return. The messages are checked without a pump, as they
    // arrive during the call.
    headless::setAppActive(false);
    EXPECT_FALSE(appActive());
    EXPECT_FALSE(keyState(VK_SHIFT));
    ASSERT_EQ(of(w, WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(of(w, WM_ACTIVATEAPP)[0].wparam, 0u);
    ASSERT_EQ(of(w, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(loWord(of(w, WM_ACTIVATE)[0].wparam), WA_INACTIVE);
    headless::setAppActive(true);
    // The record still holds the earlier WA_INACTIVE, hence the last entry is read.
    EXPECT_EQ(loWord(of(w, WM_ACTIVATE).back().wparam), WA_ACTIVE);
    // The desktop's close button arrives as the system's close command, which closes the window.
    headless::requestClose();
    // The close request is queued, so the window goes during the pump and not in the call before
    // it.
    pump();
    EXPECT_FALSE(isWindow(w));
}

TEST_F(WmTest, MinimizingTellsThePopupsTheirSizeAndTheActiveOneItsActivation) {
    WindowId w = popup({0, 0, 800, 600});
    pump();
    received().clear();
    display::minimizeWindow();
    EXPECT_TRUE(display::isMinimized());
    ASSERT_EQ(of(w, WM_SIZE).size(), 1u);
    EXPECT_EQ(of(w, WM_SIZE)[0].wparam, SIZE_MINIMIZED);
    ASSERT_EQ(of(w, WM_ACTIVATE).size(), 1u);
    // The low word of wparam holds the activation state and the high word the minimized flag, so
    // the two are read apart.
    EXPECT_EQ(loWord(of(w, WM_ACTIVATE)[0].wparam), WA_INACTIVE);
    EXPECT_EQ(hiWord(of(w, WM_ACTIVATE)[0].wparam), 1u);  // the minimized flag
    display::restoreWindow();
    EXPECT_FALSE(display::isMinimized());
    EXPECT_EQ(of(w, WM_SIZE).back().wparam, SIZE_RESTORED);
    // Here the whole wparam is compared, which also requires the minimized flag in the high word
    // to be clear again.
    EXPECT_EQ(of(w, WM_ACTIVATE).back().wparam, WA_ACTIVE);
    EXPECT_TRUE(paintPending());  // the whole picture comes back
}

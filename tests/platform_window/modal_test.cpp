// Modal loops and the message box: the owner disabled while they run and enabled after, the
// answers of Enter, Escape, Tab and clicks, the beep before the box, and its layout.
#include "wm_fixture.h"

#include "platform/sound/beep.h"
#include "platform/controls/msgbox.h"

using namespace wm;

namespace {

// Finds the box by its class, since messageBox hands back an answer and not a window. The result
// is 0 when no visible box exists, which the tests also use to check that it has gone.
WindowId openBox() {
    for (WindowId id : topLevelWindows())
        if (classNameOf(id) == MESSAGE_BOX_CLASS && isWindowVisible(id)) return id;
    return 0;
}

}  // namespace

// The wait hook runs when the loop has nothing left to take, and so drives the test from inside
// the loop. Its first two calls each queue a key that the dialog receives. The third queues a key
// and sets done in the same call, and the loop ends before delivering that key, which leaves two
// WM_KEYDOWN messages.
TEST_F(WmTest, ModalLoopDisablesItsOwnerAndEndsWhenDone) {
    WindowId owner = popup({0, 0, 800, 600});
    WindowId dialog = popup({100, 100, 300, 200}, owner);
    pump();
    bool done = false;
    bool ownerDisabledInside = false;
    int waits = 0;
    headless::setWaitHook([&] {
        ownerDisabledInside = !isWindowEnabled(owner);
        headless::pressKey(VK_SPACE);  // something for the loop to take
        if (++waits == 3) done = true;
    });
    EXPECT_TRUE(runModalLoop(dialog, [&] { return done; }));
    // Sampled in the hook, because the owner is enabled again by the time the loop returns.
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(activeWindow(), owner);
    EXPECT_EQ(of(dialog, WM_KEYDOWN).size(), 2u);  // the third press came after done
    EXPECT_EQ(modalDepth(), 0);
}

TEST_F(WmTest, ABoxOverADialogHandsBackToTheDialog) {
    // A dialog of the main window shows a message owned by the main window: when the box
    // goes, the dialog is active again and the main window stays disabled under it.
    WindowId main = popup({0, 0, 800, 600});
    WindowId dialog = popup({100, 100, 400, 300}, main);
    WindowId box = popup({150, 150, 350, 250}, main);
    pump();
    bool dialogDone = false, boxDone = false;
    WindowId activeAfterBox = 0;
    bool mainEnabledAfterBox = true;
    int waits = 0;
    // The hook is entered again while its first call is still running. Wait 1 belongs to the
    // dialog's loop and starts the box's loop inside it; wait 2 comes from that inner loop and
    // sets boxDone. Control then returns to the first call, which records the state and sets
    // dialogDone to end the outer loop.
    headless::setWaitHook([&] {
        ++waits;
        if (waits == 1) {
            EXPECT_TRUE(runModalLoop(box, [&] { return boxDone; }));
            activeAfterBox = activeWindow();
            mainEnabledAfterBox = isWindowEnabled(main);
            dialogDone = true;
        } else {
            boxDone = true;
        }
    });
    // The box was created last, so the dialog is made active first; it is then the window to
    // return to when the box's loop ends.
    setActiveWindow(dialog);
    EXPECT_TRUE(runModalLoop(dialog, [&] { return dialogDone; }));
    EXPECT_EQ(activeAfterBox, dialog);
    // The dialog's loop had already disabled main, so the inner loop must leave it that way. It
    // becomes enabled when the outer loop ends.
    EXPECT_FALSE(mainEnabledAfterBox);
    EXPECT_TRUE(isWindowEnabled(main));
    EXPECT_EQ(activeWindow(), main);
}

TEST_F(WmTest, MessageBoxAnswersByKeysAndClicks) {
    struct Case {
        const char* what;
        unsigned flags;
        std::function<void(WindowId box, const MessageBoxLayout&)> act;
        int expected;
    } cases[] = {
        {"Enter takes the first button", MB_YESNO, [](WindowId, auto&) { headless::pressKey(VK_RETURN); }, IDYES},
        {"Escape gives Cancel", MB_OKCANCEL | MB_ICONWARNING,
         [](WindowId, auto&) { headless::pressKey(VK_ESCAPE); }, IDCANCEL},
        {"Escape gives No", MB_YESNO | MB_ICONQUESTION, [](WindowId, auto&) { headless::pressKey(VK_ESCAPE); },
         IDNO},
        {"Escape on a lone OK", MB_OK | MB_ICONERROR, [](WindowId, auto&) { headless::pressKey(VK_ESCAPE); }, IDOK},
        {"Tab then Enter takes the second", MB_OKCANCEL,
         [](WindowId, auto&) {
             // The first button starts with the focus, so one Tab moves to the second and Enter
             // presses it.
             headless::pressKey(VK_TAB);
             headless::pressKey(VK_RETURN);
         },
         IDCANCEL},
        {"Shift+Tab wraps round", MB_YESNO,
         [](WindowId, auto&) {
             // Shift is held down around the Tab to step backwards; from the first button that
             // leads to the last, which is No.
             headless::keyDown(VK_SHIFT);
             headless::pressKey(VK_TAB);
             headless::keyUp(VK_SHIFT);
             headless::pressKey(VK_RETURN);
         },
         IDNO},
        {"a click on No", MB_YESNO,
         [](WindowId box, const MessageBoxLayout& l) {
             // Layout rectangles are relative to the box, while the simulated mouse works in
             // screen coordinates. The 5 pixels put the point inside the button and off its edge.
             Point p = clientToScreen(box, {l.buttons[1].left + 5, l.buttons[1].top + 5});
             headless::click(p.x, p.y);
         },
         IDNO},
        {"a press on Yes let go over No presses nothing", MB_YESNO,
         [](WindowId box, const MessageBoxLayout& l) {
             Point yes = clientToScreen(box, {l.buttons[0].left + 5, l.buttons[0].top + 5});
             Point no = clientToScreen(box, {l.buttons[1].left + 5, l.buttons[1].top + 5});
             headless::mouseDown(yes.x, yes.y);
             headless::mouseUp(no.x, no.y);
             // The mouse pair leaves the box open, so Escape is needed to end the loop; a Yes
             // taken from the press would show up as IDYES.
             headless::pressKey(VK_ESCAPE);
         },
         IDNO},
    };
    WindowId owner = popup({0, 0, 800, 600});
    pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool acted = false, ownerDisabled = false, boxDrawn = false;
        headless::setWaitHook([&] {
            // The hook can run many times for one box, but the input must be given once.
            if (acted) return;
            WindowId box = openBox();
            // Waits until the box is on screen and painted, as the caption pixel below is read
            // from the finished picture.
            if (!box || paintPending()) return;
            acted = true;
            ownerDisabled = !isWindowEnabled(owner);
            Rect r = windowRect(box);
            boxDrawn = headless::screenPixel(r.right - 6, r.top + 4) == 0x000080;  // the caption bar
            // Recomputes the layout to learn where the buttons are. Text, title and flags have to
            // match the messageBox call below, or the clicks would miss.
            c.act(box, layoutMessageBox("Are you sure?", "Quorvan", c.flags, 800, 600));
        });
        EXPECT_EQ(messageBox(owner, "Are you sure?", "Quorvan", c.flags), c.expected);
        EXPECT_TRUE(acted);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(boxDrawn);
        EXPECT_TRUE(isWindowEnabled(owner));
        EXPECT_EQ(openBox(), 0);
        EXPECT_FALSE(quitPending());
        // Clears leftover messages so that they don't reach the next case.
        pump();
    }
}

TEST_F(WmTest, MessageBoxBeepsByItsIconFirstAndAQuitClosesIt) {
    std::vector<unsigned> beeps;
    // The player runs inside messageBox, so looking for the box here proves the order of sound and
    // window.
    setBeepPlayer([&](unsigned kind, const std::vector<uint8_t>& samples) {
        EXPECT_FALSE(samples.empty());
        EXPECT_EQ(openBox(), 0);  // before the box shows
        beeps.push_back(kind);
    });
    WindowId owner = popup({0, 0, 800, 600});
    // The quit arrives while the box waits for input. The box closes as if cancelled but leaves
    // the quit pending, since the main loop has to see it too.
    headless::setWaitHook([] { postQuit(0); });
    EXPECT_EQ(messageBox(owner, "Gone", "Quorvan", MB_OKCANCEL | MB_ICONERROR), IDCANCEL);
    EXPECT_TRUE(quitPending());  // still there for the main loop
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(beeps, (std::vector<unsigned>{MB_ICONERROR}));
    // The player refers to the local beeps vector, so it must be removed before the test returns.
    setBeepPlayer(nullptr);
}

TEST(MessageBoxLayout, CentredWithButtonsInsideAndTextBesideTheIcon) {
    struct Case { unsigned flags; size_t buttons; bool icon; } cases[] = {
        {MB_OK, 1, false}, {MB_OKCANCEL | MB_ICONWARNING, 2, true}, {MB_YESNO | MB_ICONQUESTION, 2, true}};
    std::string longText(600, 'x');
    // A space at every seventh place gives words of at most six letters, so the text has places to
    // break.
    for (size_t i = 0; i < longText.size(); i += 7) longText[i] = ' ';
    for (auto c : cases) {
        for (const std::string& text : {std::string("Short."), longText}) {
            MessageBoxLayout l = layoutMessageBox(text, "Quorvan", c.flags, 800, 600);
            EXPECT_EQ(l.buttons.size(), c.buttons);
            EXPECT_EQ(l.icon.empty(), !c.icon);
            // The tolerance of 1 allows for the half pixel lost when an odd width or height is
            // halved.
            EXPECT_NEAR((l.box.left + l.box.right) / 2, 400, 1);
            EXPECT_NEAR((l.box.top + l.box.bottom) / 2, 300, 1);
            Rect client{0, 0, l.box.width(), l.box.height()};
            // A rectangle equals its intersection with the client area exactly when it lies wholly
            // inside it.
            for (const Rect& b : l.buttons) EXPECT_EQ(intersect(b, client), b);
            EXPECT_EQ(intersect(l.text, client), l.text);
            EXPECT_LT(l.text.bottom, l.buttons[0].top);
            if (c.icon) {
                EXPECT_GE(l.text.left, l.icon.right);
            }
        }
    }
    // Long text wraps into more lines instead of a wider box.
    MessageBoxLayout shortBox = layoutMessageBox("Short.", "Quorvan", MB_OK, 800, 600);
    MessageBoxLayout longBox = layoutMessageBox(longText, "Quorvan", MB_OK, 800, 600);
    // For a screen width of 800 the limit is 533 + 24 = 557 pixels.
    EXPECT_LE(longBox.box.width(), 800 * 2 / 3 + 24);
    EXPECT_GT(longBox.text.height(), 3 * shortBox.text.height());
}

// The samples are unsigned bytes, with silence at 128 rather than 0. A tone that began or ended
// far from 128 would jump there and be heard as a click.
TEST(Beep, EachIconHasItsOwnShortToneCentredOnSilence) {
    std::vector<std::vector<uint8_t>> tones;
    for (unsigned kind : {0u, unsigned(MB_ICONERROR), unsigned(MB_ICONQUESTION), unsigned(MB_ICONWARNING),
                          unsigned(MB_ICONINFORMATION)}) {
        std::vector<uint8_t> s = beepSamples(kind);
        ASSERT_FALSE(s.empty());
        // At BEEP_RATE samples a second, half that number is half a second.
        EXPECT_LE(s.size(), size_t(BEEP_RATE / 2));  // under half a second
        EXPECT_NEAR(s.front(), 128, 2);              // faded in and out: no click
        EXPECT_NEAR(s.back(), 128, 2);
        auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        EXPECT_GT(*hi - *lo, 60);  // audible
        // Compares with the tones gathered so far, so by the last kind all pairs have been
        // checked.
        for (const auto& t : tones) EXPECT_NE(t, s);
        tones.push_back(s);
    }
}

// Popup menus driven by the mouse and the keyboard, the item texts, and accelerators.
#include "platform/windows/keys.h"
#include "resources/accelerators.h"
#include "resources/menus.h"
#include "ui_fixture.h"

namespace {

using namespace ui;

// The tests address items by position, and the separator counts: Open 0, Locked 1, separator 2,
// More 3, Quit 4.
Menu sampleMenu() {
    return {{menuCommand(11, "&Open\tCtrl+O"), menuCommand(12, "&Locked", MF_GRAYED), menuSeparator(),
             menuPopup("&More", {menuCommand(21, "&First"), menuCommand(22, "&Second", MF_CHECKED)}),
             menuCommand(13, "&Quit")}};
}

// Opens menus at a fixed place and plays the user through `steps`, as trackPopupMenu doesn't
// return while the menu is open.
struct MenuTest : UiFixture {
    int track(const Menu& m, unsigned flags = TPM_LEFTBUTTON) { return trackPopupMenu(m, flags, {100, 100}, owner); }
    // The screen centre of item `index` of the popup at cascade level `level`.
    static Point itemPoint(size_t level, int index) {
        // at() throws if that level isn't open, so a submenu that failed to appear can't lead to a
        // wrong click.
        wm::WindowId w = openPopupWindows().at(level);
        // The item's rectangle is relative to its popup, while the mouse functions take screen
        // positions.
        Rect r = popupItemRect(w, index).offset(wm::windowRect(w).left, wm::windowRect(w).top);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Drains first, because the command may still be waiting for the owner when the menu returns.
    // Gives the id of the latest command, or 0 if there was none.
    int commandSent() {
        drain();
        return commands.empty() ? 0 : commands.back().first;
    }
};

TEST_F(MenuTest, MouseChoosesAnItemAndTheOwnerGetsItsCommand) {
    Rect placed;
    steps = {[&] {
                 placed = wm::windowRect(openPopupWindows().at(0));
                 Point p = itemPoint(0, 4);
                 headless::click(p.x, p.y);
             }};
    // Without TPM_RETURNCMD the result just says that something was chosen; the id, 13 for Quit,
    // goes to the owner as a command.
    EXPECT_EQ(track(sampleMenu()), 1);
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 100);
    EXPECT_EQ(commandSent(), 13);
    EXPECT_FALSE(popupMenuOpen());
}

TEST_F(MenuTest, GrayedItemsAndSeparatorsChooseNothing) {
    steps = {[] {
                 Point p = itemPoint(0, 1);
                 headless::click(p.x, p.y);
             },
             [] {
                 Point p = itemPoint(0, 2);
                 headless::click(p.x, p.y);
             },
             [] { headless::pressKey(wm::VK_ESCAPE, 27); }};
    // With TPM_RETURNCMD the result is the chosen id itself, so 0 means nothing was chosen. The
    // menu has to outlast both clicks for the Escape step to have its use.
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(commandSent(), 0);
}

TEST_F(MenuTest, HoveringOpensTheSubmenuBesideItsItem) {
    Rect parent, child;
    size_t shown = 0;
    steps = {[] {
                 Point p = itemPoint(0, 3);
                 // The mouse moves without a press, so hovering alone has to open the submenu.
                 headless::mouseMove(p.x, p.y);
             },
             [&] {
                 parent = wm::windowRect(openPopupWindows().at(0));
                 child = wm::windowRect(openPopupWindows().at(1));
                 shown = popupItems(openPopupWindows().at(1))->size();
                 Point p = itemPoint(1, 1);
                 headless::mouseMove(p.x, p.y);
                 headless::click(p.x, p.y);
             }};
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD), 22);
    // The submenu may overlap its parent by up to 4 pixels.
    EXPECT_GE(child.left, parent.right - 4);
    EXPECT_EQ(shown, 2u);
}

TEST_F(MenuTest, KeyboardMovesOpensAndChooses) {
    int hotAfterDowns = -2;
    steps = {// Down skips the separator: Open, Locked, More.
             [] {
                 headless::pressKey(wm::VK_DOWN);
                 headless::pressKey(wm::VK_DOWN);
                 headless::pressKey(wm::VK_DOWN);
             },
             [&] {
                 hotAfterDowns = popupHotItem(openPopupWindows().at(0));
                 // Right opens the submenu and lights its first item. A single Down therefore
                 // reaches Second, id 22, rather than First.
                 headless::pressKey(wm::VK_RIGHT);
                 headless::pressKey(wm::VK_DOWN);
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD), 22);
    EXPECT_EQ(hotAfterDowns, 3);
}

TEST_F(MenuTest, TheAmpersandLetterChoosesOrOpens) {
    // M belongs to an item with a submenu, so it opens that; F is then looked up in the submenu
    // and chooses First, id 21.
    steps = {[] { headless::pressKey('M', 'm'); }, [] { headless::pressKey('F', 'f'); }};
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD), 21);
    // A grayed item's letter lights it but chooses nothing.
    next = 0;
    steps = {[] { headless::pressKey('L', 'l'); }, [] { headless::pressKey(wm::VK_ESCAPE, 27); }};
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD), 0);
}

TEST_F(MenuTest, EscapeClosesOneLevelAndAPressOutsideDismisses) {
    size_t levelsAfterEscape = 0;
    steps = {[] {
                 headless::pressKey('M', 'm');
             },
             [] { headless::pressKey(wm::VK_ESCAPE, 27); },
             [&] {
                 levelsAfterEscape = openPopupWindows().size();
                 // Far from a menu opened at 100, 100, so this press is outside the one level
                 // still open.
                 headless::click(700, 500);
             }};
    EXPECT_EQ(track(sampleMenu()), 0);
    EXPECT_EQ(levelsAfterEscape, 1u);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(commandSent(), 0);
}

TEST_F(MenuTest, TheRightButtonChoosesOnlyWhenAskedFor) {
    auto rightClickQuit = [] {
        Point p = itemPoint(0, 4);
        headless::click(p.x, p.y, headless::RIGHT);
    };
    steps = {rightClickQuit};
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON), 13);
    next = 0;
    // Without TPM_RIGHTBUTTON the same click is ignored and the menu stays, so Escape is needed to
    // close it.
    steps = {rightClickQuit, [] { headless::pressKey(wm::VK_ESCAPE, 27); }};
    EXPECT_EQ(track(sampleMenu(), TPM_RETURNCMD), 0);
    EXPECT_FALSE(ranOut);
}

TEST_F(MenuTest, APopupNearTheEdgeStaysOnTheScreen) {
    Rect placed;
    steps = {[&] {
        placed = wm::windowRect(openPopupWindows().at(0));
        headless::pressKey(wm::VK_ESCAPE, 27);
    }};
    // Asks for a place 10 pixels from the bottom right corner of the 800 by 600 screen, where the
    // menu can't fit unless it is moved.
    trackPopupMenu(sampleMenu(), TPM_LEFTBUTTON, {790, 590}, owner);
    EXPECT_LE(placed.right, 800);
    EXPECT_LE(placed.bottom, 600);
    // An untouched rectangle would pass the two checks above, so this one shows that a real menu
    // was measured.
    EXPECT_GT(placed.width(), 0);
}

TEST(MenuText, SplitsLabelUnderlineAndHint) {
    // `underline` is an index into the label once the ampersand is gone, or -1 for none:
    // "Mi&nimize" gives 2, the n of "Minimize". A doubled ampersand stands for one real character
    // and underlines nothing, and the text after the tab becomes the hint.
    struct {
        const char* text;
        const char* label;
        int underline;
        const char* hint;
    } cases[] = {
        {"&New Game...", "New Game...", 0, ""},
        {"Mi&nimize", "Minimize", 2, ""},
        {"Exit\tAlt+F4", "Exit", -1, "Alt+F4"},
        {"&Schedule...\tCtrl+S", "Schedule...", 0, "Ctrl+S"},
        {"Fish && Chips", "Fish & Chips", -1, ""},
        {"800 x 600", "800 x 600", -1, ""},
    };
    for (const auto& c : cases) {
        ItemText t = splitItemText(c.text);
        EXPECT_EQ(t.label, c.label) << c.text;
        EXPECT_EQ(t.underline, c.underline) << c.text;
        EXPECT_EQ(t.hint, c.hint) << c.text;
    }
}

TEST(MenuTree, CheckAndGrayReachEveryItemOfAnId) {
    Menu system = subMenu(loadMenu(MENU_SYSTEM), 0);
    // Restore, Move, Size and Maximize share 4004 and are all grayed.
    int grayed = 0;
    for (const MenuItem& it : system.items)
        if (it.id == 4004) grayed += (it.state & MF_GRAYED) ? 1 : 0;
    EXPECT_EQ(grayed, 4);
    Menu options = subMenu(loadMenu(MENU_OPTIONS), 0);
    EXPECT_TRUE(checkMenuItem(options, 4051, true));  // inside a submenu
    EXPECT_TRUE(findMenuItem(options, 4051)->state & MF_CHECKED);
    EXPECT_TRUE(grayMenuItem(options, 4014, true));
    // An id that no item has is reported with false, and a submenu position past the end gives an
    // empty menu.
    EXPECT_FALSE(checkMenuItem(options, 9999, true));
    EXPECT_TRUE(subMenu(options, 99).items.empty());
}

TEST(MenuResources, PlaneMenuNumbersItsItemsByValue) {
    Menu plane = subMenu(loadMenu(MENU_PLANE), 0);
    ASSERT_EQ(plane.items.size(), 4u);
    // An item's id is the base of its group plus its value, so 4061 + 31 is vor31 and 4092 + 10 is
    // 10K.
    EXPECT_EQ(findMenuItem(plane, 4053 + 5)->text, "225");
    EXPECT_EQ(findMenuItem(plane, 4061 + 31)->text, "vor31");
    EXPECT_EQ(findMenuItem(plane, 4092 + 10)->text, "10K");
    EXPECT_EQ(findMenuItem(plane, 4106)->text, "---Hold---");
    EXPECT_EQ(plane.items[3].items.front().text, "Fast");
    EXPECT_TRUE(loadMenu(777).items.empty());
    // The radar names the VORs of the airport and drops the rest.
    EXPECT_TRUE(setMenuItemText(plane, 4061, "KOBAL"));
    EXPECT_EQ(findMenuItem(plane, 4061)->text, "KOBAL");
    // 4092 is 4061 + 31, so this removes vor31, although the same number serves as the base of the
    // 10K item above.
    EXPECT_TRUE(removeMenuItem(plane, 4092));
    EXPECT_EQ(findMenuItem(plane, 4092), nullptr);
    EXPECT_EQ(plane.items[1].items.size(), 32u);  // Hold and 31 VORs
    // The item is already gone, so a second removal reports false.
    EXPECT_FALSE(removeMenuItem(plane, 4092));
}

struct AcceleratorTest : UiFixture {
    // Presses `vk` with the `held` keys down and returns the command the owner received, or 0 if
    // no accelerator took the key. The queue is read by hand here, because a key message has to be
    // offered to translateAccelerator before it is dispatched.
    int commandFor(std::initializer_list<int> held, int vk) {
        commands.clear();
        for (int h : held) headless::keyDown(h);
        headless::keyDown(vk);
        wm::Message m;
        bool taken = false;
        while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) {
            // With Alt down a key arrives as WM_SYSKEYDOWN, so both messages count. Comparing with
            // `vk` leaves out the messages of the held keys themselves.
            if ((m.msg == wm::WM_KEYDOWN || m.msg == wm::WM_SYSKEYDOWN) && int(m.wparam) == vk)
                taken = translateAccelerator(owner, loadAccelerators(ACCELERATORS_MAIN), m);
            else
                wm::dispatchMessage(m);
        }
        // Released after the loop, so that the held keys still count as down while the key is
        // being translated.
        headless::keyUp(vk);
        for (int h : held) headless::keyUp(h);
        drain();
        if (!taken || commands.empty()) return 0;
        return commands.back().first;
    }
};

// S shows the rule: alone it gives 4040, with Ctrl 4006, and with Shift nothing, so an extra
// modifier isn't overlooked. Likewise the keypad's 8 gives 4026 while the 8 of the main keys gives
// nothing.
TEST_F(AcceleratorTest, ModifiersMustMatchAndTheKeypadIsApart) {
    struct {
        std::initializer_list<int> held;
        int vk, command;
    } cases[] = {
        {{}, 'F', 4042},
        {{wm::VK_MENU}, 'F', 500},
        {{wm::VK_MENU}, 'O', 501},
        {{}, 'O', 0},
        {{}, 'S', 4040},
        {{wm::VK_CONTROL}, 'S', 4006},
        {{wm::VK_SHIFT}, 'S', 0},
        {{wm::VK_MENU}, wm::VK_F4, 4003},
        {{}, wm::VK_F4, 0},
        {{}, wm::VK_NUMPAD8, 4026},
        {{}, wm::VK_NUMPAD9, 3},
        {{}, '8', 0},
        {{}, wm::VK_ADD, 4039},
        {{}, wm::VK_SUBTRACT, 4038},
        {{}, wm::VK_ESCAPE, 4013},
        {{}, wm::VK_PAUSE, 4014},
        {{}, wm::VK_RETURN, 506},
        {{}, wm::VK_SPACE, 4043},
        {{}, wm::VK_UP, 4035},
        {{}, wm::VK_DOWN, 4034},
    };
    for (const auto& c : cases) EXPECT_EQ(commandFor(c.held, c.vk), c.command) << "key " << c.vk;
}

}  // namespace

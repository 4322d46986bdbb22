// The main window, its menus, accelerators and hot spots, driven by keys and clicks.
#include "app/layout.h"
#include "app/screen.h"
#include "platform/controls/controls.h"
#include "platform/windows/clock.h"
#include "sim/gametime.h"
#include "program_fixture.h"

namespace {

using ui::MF_CHECKED;
using ui::MF_GRAYED;

// Each test fills steps before run(), and the program takes one step each time it would otherwise
// wait. What one step sends is therefore handled before the next step reads the result. The
// lambdas write into locals of the test by reference, which works because run() returns before
// those locals go away. The expectations stand after run(), when the program has shut down, so
// window state must be copied out inside a step.
struct MainWindowTest : ProgramFixture {};

// Each button gets two steps, one to click it and one to read its popup, so the program can open
// the menu in between.
TEST_F(MainWindowTest, MenusOpenUnderTheirButtonsWithTheirTexts) {
    struct Seen {
        Point at;
        std::vector<std::string> texts;
    };
    Seen file, options, help;
    // The returned step refers to the Seen object passed in, not to the parameter, so it stays
    // valid after look has returned. That object must outlive run().
    auto look = [](Seen& s) {
        return [&s] {
            Rect r = wm::windowRect(popup());
            s.at = {r.left, r.top};
            s.texts = popupTexts();
            // The menu has to go before the next button is clicked: popup() reads the first open
            // popup, which would otherwise still be this one.
            headless::pressKey(wm::VK_ESCAPE, 27);
        };
    };
    steps = {[] { clickAt(centre(screenLayout().fileButton)); }, look(file),
             [] { clickAt(centre(screenLayout().optionsButton)); }, look(options),
             [] { clickAt(centre(screenLayout().helpButton)); }, look(help), altF4};
    EXPECT_EQ(run(), 0);
    // The three menus share the top 39 and stand 62 pixels apart: 31, 93, 155.
    EXPECT_EQ(file.at, (Point{31, 39}));
    EXPECT_EQ(options.at, (Point{93, 39}));
    EXPECT_EQ(help.at, (Point{155, 39}));
    // The "-" entries are what popupTexts() puts for separators. An ampersand precedes the item's
    // letter, and the text after the tab is the key shown beside it.
    EXPECT_EQ(file.texts, (std::vector<std::string>{"&New Game...", "&End Game", "-", "Exit\tAlt+F4", "-", "&Replay Last Shift"}));
    EXPECT_EQ(options.texts,
              (std::vector<std::string>{"&Schedule...\tCtrl+S", "&Boss Key\tESC", "&Pause\tPAUSE", "Show &Hi Scores...", "-",
                                        "&Display Options", "So&unds", "Screen &Resolution", "&Auto Select New Planes", "-",
                                        "&Colour-Blind Safe Colours", "-", "Spoken &Orders (no microphone)"}));
    EXPECT_EQ(help.texts, (std::vector<std::string>{"&Demo Help", "-", "&About Quorvan 3.0..."}));
}

// Alt and the underlined letter of a button open its menu, as a click on the button does.
TEST_F(MainWindowTest, AltAndAButtonsLetterOpenItsMenu) {
    std::vector<std::vector<std::string>> seen;
    // Alt must stay down while the letter is pressed. A bare letter would not be the accelerator,
    // and an Alt left down would alter the keys of later steps.
    auto press = [](int vk) {
        return [vk] {
            headless::keyDown(wm::VK_MENU);
            headless::pressKey(vk);
            headless::keyUp(wm::VK_MENU);
        };
    };
    auto look = [&] {
        seen.push_back(popupTexts());
        headless::pressKey(wm::VK_ESCAPE, 27);
    };
    steps = {press('F'), look, press('O'), look, press('H'), look, altF4};
    EXPECT_EQ(run(), 0);
    // Stops the test here if a reading is absent, since the lines below index all three.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].front(), "&New Game...");
    EXPECT_EQ(seen[1].front(), "&Schedule...\tCtrl+S");
    EXPECT_EQ(seen[2], (std::vector<std::string>{"&Demo Help", "-", "&About Quorvan 3.0..."}));
}

// Loading a piece takes a while: the screen is shown first, the idle music follows.
TEST_F(MainWindowTest, TheIdleMusicStartsAfterTheScreenIsShown) {
    writeOptionsFile("Music=1\n");
    // The list of played pieces outlasts a single program run, so it is emptied before start-up to
    // keep earlier pieces out of the counts.
    plat::clearPlayedPieces();
    int presentsFirst = -1, piecesFirst = -1, piecesLater = -1;
    // The first step runs at the program's first wait. By then a picture must have been presented
    // but no idle piece started; the piece has to appear by the second wait.
    steps = {[&] {
                 presentsFirst = headless::presentCount();
                 piecesFirst = countPieces("mci/idle.mci");
             },
             [&] { piecesLater = countPieces("mci/idle.mci"); }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_GE(presentsFirst, 1);
    EXPECT_EQ(piecesFirst, 0);
    EXPECT_EQ(piecesLater, 1);
}

// Reads the menu twice, idle and with a shift running. Only one submenu is open at a time, so each
// pass takes three readings and merges them into one row of states.
TEST_F(MainWindowTest, OptionsMenuMarksFollowTheOptionsAndTheShift) {
    writeOptionsFile("AutoSelect=1\nShowGrid=0\nMusic=0\nEffects=1\nVoice=0\nResolution=2\nShowRoutes=1\n"
                     "MapDetails=0\nRadarSweep=1\nWindowed=0\n");
    std::vector<unsigned> idle, shift;
    // The order here is the column order of both expected rows below; an id added or moved must be
    // matched in each of them.
    const int ids[] = {4010, 4016, 4014, 4018, 4020, 4022, 4024, 4025, 4045, 4048, 4046, 4051, 4013, 4006};
    // Each submenu is opened in turn so that its items can be read too.
    auto openAll = [] { clickAt(centre(screenLayout().optionsButton)); };
    auto subs = [] {
        headless::pressKey('D', 'd');
    };
    // Escape closes the submenu that is open and leaves the main popup, so the next letter chooses
    // another submenu from it.
    auto soundsAndResolution = [] {
        headless::pressKey(wm::VK_ESCAPE, 27);
        headless::pressKey('U', 'u');
    };
    auto resolution = [] {
        headless::pressKey(wm::VK_ESCAPE, 27);
        headless::pressKey('R', 'r');
    };
    // Reads the main popup and the submenu open beside it.
    auto readInto = [&](std::vector<unsigned>& into) {
        // Called three times with the same vector. ~0u means not found yet, and since stateOf()
        // also returns ~0u for an absent item, a reading without the item leaves the state found
        // earlier in place.
        return [&into, &ids] {
            if (into.empty()) into.assign(std::size(ids), ~0u);
            for (size_t k = 0; k < std::size(ids); ++k)
                for (size_t level = 0; level < 2; ++level)
                    if (unsigned s = stateOf(ids[k], level); s != ~0u) into[k] = s;
        };
    };
    // Two levels are open at this point: the first Escape closes the submenu, the second the main
    // popup.
    auto closeAll = [] {
        headless::pressKey(wm::VK_ESCAPE, 27);
        headless::pressKey(wm::VK_ESCAPE, 27);
    };
    // running is changed only while no menu is open, so the second pass sees a menu opened during
    // the shift. It goes back to 0 before Alt+F4, which would otherwise ask a question.
    steps = {openAll, subs, readInto(idle), soundsAndResolution, readInto(idle), resolution, readInto(idle), closeAll,
             [] { running = 1; }, openAll, subs, readInto(shift), soundsAndResolution, readInto(shift), resolution,
             readInto(shift), closeAll, [] { running = 0; }, altF4};
    EXPECT_EQ(run(), 0);
    // One-letter names keep the rows aligned with the ids; the underscore is an item neither
    // checked nor grayed. For example, ShowGrid=0 leaves 4016 unmarked, Resolution=2 checks 4024
    // but not 4025, and Windowed=0 checks 4051.
    const unsigned C = MF_CHECKED, G = MF_GRAYED, _ = 0;
    //                                 4010 4016 4014   4018 4020 4022 4024 4025 4045 4048 4046 4051 4013 4006
    EXPECT_EQ(idle, (std::vector<unsigned>{C, _, G, _, C, _, C, _, _, C, C, C, G, G}));
    // Differs from the idle row in three places: 4014, 4013 and 4006 lose their gray once a shift
    // runs. The check marks depend on the options alone and stay as they were.
    EXPECT_EQ(shift, (std::vector<unsigned>{C, _, _, _, C, _, C, _, _, C, C, C, _, _}));
}

TEST_F(MainWindowTest, FileMenuGraysEndGameOnlyWithoutAShift) {
    unsigned idle = 0, shift = 0;
    auto open = [] { clickAt(centre(screenLayout().fileButton)); };
    steps = {open,
             [&] {
                 // The state has to be read while the popup is open; after Escape stateOf() would
                 // find no item and return ~0u.
                 idle = stateOf(4002);
                 headless::pressKey(wm::VK_ESCAPE, 27);
                 running = 1;
             },
             open,
             [&] {
                 shift = stateOf(4002);
                 headless::pressKey(wm::VK_ESCAPE, 27);
                 // With the shift still on, the closing Alt+F4 would bring up a question and add a
                 // message to the run.
                 running = 0;
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(idle, MF_GRAYED);
    EXPECT_EQ(shift, 0u);
}

// The option goes 0, 1, 0: the mouse switches it on and the letter switches it off again, so each
// way of choosing has its own visible effect.
TEST_F(MainWindowTest, AnItemChosenByMouseOrByItsLetterIsCarriedOut) {
    writeOptionsFile("AutoSelect=0\n");
    int afterMouse = -1, afterLetter = -1;
    // Item 8 is counted from zero with separators included: the first separator is 4, the three
    // submenus are 5 to 7, and the wanted item follows them.
    steps = {[] { clickAt(centre(screenLayout().optionsButton)); },
             [] { clickAt(popupItemPoint(0, 8)); },  // "&Auto Select New Planes"
             [&] {
                 afterMouse = AutoSelect;
                 // Alt+O opens the same menu from the keyboard; "a" chooses the item.
                 headless::keyDown(wm::VK_MENU);
                 headless::pressKey('O', 'o');
                 headless::keyUp(wm::VK_MENU);
             },
             [] { headless::pressKey('A', 'a'); },
             [&] { afterLetter = AutoSelect; },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(afterMouse, 1);
    EXPECT_EQ(afterLetter, 0);
    // The focus went back to the main window after the button, so Alt+O still worked.
    EXPECT_FALSE(ranOut);
}

TEST_F(MainWindowTest, EscapeAndPauseDoNothingWithoutAShift) {
    // The starting values are the opposite of what is expected, so a step that did not run shows
    // up as a failure.
    bool minimizedIdle = true, minimizedShift = false;
    int pausedIdle = -1, pausedShift = -1, resumedGameMusic = -1;
    std::string titleIdle, titlePaused, titleResumed;
    steps = {[] {
                 headless::pressKey(wm::VK_ESCAPE, 27);
                 headless::pressKey(wm::VK_PAUSE);
             },
             [&] {
                 minimizedIdle = display::isMinimized();
                 pausedIdle = paused;
                 titleIdle = wm::windowText(mainWindow);
                 // The shift is switched on by hand, without the start of a real one. Music is set
                 // directly as well, so that resuming has a piece to start.
                 running = 1;
                 Music = 1;
                 // Cleared before the pause, so the later count covers the pause and the resume
                 // together; exactly one game piece may start in that span.
                 plat::clearPlayedPieces();
                 headless::pressKey(wm::VK_PAUSE);
             },
             [&] {
                 pausedShift = paused;
                 titlePaused = wm::windowText(mainWindow);
                 headless::pressKey(wm::VK_PAUSE);
             },
             [&] {
                 titleResumed = wm::windowText(mainWindow);
                 resumedGameMusic = countPieces("mci/game.mci");
                 headless::pressKey(wm::VK_ESCAPE, 27);  // the boss key, now that a shift runs
             },
             [&] {
                 minimizedShift = display::isMinimized();
                 // Minimizing has paused the shift again, so both flags are put back for a plain
                 // exit without a question.
                 running = 0;
                 paused = 0;
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(minimizedIdle);
    EXPECT_EQ(pausedIdle, 0);
    EXPECT_EQ(titleIdle, "Quorvan");
    EXPECT_EQ(pausedShift, 1);
    EXPECT_EQ(titlePaused, "Quorvan (Paused)");
    EXPECT_EQ(titleResumed, "Quorvan");
    EXPECT_EQ(resumedGameMusic, 1);
    EXPECT_TRUE(minimizedShift);
}

TEST_F(MainWindowTest, TheResolutionInUseAsksNothing) {
    // 4024 is the item checked for Resolution=2, so choosing it changes nothing and no message may
    // appear.
    writeOptionsFile("Resolution=2\n");
    steps = {[] { dispatchCommand(4024); }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindowTest, ResolutionQuestionAnsweredNoKeepsAndYesEndsWithItWritten) {
    writeOptionsFile("Resolution=2\n");
    int afterNo = -1;
    // Taken in order, one for each question: the first choice of 4025 gets No, the second gets
    // Yes.
    answers = {IDNO, IDYES};
    // There is no Alt+F4 at the end because Yes has to end the program. If it did not, the steps
    // would run out, ranOut would be set and the exit code would be 99.
    steps = {[] { dispatchCommand(4025); }, [&] { afterNo = Resolution; }, [] { dispatchCommand(4025); }};
    EXPECT_EQ(run(), 0);  // Yes destroyed the window: the program ended by itself
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], formatMessage(22));
    EXPECT_EQ(afterNo, 2);
    // After No the option is still 2; only the confirmed change to 3 reaches the file.
    EXPECT_NE(optionsFileText().find("Resolution=3"), std::string::npos);
    EXPECT_FALSE(ranOut);
}

TEST_F(MainWindowTest, FullScreenToggleStaysOnNo) {
    writeOptionsFile("Windowed=0\n");
    answers = {IDNO};
    steps = {[] { dispatchCommand(4051); }, altF4};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], formatMessage(41));
    // No treats this setting differently from the resolution: the toggle from 0 to 1 is kept and
    // written although the question was declined.
    EXPECT_NE(optionsFileText().find("Windowed=1"), std::string::npos);
}

TEST_F(MainWindowTest, MusicSwitchedOnWithoutAShiftStartsTheIdlePieceOnce) {
    writeOptionsFile("Music=0\n");
    int idle = -1, game = -1;
    // Cleared in a step rather than before run(), so that anything played during start-up is left
    // out too.
    steps = {[] { plat::clearPlayedPieces(); },
             [] { dispatchCommand(4018); },
             [&] {
                 idle = countPieces("mci/idle.mci");
                 game = countPieces("mci/game.mci");
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(game, 0);
    EXPECT_NE(optionsFileText().find("Music=1"), std::string::npos);
}

TEST_F(MainWindowTest, AltF4DuringAShiftAsksAndCancelKeepsPlaying) {
    answers = {IDCANCEL};
    bool alive = false;
    // The first Alt+F4 meets a running shift and is cancelled. The second comes after running is 0
    // and closes without asking, which is why exactly one message is expected.
    steps = {[] { running = 1; }, altF4, [&] {
                 alive = mainWindow != 0;
                 running = 0;
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(alive);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], formatMessage(5));
}

TEST_F(MainWindowTest, AltF4EndsTheProgramWithTheOptionsWritten) {
    writeOptionsFile("ShowGrid=0\n");
    // The command flips ShowGrid from 0 to 1 in memory; finding 1 in the file after the exit shows
    // that closing wrote the options.
    steps = {[] { dispatchCommand(4016); }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_NE(optionsFileText().find("ShowGrid=1"), std::string::npos);
}

TEST_F(MainWindowTest, SystemBoxOpensTheSystemMenuAtItsCorner) {
    Point at;
    std::vector<std::string> texts;
    bool minimized = false, fullWhileMinimized = true, fullAgain = false;
    int pausedMinimized = -1, pausedRestored = -1;
    // A shift must be running here, or minimizing would have nothing to pause and the paused
    // checks would prove nothing.
    steps = {[] {
                 running = 1;
                 clickAt({4, 3});
             },
             [&] {
                 Rect r = wm::windowRect(popup());
                 at = {r.left, r.top};
                 texts = popupTexts();
                 headless::pressKey('N', 'n');  // Mi&nimize
             },
             [&] {
                 minimized = display::isMinimized();
                 fullWhileMinimized = display::isFullScreen();
                 pausedMinimized = paused;
                 // The state is copied first, because restoring brings back full screen and lifts
                 // the pause that this step is here to record.
                 display::restoreWindow();
             },
             [&] {
                 fullAgain = display::isFullScreen();
                 pausedRestored = paused;
                 running = 0;
             },
             altF4};
    // Placed after the steps but still before run(), which is what counts: the file is read at
    // start-up, and Windowed=0 makes the program begin in full screen.
    writeOptionsFile("Windowed=0\n");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(at, (Point{2, 7}));
    // Minimizing leaves full screen and pauses; coming back restores both.
    EXPECT_FALSE(fullWhileMinimized);
    EXPECT_EQ(pausedMinimized, 1);
    EXPECT_TRUE(fullAgain);
    EXPECT_EQ(pausedRestored, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-",
                                               "&Close\tAlt+F4"}));
    EXPECT_TRUE(minimized);
}

TEST_F(MainWindowTest, LosingTheDesktopFocusPausesAShiftButAMenuDoesNot) {
    int pausedByMenu = -1, pausedAway = -1, pausedBack = -1;
    steps = {[] {
                 running = 1;
                 clickAt(centre(screenLayout().helpButton));
             },
             [&] {
                 // An open menu takes the input from the main window, yet the program as a whole
                 // is still active, so the shift must go on.
                 pausedByMenu = paused;
                 headless::pressKey(wm::VK_ESCAPE, 27);
             },
             [] { headless::setAppActive(false); },
             [&] {
                 pausedAway = paused;
                 headless::setAppActive(true);
             },
             [&] {
                 pausedBack = paused;
                 running = 0;
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(pausedByMenu, 0);
    EXPECT_EQ(pausedAway, 1);
    EXPECT_EQ(pausedBack, 0);
}

// The rows and hot spots of both screens, the cursor rule and the clicks on them.
struct HotSpotTest : ProgramFixture, ::testing::WithParamInterface<int> {};

// Checks the cursor rule idle and in a shift, then the clicks, then the drawn selectors. Positions
// come from screenLayout(), so the same steps serve both sizes.
TEST_P(HotSpotTest, SelectorsArrowsAndTheCursorRule) {
    const bool big = GetParam() == 1024;
    writeOptionsFile(big ? "Resolution=3\n" : "Resolution=2\n");
    const int W = big ? 1024 : 800;
    std::vector<int> selected, scrolled;
    int rows = -1;
    bool arrowIdle = false, handRow = false, arrowAnnounced = false, handArrows = false, handBox = false;
    bool twoCursors = false, realCursorHand = false, litDrawn = false, lastRowDrawn = false, pastLastDrawn = true;
    steps = {[&] {
                 rows = slotCount;
                 twoCursors = handCursor() && arrowCursor() && handCursor() != arrowCursor();
                 // These callbacks are shared state outside the test and refer to its local
                 // vectors, so they must be emptied again before the test returns.
                 stripActions().selectable = [](int row) { return row != 3; };  // row 3: only announced
                 stripActions().select = [&](int row) { selected.push_back(row); };
                 stripActions().scroll = [&](int by) { scrolled.push_back(by); };
                 // Taken before running is set: the system box and row 0's selector both give the
                 // arrow while idle. At width 800 the second point is 620, 85, inside the selector
                 // from 610, 81 to 630, 93.
                 arrowIdle = cursorAt({4, 3}) == arrowCursor() && cursorAt({W - 180, 85}) == arrowCursor();
                 running = 1;
                 const Layout& l = screenLayout();
                 handBox = cursorAt({4, 3}) == handCursor();
                 handRow = cursorAt(centre(l.rowSelector(0))) == handCursor();
                 arrowAnnounced = cursorAt(centre(l.rowSelector(3))) == arrowCursor();
                 handArrows = cursorAt(centre(l.scrollUp)) == handCursor() && cursorAt(centre(l.scrollDown)) == handCursor();
                 // Rows are 37 pixels apart from 81, so row 2 begins at 155 and this point, at
                 // 160, lies in its selector. The real cursor is read in the next step, once the
                 // move has been handled.
                 headless::mouseMove(W - 180, 81 + 37 * 2 + 5);
             },
             [&] {
                 realCursorHand = wm::currentCursor() == handCursor();
                 const Layout& l = screenLayout();
                 Point two = centre(l.rowSelector(2));
                 // Row 2 can be selected and row 3 cannot, so a 3 among the recorded rows would
                 // mean the selectable rule was passed over.
                 headless::doubleClick(two.x, two.y);
                 clickAt(centre(l.rowSelector(3)));  // announced: nothing, and no arrow there
                 clickAt(centre(l.scrollUp));
                 clickAt(centre(l.scrollDown));
                 lightRow(5);
             },
             [&] {
                 const Layout& l = screenLayout();
                 // Lit and unlit selectors are the two pictures, as far as the rows go.
                 Rect lit = l.rowSelector(5), unlit = l.rowSelector(rows - 1), past = l.rowSelector(rows);
                 // Compares the whole picture pixel by pixel. The mask drops the top byte of the
                 // bitmap's value, which is not part of the colour, and an empty picture counts as
                 // no match instead of matching trivially.
                 auto matches = [](Rect r, const Bitmap& b) {
                     if (b.pixels.empty()) return false;
                     for (int y = 0; y < r.height(); ++y)
                         for (int x = 0; x < r.width(); ++x)
                             if (headless::screenPixel(r.left + x, r.top + y) != (b.at(x, y) & 0xFFFFFF)) return false;
                     return true;
                 };
                 litDrawn = matches(lit, selectorLit);
                 lastRowDrawn = matches(unlit, selectorUnlit);
                 // Rows count from zero, so the index rows is one past the last: 10 on the small
                 // screen, where 9 is the last. No selector may be drawn there.
                 pastLastDrawn = matches(past, selectorUnlit);
                 lightRow(-1);
                 running = 0;
                 // Drops the lambdas that refer to this test's locals.
                 stripActions() = {};
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(rows, big ? 14 : 10);
    EXPECT_TRUE(twoCursors);
    EXPECT_TRUE(arrowIdle);
    EXPECT_TRUE(handBox);
    EXPECT_TRUE(handRow);
    EXPECT_TRUE(arrowAnnounced);
    EXPECT_TRUE(handArrows);
    EXPECT_TRUE(realCursorHand);
    // A double click selects as a click does: the same row, by each of its presses.
    ASSERT_FALSE(selected.empty());
    for (int row : selected) EXPECT_EQ(row, 2);
    // One or two calls are accepted, since the second press of the double click may or may not
    // select again.
    EXPECT_LE(selected.size(), 2u);
    EXPECT_EQ(scrolled, (std::vector<int>{-1, 1}));
    EXPECT_TRUE(litDrawn);
    EXPECT_TRUE(lastRowDrawn);
    EXPECT_FALSE(pastLastDrawn);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, HotSpotTest, ::testing::Values(800, 1024));

// Works on makeLayout() alone, without starting the program.
TEST(Layout, WorkedValuesOfBothScreens) {
    Layout small = makeLayout(800, 600), big = makeLayout(1024, 768);
    // The button keeps its distance from the bottom right corner: 18 pixels from the right edge
    // and 44 from the bottom on both screens.
    EXPECT_EQ(small.execButton, (Rect{768, 488, 782, 556}));
    EXPECT_EQ(big.execButton, (Rect{992, 656, 1006, 724}));
    EXPECT_EQ(small.rowSelector(0), (Rect{610, 81, 630, 93}));
    // Row tops are 81 plus 37 a row: 81 + 9 * 37 = 414, and for the big screen's last row 81 + 13
    // * 37 = 562.
    EXPECT_EQ(small.rowSelector(9).top, 414);
    EXPECT_EQ(big.rowSelector(13).top, 562);
    // The column moves with the right edge: 610 + (1024 - 800) = 834.
    EXPECT_EQ(big.rowSelector(0).left, 834);
    EXPECT_EQ(small.scrollUp, (Rect{628, 69, 639, 78}));
    EXPECT_EQ(small.scrollDown, (Rect{628, 436, 639, 445}));
    // Both offsets follow the screen size: 628 + 224 = 852 across and 436 + 168 = 604 down.
    EXPECT_EQ(big.scrollDown, (Rect{852, 604, 863, 613}));
    // The radar is square on both screens, 539 pixels a side here and 686 on the big one.
    EXPECT_EQ(small.radar, (Rect{16, 61, 555, 600}));
    EXPECT_EQ(big.radar, (Rect{70, 70, 756, 756}));
    EXPECT_EQ(small.ticker.width(), 340);
    EXPECT_EQ(big.flightPanel, (Rect{869, 71, 1008, 612}));
    EXPECT_EQ(small.stripRows, 10);
    EXPECT_EQ(big.stripRows, 14);
    // Rows are tested top first, and nothing lies between them.
    EXPECT_EQ(small.selectorAt({615, 85}), 0);
    // Row 0 ends at 93 and row 1 starts at 118, so 95 falls in the gap and hits no row.
    EXPECT_EQ(small.selectorAt({615, 95}), -1);
    EXPECT_EQ(small.selectorAt({615, 414 + 37}), -1);  // an eleventh row does not exist
    EXPECT_EQ(big.selectorAt({840, 562 + 37}), -1);
}

// The game screen with a menu open at both sizes (QV_SCREENSHOTS=folder writes them there).
struct ScreenPictureTest : ProgramFixture, ::testing::WithParamInterface<int> {};

TEST_P(ScreenPictureTest, ScreenWithAMenuOpen) {
    const bool big = GetParam() == 1024;
    writeOptionsFile(big ? "Resolution=3\n" : "Resolution=2\n");
    // Null when the variable is not set; the test then checks the pixel and writes no picture.
    const char* out = std::getenv("QV_SCREENSHOTS");
    bool menuOnScreen = false;
    steps = {[] { clickAt(centre(screenLayout().optionsButton)); },
             [] { headless::pressKey('U', 'u'); },
             [&] {
                 // Present what is pending, then look at the menu's face colour under the button.
                 wm::Message m;
                 while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) wm::dispatchMessage(m);
                 Rect r = wm::windowRect(popup());
                 // The sample lies 8 pixels in from the left and 6 up from the bottom of the main
                 // popup, clear of its outer edge.
                 menuOnScreen = headless::screenPixel(r.left + 8, r.bottom - 6) == pixelOf(ui::FACE_COLOUR);
                 if (out) headless::saveScreenPng(std::string(out) + (big ? "/screen-1024-menu.png" : "/screen-800-menu.png"));
                 // Sounds is open beside the main popup, so it takes two presses to get back to
                 // the main window before Alt+F4.
                 headless::pressKey(wm::VK_ESCAPE, 27);
                 headless::pressKey(wm::VK_ESCAPE, 27);
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(menuOnScreen);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ScreenPictureTest, ::testing::Values(800, 1024));

}  // namespace

namespace {

// Covers two ways a shift ends, the result message and the End Game command, and compares which
// steps each one runs and in what order.
TEST_F(MainWindowTest, EndGameAndTheFinalScoreEndTheShiftStepByStep) {
    std::vector<std::string> calls;
    // Each recorder keeps its own name and a reference to the common list, so the list shows the
    // order of the calls across different hooks.
    auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    ShiftHooks& h = shiftHooks();
    h.clearTickerReport = record("report");
    h.clearTicker = record("ticker");
    h.clearStrips = record("strips");
    h.clearPanelPlane = record("panel");
    h.lampsOff = record("lamps");
    h.offerScore = record("score");
    h.gameOver = [](int) {};  // the empty sky would end the shift at the step of 15
    int runningAfterResult = -1, idleAfterEnd = -1, timeAfterSpace = -1, timeAfterResult = -1;
    std::vector<std::string> afterResult;
    steps = {[] {
                 running = 1;
                 // From 7 the next multiple of 15 is 15, so Space must bring the clock exactly
                 // there.
                 gameTime = 7;
                 lastTickTime = int(plat::clockMs());  // the clock task ticks no second before the check
                 headless::pressKey(wm::VK_SPACE, ' ');  // on to the next 15-second step
             },
             [&] {
                 timeAfterSpace = gameTime;
                 // Posted rather than handled on the spot, so its effects are read in the next
                 // step.
                 wm::postMessage(mainWindow, UM_SHOW_RESULT);
             },
             [&] {
                 runningAfterResult = running;
                 timeAfterResult = gameTime;
                 // Copied and then cleared, so the second ending is recorded on its own.
                 afterResult = calls;
                 calls.clear();
                 running = 1;
                 Music = 1;
                 plat::clearPlayedPieces();
                 dispatchCommand(4002);  // End Game, confirmed by the script's OK
             },
             [&] { idleAfterEnd = countPieces("mci/idle.mci"); },
             altF4};
    EXPECT_EQ(run(), 0);
    // The recorders refer to the local list, and TearDown would reset them only after that list is
    // gone.
    resetShiftHooks();
    EXPECT_EQ(timeAfterSpace, 15);
    EXPECT_EQ(runningAfterResult, 0);
    EXPECT_EQ(timeAfterResult, 0);
    EXPECT_EQ(afterResult, (std::vector<std::string>{"report", "ticker", "strips", "panel", "lamps", "score"}));
    // End Game clears the same four things in the same order, but without the report before them
    // or the score after them.
    EXPECT_EQ(calls, (std::vector<std::string>{"ticker", "strips", "panel", "lamps"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], formatMessage(5));
    EXPECT_EQ(idleAfterEnd, 1);
}

}  // namespace

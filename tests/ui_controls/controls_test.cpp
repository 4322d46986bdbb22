// The dialog controls driven by keys and clicks under the headless backend.
#include <cstdlib>

#include "platform/controls/controls.h"
#include "platform/drawing/image.h"
#include "resources/dialogs.h"
#include "sampler.h"
#include "ui_fixture.h"

namespace {

using namespace ui;

// Runs the sampler dialog while the queued `steps` play the user. A test fills `steps` first and
// then calls runSampler, which doesn't return until the dialog procedure ends the dialog. Results
// are therefore gathered in local variables by the steps and compared afterwards.
struct ControlsTest : UiFixture {
    std::vector<std::pair<int, int>> dialogCommands;  // (id, notification) the dialog proc saw
    // When false, a Cancel command is still recorded but leaves the dialog open, so a test must
    // close it with OK.
    bool cancelEnds = true;

    // The sampler with a procedure that fills the list and records every command; OK
    // ends with 1, Cancel with 2 unless the test keeps it open.
    int runSampler() {
        return dialogBox(samplerTemplate(), owner, [this](wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) -> intptr_t {
            if (msg == WM_INITDIALOG) {
                // The rows go in unsorted and one starts with a small letter, which gives the
                // sorting test something to put right.
                for (const char* row : {"Kestrel Field", "Alder Bay", "moor End", "Brackwater"})
                    listAddString(dialogItem(dlg, S_LIST), row);
                checkRadioButton(dlg, S_EASY, S_HARD, S_NORMAL);
                // The edit test relies on this limit of 8 characters.
                setEditLimit(dialogItem(dlg, S_NAME), 8);
                return 1;
            }
            if (msg == wm::WM_COMMAND) {
                const int id = int(wm::loWord(wp));
                // The low word of wp is the control's id and the high word its notification code.
                // The pair is stored before the dialog may end, so the command that closes it can
                // be found later too.
                dialogCommands.push_back({id, int(wm::hiWord(wp))});
                if (id == IDOK) endDialog(dlg, IDOK);
                if (id == IDCANCEL && cancelEnds) endDialog(dlg, IDCANCEL);
                return 1;
            }
            return 0;
        });
    }

    // Looks for the exact pair anywhere in the record. The record isn't cleared by runSampler, so
    // a test that runs the dialog twice clears it in between.
    bool sawCommand(int id, int code) const {
        for (auto c : dialogCommands)
            if (c.first == id && c.second == code) return true;
        return false;
    }
};

TEST_F(ControlsTest, TabVisitsTheStopsInTemplateOrderAndSkipsDisabledControls) {
    std::vector<int> visited;
    auto note = [&] { visited.push_back(wm::controlIdOf(wm::focus())); };
    // The first entry is the focus the dialog starts with, before a key is pressed. Seven Tabs and
    // one Shift+Tab follow, which makes nine entries in all.
    steps = {note};
    for (int i = 0; i < 7; ++i) {
        steps.push_back([] { headless::pressKey(wm::VK_TAB, '\t'); });
        // The focus is read in a step after the key press, not in the same one, so the dialog gets
        // its turn to handle the Tab.
        steps.push_back(note);
    }
    // Seven Tabs have gone once round the seven stops and are back at S_NORMAL, so stepping
    // backwards has to wrap from the first stop to the last, S_TALL.
    steps.push_back([] { pressWith(wm::VK_SHIFT, wm::VK_TAB); });
    steps.push_back(note);
    steps.push_back([] { clickOn(item(IDOK)); });
    EXPECT_EQ(runSampler(), IDOK);
    // The radio group is one stop at its checked button and, being first, starts with the
    // focus; the disabled check box and the labels are passed over.
    EXPECT_EQ(visited, (std::vector<int>{S_NORMAL, S_NAME, S_CLOUDS, S_LIST, IDOK, IDCANCEL, S_TALL, S_NORMAL, S_TALL}));
    EXPECT_FALSE(ranOut);
}

TEST_F(ControlsTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    // Focus in the edit field: Enter is the default OK.
    steps = {[] { wm::setFocus(item(S_NAME)); }, [] { headless::pressKey(wm::VK_RETURN, '\r'); }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_TRUE(sawCommand(IDOK, BN_CLICKED));

    // Focus on Cancel: Enter presses Cancel.
    dialogCommands.clear();
    // `next` is the position in `steps`; without setting it back, the second dialog would start
    // past the first of its new steps.
    next = 0;
    steps = {[] { wm::setFocus(item(IDCANCEL)); }, [] { headless::pressKey(wm::VK_RETURN, '\r'); }};
    EXPECT_EQ(runSampler(), IDCANCEL);
    // The record was cleared after the first run, so an OK found here would mean that Enter went
    // to the default button in spite of the focus on Cancel.
    EXPECT_FALSE(sawCommand(IDOK, BN_CLICKED));
}

TEST_F(ControlsTest, EscapeOnlySendsCancelAndTheDialogDecides) {
    cancelEnds = false;
    bool stillOpen = false;
    // The middle step looks for the dialog after Escape has been handled. The click on OK is then
    // what ends it, which the result IDOK confirms.
    steps = {[] { headless::pressKey(wm::VK_ESCAPE, 27); }, [&] { stillOpen = topDialog() != 0; },
             [] { clickOn(item(IDOK)); }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(sawCommand(IDCANCEL, BN_CLICKED));
}

TEST_F(ControlsTest, ListBoxSortsAndReportsClicksAndDoubleClicks) {
    std::vector<std::string> rows;
    // Neither start value is an expected result, so a step that didn't run shows up as a failure.
    int afterClick = -2, afterDouble = -2;
    steps = {[&] {
                 wm::WindowId list = item(S_LIST);
                 // The rows are read back by index, so this is the order the list keeps and not
                 // the order in which they were added.
                 for (int i = 0; i < listCount(list); ++i) rows.push_back(listText(list, i));
                 Rect r = wm::windowRect(list);
                 // Row 2, clicked once.
                 int rowH = dialogFont()->metrics().height;
                 // Aims at the middle of the third row: 2 pixels of edge, two full rows and half a
                 // row. With a row height of 16 that is 42 pixels below the top.
                 headless::click(r.left + 20, r.top + 2 + rowH * 2 + rowH / 2);
             },
             [&] {
                 afterClick = listSelection(item(S_LIST));
                 Rect r = wm::windowRect(item(S_LIST));
                 // Aims at the middle of row 0, so the selection has to move up from row 2.
                 headless::doubleClick(r.left + 20, r.top + 2 + dialogFont()->metrics().height / 2);
             },
             [&] {
                 afterDouble = listSelection(item(S_LIST));
                 // The sampler's procedure doesn't close on a double click, so Enter is needed to
                 // end the dialog.
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(runSampler(), IDOK);
    // Sorted without regard to case.
    EXPECT_EQ(rows, (std::vector<std::string>{"Alder Bay", "Brackwater", "Kestrel Field", "moor End"}));
    EXPECT_EQ(afterClick, 2);
    EXPECT_EQ(afterDouble, 0);
    EXPECT_TRUE(sawCommand(S_LIST, LBN_SELCHANGE));
    EXPECT_TRUE(sawCommand(S_LIST, LBN_DBLCLK));
}

TEST_F(ControlsTest, ListBoxScrollsWithItsBarAndKeys) {
    int topAfterArrow = -1, topAfterEnd = -1, selAfterEnd = -1, visible = 0;
    steps = {[&] {
                 wm::WindowId list = item(S_LIST);
                 // Drops the four rows added at the start, so that the counts and positions below
                 // refer to the new rows alone.
                 listReset(list);
                 // "Row A" to "Row T" are already in sorted order, so a row's index is also its
                 // letter's place in the alphabet.
                 for (int i = 0; i < 20; ++i) listAddString(list, "Row " + std::string(1, char('A' + i)));
                 visible = listVisibleRows(list);
                 Rect r = wm::windowRect(list);
                 // The down arrow at the bottom of the bar.
                 headless::click(r.right - 10, r.bottom - 8);
             },
             [&] {
                 topAfterArrow = listTopIndex(item(S_LIST));
                 // The click was on the scroll bar; the focus is set here so that End is sure to
                 // reach the list.
                 wm::setFocus(item(S_LIST));
                 headless::pressKey(wm::VK_END);
             },
             [&] {
                 topAfterEnd = listTopIndex(item(S_LIST));
                 selAfterEnd = listSelection(item(S_LIST));
                 headless::pressKey(wm::VK_ESCAPE, 27);
             }};
    EXPECT_EQ(runSampler(), IDCANCEL);
    // The test means nothing unless some rows are hidden, so a list that shows all 20, or no more
    // than one, stops it here.
    ASSERT_GT(visible, 1);
    ASSERT_LT(visible, 20);
    EXPECT_EQ(topAfterArrow, 1);
    EXPECT_EQ(selAfterEnd, 19);
    // End selects the last row and scrolls just far enough to show it at the bottom. If 6 rows
    // fit, the top row is 14 and rows 14 to 19 are visible.
    EXPECT_EQ(topAfterEnd, 20 - visible);
}

TEST_F(ControlsTest, EditFieldStopsAtItsLimitAndEditsItsSelection) {
    std::string full, replaced, afterBackspace;
    steps = {[] {
                 wm::setFocus(item(S_NAME));
                 // Ten letters against a limit of 8: the last two, "te", are refused and the rest
                 // stays.
                 headless::typeText("Marguerite");
             },
             [&] {
                 full = controlText(item(S_NAME));
                 // From 0 to -1 selects the whole text, so the first typed letter replaces it.
                 // This also makes room in a field that is full.
                 setEditSelection(item(S_NAME), 0, -1);
                 headless::typeText("Jo");
             },
             [&] {
                 replaced = controlText(item(S_NAME));
                 // Home puts the caret before the J and Right moves it behind, so Backspace
                 // removes the J and leaves "o".
                 headless::pressKey(wm::VK_HOME);
                 headless::pressKey(wm::VK_RIGHT);
                 headless::pressKey(wm::VK_BACK, 8);
             },
             [&] {
                 afterBackspace = controlText(item(S_NAME));
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_EQ(full, "Margueri");  // limit 8
    EXPECT_EQ(replaced, "Jo");
    EXPECT_EQ(afterBackspace, "o");
    EXPECT_TRUE(sawCommand(S_NAME, EN_CHANGE));
}

TEST_F(ControlsTest, RadioGroupKeepsOneCheckedByClickAndArrows) {
    std::vector<int> afterClick, afterArrow;
    // Lists the states in the order Easy, Normal, Hard, so that one comparison shows both which
    // button is checked and that the others are not.
    auto states = [] {
        return std::vector<int>{checkState(item(S_EASY)), checkState(item(S_NORMAL)), checkState(item(S_HARD))};
    };
    steps = {[] { clickOn(item(S_HARD)); },
             [&] {
                 afterClick = states();
                 // The click left the focus on Hard. Up moves to Normal, and the move itself
                 // checks the button without a further key.
                 headless::pressKey(wm::VK_UP);
             },
             [&] {
                 afterArrow = states();
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_EQ(afterClick, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(afterArrow, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(sawCommand(S_HARD, BN_CLICKED));
}

TEST_F(ControlsTest, DisabledCheckBoxIgnoresClicksAndEnabledOneToggles) {
    // Set to -1 so that an unread state can't pass for unchecked.
    int locked = -1, clouds = -1;
    steps = {[] { clickOn(item(S_LOCKED)); }, [] { clickOn(item(S_CLOUDS)); },
             [&] {
                 locked = checkState(item(S_LOCKED));
                 clouds = checkState(item(S_CLOUDS));
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_EQ(locked, BST_UNCHECKED);
    EXPECT_EQ(clouds, BST_CHECKED);
    // The disabled box must stay silent as well as unchecked: a command sent without a change of
    // state would fail here.
    EXPECT_FALSE(sawCommand(S_LOCKED, BN_CLICKED));
    EXPECT_TRUE(sawCommand(S_CLOUDS, BN_CLICKED));
}

TEST_F(ControlsTest, AButtonReleasedOutsideIsNoClick) {
    steps = {[] {
                 // The press starts on the check box but the release comes 200 pixels lower, so
                 // the pair must not count as a click.
                 Point p = centreOf(item(S_CLOUDS));
                 headless::mouseDown(p.x, p.y);
                 headless::mouseMove(p.x, p.y + 200);
                 headless::mouseUp(p.x, p.y + 200);
             },
             [] { headless::pressKey(wm::VK_RETURN, '\r'); }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_FALSE(sawCommand(S_CLOUDS, BN_CLICKED));
}

TEST_F(ControlsTest, TheCloseBoxSendsCloseWhichCancels) {
    steps = {[] {
        Rect r = wm::windowRect(topDialog());
        // The close box sits at the right end of the caption.
        headless::click(r.right - 12, r.top + 10);
    }};
    // The sampler's procedure ends the dialog for OK and Cancel commands alone, so this result
    // shows that the close request was turned into a Cancel command.
    EXPECT_EQ(runSampler(), IDCANCEL);
}

// Base units of 6 by 13 pixels mean x * 6 / 4 and y * 13 / 8, with halves rounded up. Position and
// size are rounded apart and then added: for the OK button 53 gives 79.5, so 80, and the width 45
// gives 67.5, so 68, which puts the right edge at 148.
TEST(DialogUnits, ConvertWithTheDialogFontsBaseUnits) {
    // The two rectangles are read differently: `dlu` holds x, y, width and height as a template
    // does, `px` holds left, top, right and bottom.
    struct {
        Rect dlu, px;
    } cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}},
        {{53, 147, 45, 14}, {80, 239, 80 + 68, 239 + 23}},  // the New Game dialog's OK button
        {{202, 172, 0, 0}, {303, 280, 303, 280}},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogUnitsToPixels(c.dlu), c.px);
}

// The sampler as a picture for the documentation (QV_SCREENSHOTS=folder writes it there).
TEST_F(ControlsTest, SamplerPicture) {
    // Null when the variable isn't set. The picture is then not saved, but the pixel check still
    // runs.
    const char* folder = std::getenv("QV_SCREENSHOTS");
    int white = 0;
    steps = {[] {
                 wm::setFocus(item(S_NAME));
                 headless::typeText("Morgan");
             },
             [] {
                 clickOn(item(S_CLOUDS));
                 listSetSelection(item(S_LIST), 1);
             },
             [&] {
                 // Lets the changes from the earlier steps reach the screen before a pixel is read
                 // or the picture saved.
                 drain();
                 // The edit field and the list are white wells inside the grey face.
                 Point e = centreOf(item(S_NAME));
                 // The probe sits 50 pixels right of the centre because it needs a spot without
                 // ink from the typed name.
                 white = headless::screenPixel(e.x + 50, e.y) == 0xFFFFFF;
                 if (folder) headless::saveScreenPng(std::string(folder) + "/dialog-controls.png");
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_TRUE(white);
}

}  // namespace

namespace {

struct TemplateTest : UiFixture {};

TEST_F(TemplateTest, EveryGameDialogBuildsWithItsControls) {
    for (int id : {DIALOG_NEW_GAME, DIALOG_CHOOSE_AIRPORT, DIALOG_CUSTOM_SKILL, DIALOG_SCHEDULE, DIALOG_HIGH_SCORES,
                   DIALOG_ABOUT, DIALOG_HELP}) {
        const DialogTemplate t = loadDialogTemplate(id);
        ASSERT_FALSE(t.controls.empty()) << id;
        // Holds the id of a control that couldn't be found, or stays -1. No real miss can be
        // mistaken for that, because controls with id -1 are left out of the search.
        int missing = -1;
        size_t made = 0;
        // The procedure does its checks and ends the dialog during WM_INITDIALOG, so no steps are
        // needed to close it.
        int result = dialogBox(t, owner, [&](wm::WindowId dlg, unsigned msg, uintptr_t, intptr_t) -> intptr_t {
            if (msg != WM_INITDIALOG) return 0;
            // This count includes the controls with id -1, which the search by id below can't
            // check.
            made = dialogControlOrder(dlg).size();
            for (const ControlTemplate& c : t.controls)
                if (c.id != -1 && !dialogItem(dlg, c.id)) missing = c.id;
            // 7 is neither IDOK nor IDCANCEL, so getting it back shows that the dialog ended
            // through this call.
            endDialog(dlg, 7);
            return 1;
        });
        EXPECT_EQ(result, 7) << id;
        EXPECT_EQ(made, t.controls.size()) << id;
        EXPECT_EQ(missing, -1) << id;
    }
    // An id without a dialog gives an empty template.
    EXPECT_TRUE(loadDialogTemplate(999).controls.empty());
}

TEST_F(TemplateTest, GroupBoxesStandBehindTheLabelsTheyFrame) {
    bool landingsShown = false, scoreShown = false;
    steps = {[&] {
        drain();
        // "Landings:" lies inside the "Planes" frame, which comes later in the template.
        for (wm::WindowId c : dialogControlOrder(topDialog())) {
            // For the label it is enough that some part shows. Control 1010 is held to more: the
            // bounds of its visible region must equal its whole window rectangle, so a frame
            // covering one side would fail.
            if (wm::windowText(c) == "Landings:") landingsShown = !wm::visibleRegion(c).empty();
            if (wm::controlIdOf(c) == 1010) scoreShown = wm::visibleRegion(c).bounds() == wm::windowRect(c);
        }
        headless::pressKey(wm::VK_RETURN, '\r');
    }};
    dialogBox(loadDialogTemplate(DIALOG_SCHEDULE), owner, [](wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) -> intptr_t {
        if (msg == wm::WM_COMMAND && wm::loWord(wp) == IDOK) endDialog(dlg, IDOK);
        return msg == wm::WM_COMMAND;
    });
    EXPECT_TRUE(landingsShown);
    EXPECT_TRUE(scoreShown);
}

TEST_F(TemplateTest, ArrowsStayInsideTheSkillGroup) {
    std::vector<int> checked;
    // Adds the id of each checked button, not just the first, so two buttons checked at once would
    // lengthen the list and fail the comparison.
    auto note = [&] {
        for (int id = 1000; id <= 1004; ++id)
            if (checkState(item(id))) checked.push_back(id);
    };
    const char* folder = std::getenv("QV_SCREENSHOTS");
    steps = {[] { headless::pressKey(wm::VK_DOWN); }, note, [] { headless::pressKey(wm::VK_DOWN); }, note,
             [] { headless::pressKey(wm::VK_UP); }, [] { headless::pressKey(wm::VK_UP); }, note,
             [&] {
                 drain();
                 if (folder) headless::saveScreenPng(std::string(folder) + "/dialog-new-game.png");
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    // The procedure starts on button 1003, both checked and focused. It returns 0 from
    // WM_INITDIALOG, which tells the dialog to leave the focus where it was put.
    dialogBox(loadDialogTemplate(DIALOG_NEW_GAME), owner, [](wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) -> intptr_t {
        if (msg == WM_INITDIALOG) {
            checkRadioButton(dlg, 1000, 1004, 1003);
            wm::setFocus(dialogItem(dlg, 1003));
            return 0;
        }
        if (msg == wm::WM_COMMAND && wm::loWord(wp) == IDOK) endDialog(dlg, IDOK);
        return msg == wm::WM_COMMAND;
    });
    // Hard, down to Custom, down again round to Easy (not into the name field of the next
    // group), then up twice round to Hard.
    EXPECT_EQ(checked, (std::vector<int>{1004, 1000, 1003}));
}

}  // namespace

namespace {

TEST_F(ControlsTest, ListRowsTabToTheirStops) {
    int firstInk = -1, left = 0;
    steps = {[&] {
                 wm::WindowId list = item(S_LIST);
                 listReset(list);
                 listSetTabStops(list, {20});  // 20 dialog units: 30 pixels
                 listAddString(list, "\tX");
                 drain();
                 Rect r = wm::windowRect(list);
                 left = r.left + 2 + 2;  // the well's edge and the row's margin
                 const int y0 = r.top + 2, rowH = dialogFont()->metrics().height;
                 // Scans column by column from the left, so the first hit is the leftmost ink of
                 // the row. The outer loop stops once firstInk is set. The limits leave out the
                 // edge on the left and the strip on the right where a scroll bar would be, as
                 // their pixels could be taken for ink.
                 for (int x = r.left + 2; x < r.right - 20 && firstInk < 0; ++x)
                     for (int y = y0; y < y0 + rowH; ++y)
                         if (headless::screenPixel(x, y) != 0xFFFFFF) {
                             firstInk = x;
                             break;
                         }
                 headless::pressKey(wm::VK_ESCAPE, 27);
             }};
    EXPECT_EQ(runSampler(), IDCANCEL);
    // The X starts at the stop, give or take its own side bearing.
    EXPECT_GE(firstInk, left + 30);
    EXPECT_LE(firstInk, left + 33);
}

}  // namespace

namespace {

TEST_F(ControlsTest, UnderlinedLettersPressTheirControls) {
    int hardAfterAlt = -1, focusAfterAlt = -1, easyAfterLetter = -1;
    std::string nameAfterLetters;
    steps = {[] {
                 wm::setFocus(item(S_NAME));
                 headless::typeText("he");  // an edit field keeps its letters
             },
             [] {
                 // Alt stays down while H is pressed, which makes it a shortcut although the focus
                 // is in an edit field. The plain "h" typed before went into the text.
                 headless::keyDown(wm::VK_MENU);
                 headless::pressKey('H', 'h');
                 headless::keyUp(wm::VK_MENU);
             },
             [&] {
                 nameAfterLetters = controlText(item(S_NAME));
                 hardAfterAlt = checkState(item(S_HARD));
                 // The shortcut has to move the focus as well as check the button; the next step
                 // depends on it, since a bare E would otherwise be typed into the name.
                 focusAfterAlt = wm::controlIdOf(wm::focus());
                 headless::pressKey('E', 'e');  // away from an edit field no Alt is needed
             },
             [&] {
                 easyAfterLetter = checkState(item(S_EASY));
                 headless::pressKey(wm::VK_RETURN, '\r');
             }};
    EXPECT_EQ(runSampler(), IDOK);
    EXPECT_EQ(nameAfterLetters, "he");
    EXPECT_EQ(hardAfterAlt, BST_CHECKED);
    EXPECT_EQ(focusAfterAlt, S_HARD);
    EXPECT_EQ(easyAfterLetter, BST_CHECKED);
}

}  // namespace

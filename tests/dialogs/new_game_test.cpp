// The New Game dialog driven by keys and clicks: what it shows when it opens, the bonus
// boxes under Easy, the airport choice, and what OK stores.
#include <cstdlib>

#include "dialog_driver.h"
#include "dialogs/new_game.h"
#include "platform/controls/msgbox.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/options.h"

namespace {

using namespace drive;

// The stored Skill value picks the button: Skill=2 must check 1002, the id that has no name in
// this list.
enum : int { EASY = 1000, NORMAL = 1001, HARD = 1003, CUSTOM = 1004, CHOOSE = 1005, AIRPORT = 1006 };
// CLOUDS and DIRECT are the boxes behind the StormTrak and DirectEntry options. LIST is in the
// Choose Airport dialog, so it can only be read while that one is open on top of New Game.
enum : int { NAME = 1010, CLOUDS = 1017, DIRECT = 1018, LIST = 1007 };

struct NewGameTest : DialogsFixture {
    // Reads the profile file itself rather than the game's variables. A key that was never written
    // comes back as "(none)", which lets a test tell "nothing stored" from a stored value.
    std::string gameKey(const std::string& key) { return readProfileString(iniFile(), "Game", key, "(none)"); }
};

TEST_F(NewGameTest, OpensWithTheStoredNameCapitalisedTheSkillAndTheChosenAirport) {
    writeOptionsFile("AirportSelect=1\n[Game]\nName=mARY\nSkill=2\n");
    std::string caption, name, airport, expectedAirport;
    std::pair<int, int> selection;
    bool nameFocused = false;
    // The -1 matches no button state, so the check on it fails if the step that reads the dialog
    // never runs.
    int moderate = -1, others = 0;
    // The steps play in order while run() is working. Whatever a test wants to know about a dialog
    // must be copied out inside a step, because the dialog is closed by the time run() returns.
    // The lambdas may hold references to the locals since run() is called before those go out of
    // scope.
    steps = {fileMenu, pickNewGame,
             [&] {
                 caption = topCaption();
                 name = text(NAME);
                 selection = ui::editSelection(item(NAME));
                 nameFocused = wm::focus() == item(NAME);
                 moderate = checked(1002);
                 // The sum is 0 only when none of the four other skill buttons is checked.
                 others = checked(EASY) + checked(NORMAL) + checked(HARD) + checked(CUSTOM);
                 airport = text(AIRPORT);
                 expectedAirport = airportEntryName(1);
                 escape();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(caption, "New Game");
    EXPECT_EQ(name, "Mary");
    // All four letters of "Mary" are selected, so the first key typed replaces the old name.
    EXPECT_EQ(selection, (std::pair<int, int>{0, 4}));
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(moderate, ui::BST_CHECKED);
    EXPECT_EQ(others, 0);
    // Without this check two empty strings would compare equal below and the label test would
    // prove nothing.
    EXPECT_FALSE(expectedAirport.empty());
    EXPECT_EQ(airport, expectedAirport);
    // Cancel leaves the stored name as it was.
    EXPECT_EQ(gameKey("Name"), "mARY");
}

TEST_F(NewGameTest, TypedNameIsStoredCapitalisedAndHandedToTheAirspace) {
    // No click comes before the typing: the keys reach the name only because the field has the
    // focus on opening.
    steps = {fileMenu, pickNewGame, [] { headless::typeText("o'BRIEN"); }, enter, altF4};
    EXPECT_EQ(run(), 0);
    // Only the very first letter is made a capital; the B after the apostrophe becomes small like
    // the rest.
    EXPECT_EQ(gameKey("Name"), "O'brien");
    EXPECT_EQ(gameKey("Skill"), "1");
    EXPECT_STREQ(airspace.controllerName, "O'brien");
    EXPECT_STREQ(gameSetup.name, "O'brien");
}

TEST_F(NewGameTest, AnyTypedByteIsStoredCutAt31AndShownAgain) {
    // Format marks, profile-file syntax and bytes above 127 are just name characters.
    const std::string typed = "zED %s [x]=;\xC9\xE9\xFF\x80 ABCDEFGHIJKLMNOP";
    // The typed text is 33 bytes: 17 up to and including the space after \x80, then 16 letters. A
    // cut at 31 leaves 14 letters, A to N. Bytes above 127 keep their value, so \xC9 is not
    // lowered to \xE9. The space after \x80 must stay, since a letter from a to f straight after
    // it would be read as part of the hex escape.
    const std::string stored = "Zed %s [x]=;\xC9\xE9\xFF\x80 abcdefghijklmn";
    std::string fieldBefore, shownAgain;
    steps = {fileMenu, pickNewGame,
             [&] { headless::typeText(typed); },
             [&] {
                 fieldBefore = text(NAME);
                 enter();
             },
             fileMenu, pickNewGame,  // message 5 is answered OK
             [&] {
                 shownAgain = text(NAME);
                 escape();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    // The field already stops at 31 bytes while typing but keeps the case as typed; the
    // capitalising shows only in what OK stores.
    EXPECT_EQ(fieldBefore, typed.substr(0, 31));
    EXPECT_EQ(gameKey("Name"), stored);
    EXPECT_STREQ(airspace.controllerName, stored.c_str());
    EXPECT_EQ(shownAgain, stored);
}

TEST_F(NewGameTest, StoredNameLongerThanTheFieldIsCut) {
    writeOptionsFile("[Game]\nName=" + std::string(40, 'q') + "\n");
    std::string name;
    int limit = 0;
    steps = {fileMenu, pickNewGame,
             [&] {
                 name = text(NAME);
                 limit = ui::editLimit(item(NAME));
                 escape();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    // Of the 40 letters 31 are left, one capital and 30 small: a long name from the file meets the
    // same limit as a typed one.
    EXPECT_EQ(name, "Q" + std::string(30, 'q'));
    EXPECT_EQ(limit, 31);
}

TEST_F(NewGameTest, EmptyNameAsksForOneAndTheDialogStays) {
    std::string still;
    steps = {fileMenu, pickNewGame, enter,
             [&] {
                 still = topCaption();
                 escape();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    // Has to be an ASSERT, because the next line reads shown[0] and an empty list has no such
    // element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], formatMessage(27));
    EXPECT_EQ(still, "New Game");
    // The refused OK and the Cancel after it wrote no name at all, not even an empty one.
    EXPECT_EQ(gameKey("Name"), "(none)");
    EXPECT_EQ(running, 0);
}

// The bonus boxes after each click: Easy forces them and remembers what they were.
TEST_F(NewGameTest, EasyForcesAndDisablesTheBoxesAndTheOtherSkillsRestoreThem) {
    writeOptionsFile("StormTrak=1\nDirectEntry=0\n[Game]\nSkill=1\n");
    struct Seen {
        int clouds, direct;
        bool enabled;
        // Lets whole vectors of Seen be compared in a single EXPECT_EQ.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // The flag is true only when both boxes are enabled, so a false does not say which of them is
    // disabled.
    auto look = [&] { seen.push_back({checked(CLOUDS), checked(DIRECT), enabled(CLOUDS) && enabled(DIRECT)}); };
    steps = {fileMenu, pickNewGame, look};
    // The last three clicks show that every click on Normal or Custom here restores the remembered
    // pair, not just the first one after Easy: DIRECT is switched off by hand, yet Custom switches
    // it on again.
    for (int id : std::vector<int>{EASY, HARD, EASY, EASY, NORMAL, DIRECT, CUSTOM}) {
        // The id is captured by value because the loop variable is gone when the step runs.
        steps.push_back([id] { click(id); });
        steps.push_back(look);
    }
    steps.push_back(escape);
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    // One row from before any click, then one after each of the seven clicks, in the same order.
    const std::vector<Seen> expected = {
        {1, 0, true},   // as the options say
        {0, 1, false},  // Easy: no clouds, direct entry, neither to change
        {1, 0, true},   // Hard: clouds on again
        {0, 1, false},  // Easy
        {0, 1, false},  // Easy again remembers the forced states
        {0, 1, true},   // so Normal brings those back
        {0, 0, true},   // the direct box clicked off
        {0, 1, true},   // Custom brings the remembered states back again
    };
    EXPECT_EQ(seen, expected);
    // Cancel stores nothing.
    EXPECT_EQ(StormTrak, 1);
    EXPECT_EQ(DirectEntry, 0);
}

// Skill=0 in the file must force the boxes with no click on Easy, and OK must store the forced
// states although both boxes are disabled.
TEST_F(NewGameTest, EasyOnOpeningStoresNoCloudsAndDirectEntry) {
    writeOptionsFile("StormTrak=1\nDirectEntry=0\n[Game]\nSkill=0\nName=Ann\n");
    bool anyEnabled = true;
    int clouds = -1, direct = -1;
    steps = {fileMenu, pickNewGame,
             [&] {
                 // With "or" here, a false means that both boxes are disabled.
                 anyEnabled = enabled(CLOUDS) || enabled(DIRECT);
                 clouds = checked(CLOUDS);
                 direct = checked(DIRECT);
                 enter();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(anyEnabled);
    EXPECT_EQ(clouds, 0);
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(StormTrak, 0);
    EXPECT_EQ(DirectEntry, 1);
    EXPECT_EQ(gameKey("Skill"), "0");
}

TEST_F(NewGameTest, ChooseAirportListsTheCatalogueAndOnlyAChoiceChangesTheAirport) {
    writeOptionsFile("AirportSelect=2\n");
    std::vector<std::string> rows, catalogue;
    int selectedAtOpening = 0;
    std::string caption, afterNoChoice, afterDoubleClick, afterCancel, first;
    int selectAfterNoChoice = -1;
    steps = {fileMenu, pickNewGame, [] { click(CHOOSE); },
             [&] {
                 caption = topCaption();
                 for (int i = 0; i < airportCount; ++i) catalogue.push_back(airportEntryName(i));
                 for (int i = 0; i < ui::listCount(item(LIST)); ++i) rows.push_back(ui::listText(item(LIST), i));
                 selectedAtOpening = ui::listSelection(item(LIST));
                 // Guards the index, so an empty catalogue is reported by the size check after
                 // run() instead of being read out of range here.
                 first = catalogue.empty() ? "" : catalogue[0];
                 enter();  // OK with nothing chosen
             },
             [&] {
                 afterNoChoice = text(AIRPORT);
                 selectAfterNoChoice = AirportSelect;
                 click(CHOOSE);
             },
             [] { doubleClickRow(0); },
             [&] {
                 afterDoubleClick = text(AIRPORT);
                 click(CHOOSE);
             },
             [] { clickRow(3); }, escape,
             [&] {
                 afterCancel = text(AIRPORT);
                 escape();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(caption, "Choose Airport");
    // Four entries are needed because a step above clicks row 3.
    ASSERT_GE(catalogue.size(), 4u);
    EXPECT_EQ(rows, catalogue);
    // No row is preselected, although AirportSelect is 2 at that moment. That is why OK straight
    // away counts as no choice.
    EXPECT_EQ(selectedAtOpening, ui::LB_ERR);
    EXPECT_EQ(afterNoChoice, catalogue[2]);
    EXPECT_EQ(selectAfterNoChoice, 2);
    EXPECT_EQ(afterDoubleClick, first);
    EXPECT_EQ(afterCancel, first);
    // New Game itself was left with Escape, yet the double-clicked row 0 stays selected:
    // cancelling New Game does not undo a choice made in the airport list.
    EXPECT_EQ(AirportSelect, 0);
}

// An AirportSelect with no entry behind it: an empty label and message 44 until a
// choice is made; the name, skill and boxes are stored all the same.
struct PastTheCatalogueTest : NewGameTest, ::testing::WithParamInterface<int> {};

TEST_P(PastTheCatalogueTest, AsksForAnAirportUntilOneIsChosen) {
    writeOptionsFile("StormTrak=1\nAirportSelect=" + std::to_string(GetParam()) + "\n[Game]\nSkill=3\n");
    // The label starts as something other than empty, so the check for an empty label cannot pass
    // unless it was really read.
    std::string label = "(unread)", still, chosen;
    steps = {fileMenu, pickNewGame,
             [&] {
                 label = text(AIRPORT);
                 headless::typeText("lee");
                 // Skill=3 is Hard, which leaves the box enabled, so the click counts.
                 click(CLOUDS);  // off
             },
             [] { click(IDOK); },
             [&] {
                 still = topCaption();
                 click(CHOOSE);
             },
             [&] {
                 chosen = airportEntryName(0);
                 doubleClickRow(0);
             },
             [] { click(IDOK); }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(label, "");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], formatMessage(44));
    EXPECT_EQ(still, "New Game");
    EXPECT_EQ(gameKey("Name"), "Lee");
    EXPECT_EQ(gameKey("Skill"), "3");
    // The name and the box were set before the OK that was refused, so they must survive both the
    // message and the visit to the airport list.
    EXPECT_EQ(StormTrak, 0);
    EXPECT_EQ(AirportSelect, 0);
    EXPECT_STREQ(gameSetup.airportName, chosen.c_str());
}

// Cases are named by position, so index3 is the value -1; a minus sign is not allowed in a test
// name.
INSTANTIATE_TEST_SUITE_P(Indices, PastTheCatalogueTest, ::testing::Values(9, 512, 600, -1),
                         [](const auto& info) { return "index" + std::to_string(info.index); });

// Every dialog opens in the middle of the screen at both resolutions. With QV_SCREENSHOTS
// set to a folder, each one is saved there as a picture.
struct DialogLookTest : NewGameTest, ::testing::WithParamInterface<int> {};

TEST_P(DialogLookTest, EachDialogIsCentredOnTheScreen) {
    const int width = GetParam();
    writeOptionsFile(std::string("Resolution=") + (width == 800 ? "2" : "3") +
                     "\nAirportSelect=3\n[Game]\nName=Mary\nSkill=4\n");
    std::vector<std::string> captions;
    std::vector<Point> offCentre;
    const char* folder = std::getenv("QV_SCREENSHOTS");
    // Builds a step for one dialog. The file name is captured by value since the parameter is gone
    // when the step runs; the vectors are captured by reference so that the results reach the
    // test.
    auto look = [&](const std::string& file) {
        return [&, file] {
            Rect r = wm::windowRect(topDialog());
            captions.push_back(topCaption());
            // Halving whole numbers can lose half a pixel: a dialog from 249 to 550 on the 800
            // screen gives 399 - 400 = -1. The checks below therefore allow one pixel either way.
            offCentre.push_back({(r.left + r.right) / 2 - screenWidth / 2, (r.top + r.bottom) / 2 - screenHeight / 2});
            if (folder) headless::saveScreenPng(std::string(folder) + "/" + file + "-" + std::to_string(width) + ".png");
        };
    };
    // Skill=4 is Custom, so OK in New Game brings up the custom skill dialog on top. The two
    // escapes then close that one and New Game before the program is ended.
    steps = {fileMenu, pickNewGame,  look("dialog-newgame"), [] { click(CHOOSE); }, [] { clickRow(3); },
             look("dialog-chooseairport"), escape, [] { click(IDOK); }, look("dialog-customskill"), escape, escape, altF4};
    EXPECT_EQ(run(), 0);
    // Also proves that three dialogs were measured, so the loop below cannot pass by having
    // nothing to check.
    EXPECT_EQ(captions, (std::vector<std::string>{"New Game", "Choose Airport", "Custom Skill Level Setup"}));
    for (Point p : offCentre) {
        EXPECT_LE(std::abs(p.x), 1);
        EXPECT_LE(std::abs(p.y), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, DialogLookTest, ::testing::Values(800, 1024));

}  // namespace

namespace {

using namespace drive;

// After the real "Please enter name." box the typing goes back into the name field.
TEST_F(DialogsFixture, TheNameFieldHasTheKeysAgainAfterTheEmptyNameBox) {
    std::string typed;
    steps = {fileMenu, pickNewGame,
             [] {
                 // Puts up a real message box instead of only noting the text, so the box takes
                 // the focus away and needs an enter step of its own.
                 setMessageSink([](const std::string& text, unsigned flags) {
                     return wm::messageBox(mainWindow, text, "Quorvan", flags);
                 });
                 enter();
             },
             enter,  // OK in the box
             [] { headless::typeText("Ann"); },
             [&] {
                 typed = text(1010);
                 escape();
             },
             altF4};
    EXPECT_EQ(run(), 0);
    // Nothing clicks the field after the box closes, so the text can only arrive if the focus came
    // back by itself.
    EXPECT_EQ(typed, "Ann");
}

}  // namespace

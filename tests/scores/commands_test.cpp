// The whole program: the Schedule, high-score, About and help commands reached from the
// keyboard and the menus, with the music the table brings.
#include <algorithm>

#include "../ui_main/program_fixture.h"
#include "app/layout.h"
#include "dialogs/hiscore_file.h"
#include "platform/controls/controls.h"
#include "platform/controls/dialog.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/util.h"

namespace {

// Drives the program from outside through keys, clicks and menu picks. A test fills `steps` with
// small actions, starts everything with run(), and only after that returns compares what the steps
// stored in its local variables. An input and the look at its effect sit in separate steps, the
// look coming in the step after. Every script ends with altF4, which lets run() come back. The
// fixture adds the test's own hiscore.dat, the topmost dialog, and a view of the music started
// since a given moment.
struct ScoreCommandsTest : ProgramFixture {
    void SetUp() override {
        ProgramFixture::SetUp();
        // A table of the test's own: the shipped one is never written.
        fs::remove(folder / "hiscore.dat");
        // copy_file throws when the target already exists, so the file has to be removed first.
        // Removing also drops a link itself and not what it points to.
        fs::copy_file(fs::path(QV_GAME_DIR) / "hiscore.dat", folder / "hiscore.dat");
    }
    // The last dialog in the list counts as the topmost. 0 means that none is open, which the
    // tests use to see that a dialog has closed.
    static wm::WindowId topDialog() {
        auto d = ui::openDialogs();
        return d.empty() ? 0 : d.back();
    }
    // Control must go up again after the S, or the keys of later steps would arrive with it held.
    static void ctrlS() {
        headless::keyDown(wm::VK_CONTROL);
        headless::pressKey('S');
        headless::keyUp(wm::VK_CONTROL);
    }
    // The pieces started since `from`, by file name.
    static std::vector<std::string> piecesSince(size_t from) {
        std::vector<std::string> names;
        const auto& played = plat::playedPieces();
        // `from` is the length of the list at an earlier moment: with 3 then and 5 now, pieces 3
        // and 4 are returned. Only the file name is kept, so the folder does not matter.
        for (size_t i = from; i < played.size(); ++i) names.push_back(fs::path(played[i].path).filename().string());
        return names;
    }
};

TEST_F(ScoreCommandsTest, CtrlSOpensTheScheduleEvenWithoutAShift) {
    std::string caption;
    bool openAfterEscape = false, closedByOK = false;
    steps = {ctrlS,
             [&] {
                 caption = wm::windowText(topDialog());
                 headless::pressKey(wm::VK_ESCAPE, 27);
             },
             [&] {
                 // Escape was pressed in the step before, so a dialog found here has ignored it,
                 // and OK is what closes it.
                 openAfterEscape = topDialog() != 0;
                 clickAt(centre(wm::windowRect(ui::dialogItem(topDialog(), IDOK))));
             },
             [&] { closedByOK = topDialog() == 0; }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(caption, "Schedule");
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(closedByOK);
}

// The Schedule of a shift just generated for a shipped airport (QV_SCREENSHOTS writes it).
TEST_F(ScoreCommandsTest, TheScheduleOfARealShiftListsEveryPlaneInTimeOrder) {
    writeOptionsFile("Resolution=2\n");
    std::vector<std::string> rows;
    int planes = 0;
    unsigned counted = 0;
    steps = {[&] {
                 // A failed ASSERT leaves only this lambda, not the test: the script goes on, but
                 // without the Ctrl+S no Schedule opens.
                 ASSERT_TRUE(loadAirport(airspace, dataPath("apt/boston8.apt")));
                 newShift(airspace, SKILL_NORMAL);
                 planes = airspace.planeCount;
                 running = 1;
                 ctrlS();
             },
             [&] {
                 wm::WindowId dlg = topDialog();
                 wm::WindowId list = ui::dialogItem(dlg, 1007);
                 for (int i = 0; i < ui::listCount(list); ++i) rows.push_back(ui::listText(list, i));
                 // The three counts are added up, so a plane that both takes off and lands adds 2
                 // to the sum.
                 for (int id : {1013, 1014, 1015}) counted += ui::itemInt(dlg, id);
                 if (const char* out = std::getenv("QV_SCREENSHOTS")) headless::saveScreenPng(std::string(out) + "/schedule.png");
                 headless::pressKey(wm::VK_RETURN, 13);
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(planes, 25);
    EXPECT_EQ(rows.size(), 25u);
    // The comparison is of text. It agrees with time order as long as the minutes have two digits;
    // "100:00" would sort before "20:00".
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // Every plane is counted once, a departure that lands again twice.
    EXPECT_GE(counted, 25u);
    // `running` is a global that outlives the test, so it is put back for the next one.
    running = 0;
}

TEST_F(ScoreCommandsTest, ShowHiScoresPlaysTheTableMusicAndThenTheShiftsOwn) {
    writeOptionsFile("Music=1\nResolution=2\n");
    struct Seen {
        Rect table;
        std::vector<std::string> whileOpen, afterClose;
    };
    Seen idle, shift;
    size_t mark = 0;
    auto openTable = [&mark] {
        // The mark is taken before the menu opens, so whatever starts from here until look()
        // belongs to the opening of the table.
        mark = plat::playedPieces().size();
        clickAt(centre(screenLayout().optionsButton));
    };
    auto chooseIt = [] { clickAt(popupItemPoint(0, 3)); };  // "Show Hi Scores..."
    // `s` refers to idle or shift in the test body. Both live until run() has returned, so the
    // returned step may keep the reference.
    auto look = [&mark](Seen& s) {
        return [&s, &mark] {
            s.table = wm::windowRect(topDialog());
            s.whileOpen = piecesSince(mark);
            // Moving the mark before Enter separates the pieces started by closing the table from
            // those heard while it was open.
            mark = plat::playedPieces().size();
            headless::pressKey(wm::VK_RETURN, 13);
        };
    };
    auto after = [&mark](Seen& s) { return [&s, &mark] { s.afterClose = piecesSince(mark); }; };
    // The same path is walked twice, first with no shift and then with `running` set, so only the
    // shift can account for a difference in the music.
    steps = {openTable, chooseIt, look(idle), after(idle), [] { running = 1; }, openTable, chooseIt, look(shift),
             after(shift), [] { running = 0; }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(idle.table, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(idle.whileOpen, (std::vector<std::string>{"splash.mci"}));
    EXPECT_EQ(idle.afterClose, (std::vector<std::string>{"idle.mci"}));
    EXPECT_EQ(shift.whileOpen, (std::vector<std::string>{"splash.mci"}));
    // The shift resumes as the main window is active again (game piece), and the command
    // starts the game piece itself; the idle piece never comes.
    ASSERT_FALSE(shift.afterClose.empty());
    EXPECT_EQ(shift.afterClose.back(), "game.mci");
    EXPECT_EQ(std::count(shift.afterClose.begin(), shift.afterClose.end(), "idle.mci"), 0);
}

TEST_F(ScoreCommandsTest, TheHelpMenuOpensHelpAndAbout) {
    writeOptionsFile("Resolution=2\n");
    std::string helpCaption;
    Rect about;
    std::string version;
    steps = {[] { clickAt(centre(screenLayout().helpButton)); },
             [] { headless::pressKey('D', 'd'); },
             [&] {
                 helpCaption = wm::windowText(topDialog());
                 headless::pressKey(wm::VK_RETURN, 13);
             },
             [] { clickAt(centre(screenLayout().helpButton)); },
             [] { headless::pressKey('A', 'a'); },
             [&] {
                 about = wm::windowRect(topDialog());
                 version = ui::itemText(topDialog(), 1016);
                 headless::pressKey(wm::VK_RETURN, 13);
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(helpCaption, "Demo Help");
    EXPECT_EQ(about, (Rect{160, 140, 640, 460}));  // the 480 x 320 picture, centred
    EXPECT_EQ(version, "Version 3.0");
    // No message was shown, so neither dialog reported a problem on opening.
    EXPECT_TRUE(shown.empty());
}

}  // namespace

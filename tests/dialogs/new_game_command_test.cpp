// "&New Game..." from the File menu to a running shift: each skill on the chosen airport,
// the question while a shift runs, and the airports that cannot be played.
#include <fstream>

#include "dialog_driver.h"
#include "dialogs/new_game.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/options.h"

namespace {

using namespace drive;

// One row of the skill table: the button to choose, and the plane count and shift length in
// seconds that the airspace must then hold.
struct SkillCase {
    int skill;
    int planes;
    int seconds;
    friend std::ostream& operator<<(std::ostream& out, const SkillCase& c) { return out << "skill " << c.skill; }
};

struct NewGameCommandTest : DialogsFixture {
    // Replaces the shipped apt folder by one of the test's own.
    fs::path ownAptFolder() {
        // fs::remove takes away a file, a link or an empty directory, but throws on a directory
        // with contents. If apt is a link, its target stays untouched.
        fs::remove(folder / "apt");
        fs::create_directories(folder / "apt");
        return folder / "apt";
    }
    // Reads from the game's own directory, so shipped airports can still be copied after
    // ownAptFolder has emptied the test's folder.
    static fs::path shippedApt(const std::string& name) { return fs::path(QV_GAME_DIR) / "apt" / name; }
};

struct SkillLevelTest : NewGameCommandTest, ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillLevelTest, StartsAShiftOnTheChosenAirport) {
    const SkillCase c = GetParam();
    // The custom figures are the ones the row for skill 4 expects: 30 planes and 1800 seconds.
    writeOptionsFile("CustomPlanes=30\nCustomSched=1800\n[Game]\nName=Pat\nSkill=1\n");
    std::string chosen;
    // The start values of running, paused and the music count differ from the expected ones, so
    // the test fails if the recording step is not reached.
    int runningAfter = 0, pausedAfter = -1, gameMusic = 0, freeAfter = 0;
    std::string airportAfter;
    // The skill buttons have consecutive ids from 1000, so skill 3 is control 1003. The click on
    // 1005 has to come before the row is used, since doubleClickRow looks for the list in the
    // dialog on top.
    steps = {fileMenu, pickNewGame, [c] { click(1000 + c.skill); }, [] { click(1005); },
             [&] {
                 chosen = airportEntryName(2);
                 doubleClickRow(2);
             },
             [] { click(IDOK); }};
    // Only skill 4 has this further dialog to confirm before the shift starts.
    if (c.skill == 4) steps.push_back(enter);  // the Custom dialog as the options have it
    // Recorded while the shift is running, because the next step closes the program. The airport
    // name is copied into a string, with a null pointer read as empty.
    steps.push_back([&] {
        runningAfter = running;
        pausedAfter = paused;
        airportAfter = airspace.airportName ? airspace.airportName : "";
        freeAfter = airspace.freeOrders;
        gameMusic = countPieces("mci/game.mci");
    });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(runningAfter, 1);
    EXPECT_EQ(pausedAfter, 0);
    EXPECT_FALSE(chosen.empty());
    EXPECT_EQ(airportAfter, chosen);
    EXPECT_STREQ(gameSetup.airportName, chosen.c_str());
    EXPECT_EQ(gameSetup.skill, c.skill);
    EXPECT_EQ(airspace.planeCount, c.planes);
    EXPECT_EQ(airspace.shiftLength, c.seconds);
    // Five free orders for each plane: 12 planes give 60.
    EXPECT_EQ(freeAfter, c.planes * 5);
    EXPECT_EQ(gameMusic, 1);
    // The file started with Skill=1, so the other four rows show that the choice is written back.
    EXPECT_EQ(readProfileString(iniFile(), "Game", "Skill", ""), std::to_string(c.skill));
    // Alt+F4 during the shift asked first.
    EXPECT_EQ(shown, (std::vector<std::string>{formatMessage(5)}));
}

// Test names may hold only letters, digits and underscores and must be unique; the skill number
// gives skill0 to skill4.
INSTANTIATE_TEST_SUITE_P(Skills, SkillLevelTest,
                         ::testing::Values(SkillCase{0, 12, 1200}, SkillCase{1, 25, 2100}, SkillCase{2, 35, 2400},
                                           SkillCase{3, 45, 2400}, SkillCase{4, 30, 1800}),
                         [](const auto& info) { return "skill" + std::to_string(info.param.skill); });

TEST_F(NewGameCommandTest, NewGameDuringAShiftAsksFirstAndCancelThenLeavesNoShift) {
    writeOptionsFile("[Game]\nName=Pat\n");
    // The first question is refused and the second accepted, in the order in which the two later
    // New Game commands ask them.
    answers = {IDCANCEL, IDOK};
    int runningAfterNo = 0, runningInDialog = 1, runningAfterCancel = 1;
    wm::WindowId dialogAfterNo = 1;
    std::string caption;
    int idleBefore = 0, idleAfter = 0;
    steps = {fileMenu, pickNewGame, enter, fileMenu, pickNewGame,
             [&] {
                 runningAfterNo = running;
                 dialogAfterNo = topDialog();
                 // Counted after the refusal, so that the later difference covers only the
                 // accepted question and the cancelled dialog.
                 idleBefore = countPieces("mci/idle.mci");
                 fileMenu();
             },
             pickNewGame,
             [&] {
                 // The shift is already over while the dialog is open, which is why Escape cannot
                 // bring it back.
                 runningInDialog = running;
                 caption = topCaption();
                 escape();
             },
             [&] {
                 runningAfterCancel = running;
                 idleAfter = countPieces("mci/idle.mci");
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(runningAfterNo, 1);
    // Zero means no dialog is open: refusing the question keeps New Game from appearing.
    EXPECT_EQ(dialogAfterNo, 0u);
    EXPECT_EQ(runningInDialog, 0);
    EXPECT_EQ(caption, "New Game");
    EXPECT_EQ(runningAfterCancel, 0);
    EXPECT_EQ(idleAfter, idleBefore + 1);
    // Two questions; Alt+F4 with no shift asks nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{formatMessage(5), formatMessage(5)}));
}

TEST_F(NewGameCommandTest, AnIncompleteAirportIsRefusedAndNoShiftStarts) {
    const fs::path apt = ownAptFolder();
    // One complete airport beside the unfinished one gives the catalogue two entries.
    fs::copy_file(shippedApt("atlanta8.apt"), apt / "atlanta8.apt");
    // A copy with a later name and one completeness mark missing.
    std::string bytes;
    {
        std::ifstream in(shippedApt("boston8.apt"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the fixed offsets written below, the highest of which is 55.
    ASSERT_GT(bytes.size(), 76u);
    // The array is filled up with zeros to 32 bytes, so replacing bytes 2 to 33 overwrites the
    // whole old name and moves nothing behind it.
    const char name[32] = "Zz Unfinished";
    bytes.replace(2, 32, name, 32);
    bytes[54] = bytes[55] = 0;  // complete3
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program runs.
    std::ofstream(apt / "unfinished8.apt", std::ios::binary) << bytes;
    // AirportSelect=1 picks the second entry, counted from 0, which the label check confirms. The
    // three options compared at the end start at 1, so a refusal that reset them to 0 would show.
    writeOptionsFile("Resolution=2\nAirportSelect=1\nStormTrak=1\nDirectEntry=1\n[Game]\nName=Pat\nSkill=3\n");
    std::string label;
    int runningAfter = 1, gameMusic = 0;
    steps = {fileMenu, pickNewGame,
             [&] {
                 label = text(1006);
                 enter();
             },
             [&] {
                 runningAfter = running;
                 gameMusic = countPieces("mci/game.mci");
             },
             altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(label, "Zz Unfinished");
    EXPECT_EQ(runningAfter, 0);
    // The refusal is the only message, as Alt+F4 has no shift to ask about. The check must stop
    // the test on failure because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("unfinished8.apt"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Zz Unfinished"), std::string::npos) << shown[0];
    EXPECT_EQ(AirportSelect, 1);
    EXPECT_EQ(StormTrak, 1);
    EXPECT_EQ(DirectEntry, 1);
    EXPECT_EQ(gameMusic, 1);  // the game music starts even so
}

TEST_F(NewGameCommandTest, NoUsableAirportEndsTheDialogAtOnce) {
    ownAptFolder();
    // Starts as a nonzero id, so the check for 0 also proves that the step ran.
    wm::WindowId dialog = 1;
    steps = {fileMenu, pickNewGame, [&] { dialog = topDialog(); }, altF4};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dialog, 0u);
    // Message 36 stands alone: no dialog opened and no shift started, so Alt+F4 closes the program
    // without a question.
    EXPECT_EQ(shown, (std::vector<std::string>{formatMessage(36)}));
    EXPECT_EQ(running, 0);
    EXPECT_EQ(airportCatalogue, nullptr);
}

}  // namespace

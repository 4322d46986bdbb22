// Whole flows of the game as a player meets them: the splash clicked away and a New Game
// at each skill; pause and resume three ways; the boss key; End Game; options changed in
// the menus and found in the options file after exit; a second copy refused.
#include <cstdlib>

#include "app/screen.h"
#include "app/splash.h"
#include "e2e_fixture.h"
#include "platform/controls/menu.h"

namespace {

using namespace drive;

struct SkillCase {
    const char* name;
    int button;
    int skill;
};

struct NewGameAtEverySkill : E2eFixture, ::testing::WithParamInterface<SkillCase> {};

TEST_P(NewGameAtEverySkill, AfterTheSplashIsClickedAwayTheShiftStartsAndItsSkillIsKept) {
    const SkillCase c = GetParam();
    writeOptionsFile("Resolution=3\n[Game]\nName=Robin\nSkill=1\n");
    bool splashSeen = false, screenUp = false;
    // The still picture first; a click on it brings the game screen.
    waitFor([&] { return splashWindow != 0 && slideArmed; }, 10, 3000);
    then([&] {
        splashSeen = splashWindow != 0;
        plat::advanceClock(1000);
    });
    then([] { headless::click(500, 400); });
    waitFor([] { return screenIsUp(); }, 10, 500);
    then([&] { screenUp = screenIsUp() && splashWindow == 0; });
    newGame(c.button, "Boston");
    playSeconds(20);
    int runningAfter = 0, skillAfter = -1, planes = 0;
    then([&] {
        runningAfter = running;
        skillAfter = gameSetup.skill;
        planes = airspace.planeCount;
        // End Game from the File menu, its question answered OK.
        fileMenu();
    });
    then([] { headless::pressKey('E', 'e'); });
    int runningAtEnd = 1;
    then([&] {
        runningAtEnd = running;
        altF4();
    });
    EXPECT_EQ(runWith(""), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_TRUE(splashSeen);
    EXPECT_TRUE(screenUp);
    EXPECT_EQ(runningAfter, 1);
    EXPECT_EQ(skillAfter, c.skill);
    EXPECT_GT(planes, 0);
    EXPECT_TRUE(sawDialog("New Game")) << ::testing::PrintToString(dialogCaptions);
    EXPECT_TRUE(sawDialog("Choose Airport"));
    EXPECT_EQ(sawDialog("Custom Skill Level Setup"), c.skill == SKILL_CUSTOM);
    EXPECT_TRUE(sawLine("Welcome Robin-  First plane arrives at")) << ::testing::PrintToString(tickerLines);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Are you sure you want to quit the game in progress?");
    EXPECT_EQ(runningAtEnd, 0);
    // The dialog's [Game] keys are in the file at once, and still there after exit.
    EXPECT_NE(optionsFileText().find("Skill=" + std::to_string(c.skill)), std::string::npos) << optionsFileText();
}

INSTANTIATE_TEST_SUITE_P(Skills, NewGameAtEverySkill,
                         ::testing::Values(SkillCase{"Easy", 1000, SKILL_EASY}, SkillCase{"Normal", 1001, SKILL_NORMAL},
                                           SkillCase{"Moderate", 1002, SKILL_MODERATE},
                                           SkillCase{"Hard", 1003, SKILL_HARD},
                                           SkillCase{"Custom", 1004, SKILL_CUSTOM}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a pause leaves still: game time, and the clock painted in the clock window.
struct PauseFlow : E2eFixture {
    struct Look {
        int paused = -1, time = -1;
    };
    std::vector<Look> looks;
    void look() {
        then([this] { looks.push_back({paused, gameTime}); });
    }
};

TEST_F(PauseFlow, PauseKeyLostFocusAndMinimisingStopTheClockAndItGoesOnAfter) {
    writeOptionsFile("[Game]\nName=Robin\n");
    newGame(1000, "Boston");
    playSeconds(5);
    // The Pause key, then again.
    then([] { headless::pressKey(wm::VK_PAUSE); });
    look();
    playSeconds(10);
    look();
    then([] { headless::pressKey(wm::VK_PAUSE); });
    playSeconds(10);
    look();
    // The focus lost to another program, and back.
    then([] { headless::setAppActive(false); });
    playSeconds(10);
    look();
    then([] { headless::setAppActive(true); });
    playSeconds(10);
    look();
    // Minimised from the system menu's command, then the window active again.
    then([] { dispatchCommand(CMD_MINIMIZE); });
    playSeconds(10);
    look();
    then([] { headless::setAppActive(false); });
    then([] { headless::setAppActive(true); });
    playSeconds(10);
    look();
    then([] {
        endShift();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    ASSERT_EQ(looks.size(), 7u);
    EXPECT_EQ(looks[0].paused, 1);
    EXPECT_EQ(looks[1].paused, 1);
    EXPECT_EQ(looks[1].time, looks[0].time) << "paused by the key";
    EXPECT_EQ(looks[2].paused, 0);
    EXPECT_GE(looks[2].time, looks[1].time + 9);
    EXPECT_EQ(looks[3].paused, 1);
    EXPECT_LE(looks[3].time, looks[2].time + 1) << "paused by the lost focus";
    EXPECT_EQ(looks[4].paused, 0);
    EXPECT_GE(looks[4].time, looks[3].time + 9);
    EXPECT_EQ(looks[5].paused, 1);
    EXPECT_LE(looks[5].time, looks[4].time + 1) << "paused by the minimise";
    EXPECT_EQ(looks[6].paused, 0);
    EXPECT_GE(looks[6].time, looks[5].time + 9);
}

TEST_F(PauseFlow, TheBossKeyHidesARunningShiftAndPausesIt) {
    writeOptionsFile("[Game]\nName=Robin\n");
    newGame(1000, "Boston");
    playSeconds(5);
    bool shownBefore = false, minimisedAfter = false;
    then([&] {
        shownBefore = !display::isMinimized();
        headless::pressKey(wm::VK_ESCAPE, 27);
    });
    playSeconds(10);
    look();
    then([&] {
        minimisedAfter = display::isMinimized();
        endShift();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_TRUE(shownBefore);
    EXPECT_TRUE(minimisedAfter);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].paused, 1);
}

// Options menu items clicked: Display Options > Grid and Sounds > Music, each flipped once.
TEST_F(E2eFixture, OptionsToggledInTheMenusAreInTheOptionsFileAfterExit) {
    writeOptionsFile("ShowGrid=0\nMusic=1\n");
    const auto pick = [this](int item, int subItem) {
        then([] {
            headless::keyDown(wm::VK_MENU);
            headless::pressKey('O');
            headless::keyUp(wm::VK_MENU);
        });
        then([item] {
            const Point p = popupItemPoint(0, item);
            headless::mouseMove(p.x, p.y);
        });
        then([subItem] { clickAt(popupItemPoint(1, subItem)); });
    };
    std::vector<std::string> items;
    then([&] {
        headless::keyDown(wm::VK_MENU);
        headless::pressKey('O');
        headless::keyUp(wm::VK_MENU);
    });
    then([&] {
        items = popupTexts(0);
        escape();
    });
    pick(5, 1);  // Display Options, Grid
    pick(6, 0);  // Sounds, Music
    then(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    ASSERT_GE(items.size(), 7u);
    EXPECT_EQ(items[5], "&Display Options");
    EXPECT_EQ(items[6], "So&unds");
    const std::string ini = optionsFileText();
    EXPECT_NE(ini.find("ShowGrid=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Music=0"), std::string::npos) << ini;
}

TEST_F(E2eFixture, ASecondCopyStartedWhileTheGameRunsExitsAtOnceAndWritesNothing) {
    writeOptionsFile("Music=0\n");
    int status = -1;
    std::string iniBefore, iniAfter;
    then([&] {
        iniBefore = optionsFileText();
        // The real program, with the same runtime folder and so the same guard.
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 " +
                                    std::string(QV_QUORVAN) + " /NOSPLASH >/dev/null 2>&1";
        status = std::system(command.c_str());
        iniAfter = optionsFileText();
        headless::mouseMove(3, 3);
    });
    then(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124 would be the timeout: it did not stop at once";
    EXPECT_EQ(iniAfter, iniBefore);
}

}  // namespace

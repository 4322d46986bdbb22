// A soak: a Hard shift at full speed under thousands of random clicks and keys from a fixed
// seed (menus, dialogs, the radar, the panel, Escape, Pause, Alt combinations). The program
// must survive it, end cleanly, and leave the options file and hiscore.dat whole. Exit is
// kept from the player until the end; the sanitiser build runs the same soak for what the
// memory checks find. QV_SOAK_EVENTS sets the number of events for a longer run.
#include <cstdlib>
#include <random>
#include <sstream>

#include "e2e_fixture.h"

namespace {

// About 1 s in the plain build, 20 s in the sanitiser build.
constexpr int DEFAULT_EVENTS = 10000;
constexpr unsigned SOAK_SEED = 20240612;

int soakEvents() {
    const char* env = std::getenv("QV_SOAK_EVENTS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : DEFAULT_EVENTS;
}

// Keys a player may press, alone or with Alt, Ctrl or Shift (never Alt+F4).
const int SOAK_KEYS[] = {wm::VK_UP,       wm::VK_DOWN,     wm::VK_LEFT,     wm::VK_RIGHT,    wm::VK_RETURN,
                         wm::VK_SPACE,    wm::VK_PAUSE,    wm::VK_ESCAPE,   wm::VK_TAB,      wm::VK_BACK,
                         wm::VK_NUMPAD1,  wm::VK_NUMPAD2,  wm::VK_NUMPAD3,  wm::VK_NUMPAD4,  wm::VK_NUMPAD5,
                         wm::VK_NUMPAD6,  wm::VK_NUMPAD7,  wm::VK_NUMPAD8,  wm::VK_NUMPAD9,  wm::VK_ADD,
                         wm::VK_SUBTRACT, wm::VK_MULTIPLY, wm::VK_DIVIDE,   'S',             'N',
                         'F',             'O',             'H',             'E',             'A',
                         'C',             '1',             '5',             wm::VK_HOME,     wm::VK_DELETE};

struct Soak : E2eFixture {
    std::mt19937 rng{SOAK_SEED};
    bool exitAllowed = false;
    int commandsSeen = 0, exitsKept = 0, secondsPlayed = 0, maxTime = 0;

    // The shift's own random numbers fixed too, so every run is the same run.
    void SetUp() override {
        E2eFixture::SetUp();
        plat::pinBootClock(SOAK_SEED);
    }
    void TearDown() override {
        plat::unpinBootClock();
        E2eFixture::TearDown();
    }

    int pick(int n) { return int(rng() % unsigned(n)); }

    // One random thing a player does.
    void randomEvent() {
        if (running && !paused) ++secondsPlayed;
        maxTime = std::max(maxTime, gameTime);
        const int what = pick(100);
        if (what < 35) {
            plat::advanceClock(401);  // the shift goes on
        } else if (what < 40) {
            plat::advanceClock(uint32_t(1 + pick(60)));
        } else if (what < 70) {
            const int x = pick(screenWidth), y = pick(screenHeight);
            const int how = pick(6);
            if (how < 4) headless::click(x, y);
            else if (how == 4) headless::click(x, y, headless::RIGHT);
            else headless::doubleClick(x, y);
        } else if (what < 75) {
            headless::mouseMove(pick(screenWidth), pick(screenHeight));
        } else {
            const int key = SOAK_KEYS[pick(int(std::size(SOAK_KEYS)))];
            const int with = pick(8);
            const int modifier = with == 0 ? wm::VK_MENU : with == 1 ? wm::VK_CONTROL : with == 2 ? wm::VK_SHIFT : 0;
            if (modifier) headless::keyDown(modifier);
            const bool printable = key >= '0' && key <= 'Z';
            headless::pressKey(key, printable && !modifier ? char(key + ('a' - 'A') * (key >= 'A')) : 0);
            if (modifier) headless::keyUp(modifier);
        }
    }
};

// The options file after exit: sections and KEY=number lines only.
bool wellFormedOptions(const std::string& text, std::string& bad) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || (line.front() == '[' && line.back() == ']')) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) {
            bad = line;
            return false;
        }
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "Name" || key == "Airport") continue;  // the [Game] texts
        char* end = nullptr;
        std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0) {
            bad = line;
            return false;
        }
    }
    return true;
}

TEST_F(Soak, AShiftUnderRandomClicksAndKeysEndsCleanlyWithItsFilesWhole) {
    writeOptionsFile("Resolution=3\nMusic=1\nVoice=1\n[Game]\nName=Robin\n");
    const std::string scoresBefore = fileText("hiscore.dat");
    // Exit stays closed while the soak runs: a random click on File > Exit would end it early.
    then([this] {
        auto base = std::make_shared<wm::WindowProc>(wm::setWindowProc(mainWindow, nullptr));
        wm::setWindowProc(mainWindow, [this, base](wm::WindowId w, unsigned m, uintptr_t wp, intptr_t lp) {
            if (m == wm::WM_COMMAND) ++commandsSeen;
            if (m == wm::WM_COMMAND && wm::loWord(wp) == CMD_EXIT && !exitAllowed) {
                ++exitsKept;
                return intptr_t(0);
            }
            if (m == wm::WM_CLOSE && !exitAllowed) return intptr_t(0);
            return wm::callWindowProc(*base, w, m, wp, lp);
        });
        headless::mouseMove(1, 1);
    });
    newGame(1003, "Boston");
    const int events = soakEvents();
    for (int i = 0; i < events; ++i) then([this] { randomEvent(); });
    // Whatever is open is closed with Escape, then the program is left by Exit, its
    // question (if a shift still runs) answered OK.
    for (int i = 0; i < 12; ++i) then([] {
        if (ui::popupMenuOpen() || drive::topDialog()) drive::escape();
        else plat::advanceClock(2000);
    });
    then([this] {
        exitAllowed = true;
        answers.clear();
        dispatchCommand(CMD_EXIT);
    });
    // Questions during the soak: each answered at random, the end's question with OK.
    std::mt19937 answerRng(SOAK_SEED + 1);
    for (int i = 0; i < 2000; ++i) answers.push_back(answerRng() % 2 ? IDOK : IDCANCEL);
    const int code = runProgram();
    EXPECT_FALSE(ranOut) << "the program did not end on Exit";
    EXPECT_EQ(code, 0);
    EXPECT_GT(commandsSeen, 100);
    // Much of it fell on a running shift, which went on well into its time (a longer run
    // outlives the shift, and plays on only where its clicks start another).
    EXPECT_GT(secondsPlayed, std::min(events, DEFAULT_EVENTS) / 4);
    EXPECT_GT(maxTime, 600);

    // The options file: rewritten at exit and well formed.
    std::string bad;
    const std::string ini = optionsFileText();
    EXPECT_TRUE(wellFormedOptions(ini, bad)) << bad << "\n" << ini;
    EXPECT_NE(ini.find("[Options]"), std::string::npos) << ini;
    // hiscore.dat: the table it was, or a table that reads back.
    if (fileText("hiscore.dat") != scoresBefore) {
        HighScoreTable table;
        EXPECT_EQ(readHighScores((folder / "hiscore.dat").string(), table, nullptr), HighScoreRead::OK);
    }
}

}  // namespace

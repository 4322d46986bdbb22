// The shift log in the whole program: a Hard shift played with keys is written to last.qvr as
// it goes; played back silently it passes through the same steps with the same score and
// score changes; quitting keeps it, and the next start resumes it, paused, where it was left.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/replay.h"
#include "app/replay_log.h"
#include "control/orders.h"
#include "dialogs/dialog_driver.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

namespace {

using namespace drive;

// What the shift was after the step at a game time.
struct Snapshot {
    int score = 0;
    size_t events = 0;
    std::vector<int> cells;
};

Snapshot snapshotOf(const Airspace& as) {
    Snapshot s{as.score, as.scoreEvents.size(), {}};
    for (const Plane& p : as.planes) {
        const RouteLeg& l = p.legs[p.leg];
        s.cells.insert(s.cells.end(), {p.inPlay, l.x, l.y, l.alt, l.heading});
    }
    return s;
}

bool same(const Snapshot& a, const Snapshot& b) { return a.score == b.score && a.events == b.events && a.cells == b.cells; }

struct ReplayProgramTest : DialogsFixture {
    void SetUp() override {
        DialogsFixture::SetUp();
        plat::pinBootClock(777);
    }
    void TearDown() override {
        plat::unpinBootClock();
        DialogsFixture::TearDown();
    }
    std::string logText() const {
        std::ifstream in(folder / "last.qvr");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ReplayProgramTest, AShiftPlayedWithKeysIsLoggedReplaysStepByStepAndResumesAfterQuitting) {
    writeOptionsFile("Voice=1\n[Game]\nName=Pat\nSkill=3\n");
    std::map<int, Snapshot> seen;  // by step time
    steps = {fileMenu, pickNewGame, enter};
    // Game seconds at the clock's pace, with orders, skips and double skips between them.
    for (int i = 0; i < 700; ++i) {
        steps.push_back([&, i] {
            if (running && airspace.lastStepTime == gameTime && gameTime % 15 == 0) seen[gameTime] = snapshotOf(airspace);
            plat::advanceClock(401);
            if (i % 37 == 5) headless::pressKey(wm::VK_DOWN);          // the next plane
            if (i % 37 == 6) headless::pressKey(i % 2 ? wm::VK_NUMPAD4 : wm::VK_NUMPAD8);
            if (i % 37 == 7) headless::pressKey(wm::VK_ADD);           // lower
            if (i % 37 == 8) enter();                                  // EXEC
            if (i % 97 == 3) headless::pressKey(wm::VK_SPACE);
            if (i == 409) {
                headless::pressKey(wm::VK_SPACE);
                headless::pressKey(wm::VK_SPACE);
            }
        });
    }
    Snapshot atQuit;
    int quitTime = 0;
    steps.push_back([&] {
        atQuit = snapshotOf(airspace);
        quitTime = gameTime;
        altF4();
    });
    ASSERT_EQ(run(), 0);
    ASSERT_GT(quitTime, 300);
    const std::string text = logText();
    ASSERT_NE(text.find(" ORDER "), std::string::npos) << text;
    ASSERT_NE(text.find(" QUIT"), std::string::npos) << text;

    // Played back silently: the same score, changes and planes after every step seen.
    ShiftLog log;
    LogError error;
    ASSERT_TRUE(parseShiftLog(text, log, error)) << error.line << ": " << error.what;
    silentOutward = 1;
    Airspace again = silentAirspace();
    ASSERT_TRUE(startLoggedShift(again, log, std::string(QV_GAME_DIR) + "/apt/" + log.airportFile, error)) << error.what;
    ShiftReplay replay(again, log);
    for (const auto& [t, snapshot] : seen) {
        replay.playTo(t, true, false);
        EXPECT_TRUE(same(snapshotOf(again), snapshot)) << "after the step at " << t;
    }
    silentOutward = 0;
    ASSERT_GT(seen.size(), 20u);

    // The next start offers the shift; Yes gives it back paused where it was left.
    Snapshot resumed;
    int resumedTime = -1, resumedPaused = 0, resumedRunning = 0;
    shown.clear();
    answers = {IDYES};
    next = 0;
    ranOut = false;
    steps.assign(10, [] {});
    steps.push_back([&] {
        resumed = snapshotOf(airspace);
        resumedTime = gameTime;
        resumedPaused = paused;
        resumedRunning = running;
    });
    steps.push_back(altF4);
    answers.push_back(IDOK);  // the question of quitting the shift again
    run();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].find("Resume"), std::string::npos) << shown[0];
    EXPECT_EQ(resumedRunning, 1);
    EXPECT_EQ(resumedPaused, 1);
    EXPECT_EQ(resumedTime, quitTime);
    EXPECT_TRUE(same(resumed, atQuit));
    running = paused = 0;
    clearPanelPlane();
}

TEST_F(ReplayProgramTest, NoAtTheQuestionDiscardsTheLeftShift) {
    writeOptionsFile("[Game]\nName=Pat\nSkill=0\n");
    steps = {fileMenu, pickNewGame, enter};
    for (int i = 0; i < 30; ++i) steps.push_back([] { plat::advanceClock(401); });
    steps.push_back(altF4);
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(fs::exists(folder / "last.qvr"));
    next = 0;
    ranOut = false;
    shown.clear();
    answers = {IDNO};
    int wasRunning = -1;
    steps.assign(10, [] {});
    steps.push_back([&] { wasRunning = running; });
    steps.push_back(altF4);
    run();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(wasRunning, 0);
    EXPECT_FALSE(fs::exists(folder / "last.qvr"));
}

}  // namespace

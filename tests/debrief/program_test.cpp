// The debrief in the whole program: it follows the high-score table after a shift played to
// its end and the memo after a collision, Escape or OK closes it, the option turns it off, a
// line of it replays the shift from just before that line (whose end enters no second score
// in the table), and a replay at 4x runs the clock four times as fast.
#include <cstring>
#include <ostream>

#include "app/game_over.h"
#include "app/replay.h"
#include "app/replay_log.h"
#include "dialog_driver.h"
#include "dialogs/debrief.h"
#include "displays/press_release.h"
#include "media/high_score_video.h"
#include "memo_fixture.h"

namespace {

using namespace drive;

constexpr int ID_LIST = 1007;
constexpr int ID_SUMMARY = 1020;
constexpr int ID_REPLAY = 1021;

bool debriefOpen() { return topCaption() == "Debrief"; }

std::vector<std::string> debriefRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < ui::listCount(item(ID_LIST)); ++i) rows.push_back(ui::listText(item(ID_LIST), i));
    return rows;
}

struct DebriefProgramTest : MemoFixture {
    void SetUp() override {
        MemoFixture::SetUp();
        plat::pinBootClock(777);
    }
    void TearDown() override {
        plat::unpinBootClock();
        running = paused = 0;
        MemoFixture::TearDown();
    }

    // Steps that play the shift with the hint key (H, then Enter carries it out) at every
    // game second until it has ended and its screens are gone, pressing on through the
    // celebration and the table, until `done`.
    void playOutUntil(std::function<bool()> done, int limit) {
        for (int i = 0; i < limit; ++i)
            steps.push_back([this, done, i] {
                if (done()) {
                    headless::mouseMove(1 + i % 2, 1);  // something to do, so the clock stays
                    return;
                }
                if (highScoreVideoWindow()) {
                    plat::advanceClock(700);
                    headless::pressKey(wm::VK_SPACE, ' ');
                } else if (topCaption() == "Custom Skill Level Setup") {
                    enter();
                } else if (topDialog() && topCaption().empty()) {
                    click(IDOK);  // the table
                } else if (running && !replayRunning()) {
                    if (i % 3 == 0) headless::pressKey('H', 'h');
                    else if (i % 3 == 1) enter();
                    else plat::advanceClock(401);
                } else {
                    plat::advanceClock(13);  // the final line scrolling past
                }
            });
    }
};

TEST_F(DebriefProgramTest, AfterTheTableTheDebriefAddsUpAndALineReplaysTheShiftFromJustBeforeIt) {
    writeOptionsFile("Debrief=1\nCustomPlanes=2\nCustomSched=60\nCustomBonus=100\n[Game]\nName=Pat\nSkill=4\n");
    steps = {fileMenu, pickNewGame, enter};
    std::vector<std::string> rows;
    std::string summary, rowText;
    int finalScore = -1, lineTime = -1, scoreAtLine = -1, reasonAtLine = -1;
    bool replayEnabled = false;
    playOutUntil([] { return debriefOpen(); }, 20000);
    steps.push_back([&] {
        ASSERT_TRUE(debriefOpen()) << "no debrief after the shift ";
        finalScore = airspace.score;
        rows = debriefRows();
        summary = text(ID_SUMMARY);
        replayEnabled = enabled(ID_REPLAY);
        // The last change of the shift before its bonus: a landing or an exit, late enough to
        // start a little before it.
        const DebriefShift shift = debriefOf(airspace);
        for (size_t i = 0; i < shift.events.size(); ++i)
            if (shift.events[i].reason != SCORE_BONUS && shift.events[i].t > REPLAY_LEAD_SECONDS) {
                lineTime = shift.events[i].t;
                reasonAtLine = shift.events[i].reason;
                ui::listSetSelection(item(ID_LIST), int(i));
                rowText = rows[i];
            }
        MemoFixture::look("debrief.png");
        click(ID_REPLAY);
    });
    int startedAt = -1, scoreAtStart = -1;
    bool replaying = false;
    steps.push_back([&] {
        replaying = replayRunning() && running;
        startedAt = gameTime;
        scoreAtStart = airspace.score;
        plat::advanceClock(401);
    });
    // On at the game's own pace until the line's time has come and gone.
    for (int i = 0; i < 3 * REPLAY_LEAD_SECONDS; ++i)
        steps.push_back([&] {
            plat::advanceClock(401);
            for (const ScoreEvent& e : airspace.scoreEvents)
                if (e.t == lineTime && e.reason == reasonAtLine) scoreAtLine = e.t;
        });
    // The replay plays on to the shift's end: the table again, without a second entry, and
    // the debrief again.
    std::vector<uint8_t> tableBefore, tableAfter;
    bool debriefAgain = false;
    steps.push_back([&] {
        tableBefore = hiscoreBytes();
        headless::mouseMove(3, 3);
    });
    playOutUntil([] { return debriefOpen(); }, 20000);
    steps.push_back([&] {
        debriefAgain = debriefOpen();
        tableAfter = hiscoreBytes();
        escape();
    });
    steps.push_back(altF4);
    answers = {IDOK, IDOK, IDOK, IDOK};
    run();
    EXPECT_TRUE(debriefAgain);
    EXPECT_EQ(tableAfter, tableBefore) << "the replay's score went into the table again";
    ASSERT_GT(finalScore, 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(summary.rfind("Score " + std::to_string(finalScore) + " of a possible ", 0), 0u) << summary;
    EXPECT_TRUE(replayEnabled);
    ASSERT_GT(lineTime, 0) << "no change to replay from";
    EXPECT_NE(rowText.find(formatMinSec(lineTime)), std::string::npos) << rowText;
    EXPECT_TRUE(replaying);
    EXPECT_EQ(startedAt, lineTime - REPLAY_LEAD_SECONDS);
    EXPECT_LT(scoreAtStart, finalScore);
    EXPECT_EQ(scoreAtLine, lineTime) << "the replay never reached the line's change";
}

// A collision in a running shift, set up by hand: the memo, then what follows it.
struct MemoCase {
    const char* options;
    const char* close;  // how the debrief is closed: "escape", "ok", "" none expected
    friend std::ostream& operator<<(std::ostream& out, const MemoCase& c) { return out << c.options << c.close; }
};
struct DebriefAfterMemoTest : DebriefProgramTest, ::testing::WithParamInterface<MemoCase> {};

TEST_P(DebriefAfterMemoTest, TheMemoIsFollowedByTheDebriefUnlessTheOptionIsOff) {
    const MemoCase c = GetParam();
    writeOptionsFile(c.options);
    bool memoSeen = false, debriefSeen = false, replayEnabled = true, closed = false, replayMenuGrey = false;
    std::vector<std::string> rows;
    steps.push_back([&] {
        std::remove((folder / "last.qvr").c_str());
        startShift("apt/boston8.apt", "Pat");
        twoPlanesOnOneCell();
        gameSecond();
    });
    for (int i = 0; i < 400; ++i)
        steps.push_back([&, i] {
            if (debriefOpen() || (memoSeen && !pressReleaseWindow() && std::string(c.close).empty())) {
                headless::mouseMove(1 + i % 2, 1);
                return;
            }
            if (!pressReleaseWindow() && !memoSeen) return gameSecond();
            memoSeen = true;
            plat::advanceClock(300);
            if (pressReleaseWindow()) headless::click(5, 5);
        });
    steps.push_back([&] {
        debriefSeen = debriefOpen();
        if (!debriefSeen) return;
        rows = debriefRows();
        replayEnabled = enabled(ID_REPLAY);
        if (std::string(c.close) == "escape") escape();
        else click(IDOK);
    });
    steps.push_back([&] {
        closed = !debriefOpen();
        fileMenu();
    });
    steps.push_back([&] {
        replayMenuGrey = (stateOf(CMD_REPLAY_LAST) & ui::MF_GRAYED) != 0;
        escape();
    });
    steps.push_back(altF4);
    run();
    EXPECT_TRUE(memoSeen);
    EXPECT_EQ(debriefSeen, std::string(c.close) != "");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(replayMenuGrey) << "no shift log in the folder";
    if (debriefSeen) {
        EXPECT_FALSE(replayEnabled) << "a shift set up by hand has no log to replay";
        bool collision = false;
        for (const std::string& r : rows) collision = collision || r.find("\tCollision\t") != std::string::npos;
        EXPECT_TRUE(collision);
    }
}

INSTANTIATE_TEST_SUITE_P(Closing, DebriefAfterMemoTest,
                         ::testing::Values(MemoCase{"Debrief=1\n", "escape"}, MemoCase{"Debrief=1\n", "ok"},
                                           MemoCase{"Debrief=0\n", ""}),
                         [](const auto& info) { return std::string(info.param.close[0] ? info.param.close : "off"); });

TEST_F(DebriefProgramTest, AReplayAtFourTimesRunsTheClockFourTimesAsFast) {
    writeOptionsFile("[Game]\nName=Pat\nSkill=3\n");
    steps = {fileMenu, pickNewGame, enter};
    // Orders all along, so that the replay has the log's events to play for long enough.
    for (int i = 0; i < 300; ++i)
        steps.push_back([i] {
            plat::advanceClock(401);
            if (i % 37 == 5) headless::pressKey(wm::VK_DOWN);
            if (i % 37 == 6) headless::pressKey(wm::VK_NUMPAD4);
            if (i % 37 == 8) enter();
        });
    bool menuEnabled = false;
    steps.push_back(fileMenu);
    steps.push_back([&] {
        menuEnabled = (stateOf(CMD_REPLAY_LAST) & ui::MF_GRAYED) == 0;
        escape();
    });
    steps.push_back([] { replayShiftLog(lastShiftLogPath()); });  // OK gives the running shift up
    int before = 0, atOne = 0, atFour = 0, atEight = 0;
    auto tenTicks = [&](int& out, char key) {
        steps.push_back([&out, key] {
            headless::pressKey(key, key);
            out = -gameTime;
        });
        for (int i = 0; i < 10; ++i) steps.push_back([] { plat::advanceClock(401); });
        steps.push_back([&out] {
            out += gameTime;
            if (!replayRunning()) ADD_FAILURE() << "the replay stopped at " << gameTime;
        });
    };
    steps.push_back([&] { before = gameTime; });
    tenTicks(atOne, '1');
    tenTicks(atFour, '3');
    tenTicks(atEight, '4');
    steps.push_back(altF4);
    answers = {IDOK, IDOK, IDOK};
    run();
    EXPECT_TRUE(menuEnabled);
    EXPECT_LT(before, 5);
    EXPECT_NEAR(atOne, 10, 1);
    EXPECT_NEAR(atFour, 40, 2);
    EXPECT_NEAR(atEight, 80, 3);
}

}  // namespace

// A whole Normal shift at full speed under a scripted controller: each waiting departure is
// cleared at once, each plane in the air is sent direct to its destination (1,000 ft for a
// runway, 10,000 ft for a beacon) as soon as it is seen, each order through the selection,
// the panel's composing and EXEC as a click would give it. The shift then ends as a player
// sees it end: the final radio line, the video, the table, the score in hiscore.dat; and
// the trace tool, given the same orders, must reach the same score.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "control/execute.h"
#include "control/orders.h"
#include "e2e_fixture.h"
#include "trace_tool.h"

namespace {

// A seed whose Normal shift at Boston this plain controller flies to its end without a
// collision (on Hard it collides in every seed tried since the runways moved to the real field).
constexpr uint32_t SHIFT_SEED = 11;

struct ScriptedShift : E2eFixture {
    std::vector<int> stage;  // per plane: 0 nothing given, 1 cleared to depart, 2 sent direct
    std::ostringstream orders;
    int ordersGiven = 0, endTime = -1;

    void SetUp() override {
        E2eFixture::SetUp();
        plat::pinBootClock(SHIFT_SEED);
    }
    void TearDown() override {
        plat::unpinBootClock();
        E2eFixture::TearDown();
    }

    // EXEC for `p` with what the panel holds, written down for the trace: the order counts
    // from the next game second, whose step it comes before.
    void execute(Plane& p) {
        const int target = PendingOrder.target == HOLD_INDEX() ? -2 : PendingOrder.target;
        orders << gameTime + 1 << ' ' << p.callSign << " EXEC " << PendingOrder.alt << ' ' << PendingOrder.heading << ' '
               << PendingOrder.speed << ' ' << (target == -2 ? std::string("HOLD") : std::to_string(target)) << '\n';
        executeOrders();
        ++ordersGiven;
    }

    // One look at the radar: every plane that needs an order gets it.
    void control() {
        stage.resize(airspace.planes.size());
        for (size_t i = 0; i < airspace.planes.size(); ++i) {
            Plane& p = airspace.planes[i];
            if (!p.inPlay || !p.startTime) continue;
            if (p.state == WAITING && stage[i] == 0) {
                selectIntoPanel(&p);
                execute(p);
                stage[i] = 1;
            } else if (p.state == AIRBORNE && stage[i] < 2) {
                selectIntoPanel(&p);
                setPendingTarget(p.dest);
                setPendingAltitude(p.destKind == TO_RUNWAY ? 1 + int(i % 3) : 10 - int(i % 3));
                execute(p);
                stage[i] = 2;
            }
        }
    }
};

TEST_F(ScriptedShift, AWholeShiftScoresWhatTheTraceToolScoresForTheSameOrders) {
    // No pilot voices: the radio noise before a phrase draws random numbers, which the
    // trace tool (which speaks nothing) never draws.
    writeOptionsFile("Resolution=3\nVoice=0\n[Game]\nName=Robin\n");
    newGame(1001, "Boston");
    ShiftWatch watch;
    repeatUntil(
        [this, &watch] {
            if (watch.idle()) return watch.over;
            control();
            endTime = gameTime;
            plat::advanceClock(401);
            return false;
        },
        6000);
    ASSERT_TRUE(runShiftToItsEnd(watch));
    EXPECT_GT(ordersGiven, 10);
    // Lines of the shift's faults as they scrolled (at full speed the ticker falls behind
    // the clock, so only some of the shift's lines get their turn).
    EXPECT_TRUE(sawLine(" has been lost")) << ::testing::PrintToString(tickerLines);
    EXPECT_TRUE(sawLine(", leaving airspace at ")) << ::testing::PrintToString(tickerLines);

    // On disk: the score in the table, under the controller's name, when it entered.
    HighScoreTable table;
    ASSERT_EQ(readHighScores((folder / "hiscore.dat").string(), table, nullptr), HighScoreRead::OK);
    if (watch.finalScore > 0) {
        EXPECT_STREQ(table[0].controllerName, "Robin");
        EXPECT_EQ(int(table[0].score), watch.finalScore);
        EXPECT_TRUE(tableShown);
        EXPECT_TRUE(videoShown);
    }

    // The same shift and orders in the trace tool.
    const fs::path ordersFile = folder / "orders.txt";
    std::ofstream(ordersFile) << orders.str();
    const std::string command = std::string(QV_SIMTRACE) + " " + (folder / "apt" / "boston10.apt").string() +
                                " --skill 1 --seed " + std::to_string(SHIFT_SEED & 0xFFFF) + " --orders " +
                                ordersFile.string() + " 2>/dev/null";
    const trace::End end = trace::shiftEnd(trace::run(command));
    EXPECT_EQ(end.score, watch.finalScore) << command;
    EXPECT_EQ(end.t, endTime + 1) << command;
}

}  // namespace

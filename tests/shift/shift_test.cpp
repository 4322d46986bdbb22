// A whole shift in the whole program under the headless backend: started by keys from
// the New Game dialog, skipped ahead with Space step by step to its end, and compared
// with the trace tool's replay of the same airport, skill and seed: the same radio lines
// at the same game seconds, the same lamp changes, the same final score.
//
// The orders that bring every plane home are given to the rules directly, at the same
// game seconds as the trace tool's orders file, because the program cannot take orders
// from the keys yet.
#include <cctype>
#include <cstring>
#include <fstream>
#include <ostream>

#include "app/commands.h"
#include "app/game.h"
#include "displays/lamps.h"
#include "displays/ticker.h"
#include "media/sound.h"
#include "platform/windows/clock.h"
#include "platform/windows/keys.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/movement.h"
#include "support/messages.h"
#include "support/options.h"
#include "trace_reader.h"
#include "dialogs/dialog_driver.h"

namespace {

using namespace drive;

struct ShiftCase {
    const char* airport;  // file name in apt/
    int resolution;       // 2: 800 x 600, 3: 1024 x 768
    int skill;
    unsigned seed;
    bool withOrders;  // every plane sent home, so the shift can run out
    int ending;       // 0 ran out, -1 collision
    friend std::ostream& operator<<(std::ostream& out, const ShiftCase& c) {
        return out << c.airport << " skill " << c.skill << " seed " << c.seed;
    }
};

// One order of the plan, as the trace tool's orders file writes it.
struct Order {
    int t;
    std::string callSign;
    std::string object;  // empty: take off
    int alt = 10;         // thousands of feet of a direct order
};

// Orders for every plane of a traced shift: a departure is cleared a step after it asks,
// an arrival bound for a beacon is sent there direct a step after it enters, at 10,000, 9,000
// or 8,000 ft in turn (all at one height they meet head-on at the beacons).
std::vector<Order> planFrom(const TracedShift& plain) {
    std::vector<Order> plan;
    for (const RadioLine& line : plain.lines) {
        const size_t space = line.text.find(' ');
        const std::string callSign = line.text.substr(0, space);
        const std::string entering = " entering airspace, proceeding to ";
        const std::string departing = " request departure at ";
        if (line.text.compare(space, entering.size(), entering) == 0) {
            const std::string object = line.text.substr(space + entering.size());
            // Runways are named by digits; only beacons are sent direct.
            if (!object.empty() && !std::isdigit(static_cast<unsigned char>(object[0])))
                plan.push_back({line.t + 15, callSign, object, 10 - int(plan.size() % 3)});
        } else if (line.text.compare(space, departing.size(), departing) == 0) {
            plan.push_back({line.t + 15, callSign, ""});
        }
    }
    return plan;
}

// The rules' own handling of an order, as the trace tool gives it.
void giveOrder(const Order& o) {
    for (Plane& p : airspace.planes) {
        if (!p.inPlay || p.startTime == 0 || o.callSign != p.callSign) continue;
        if (o.object.empty()) {
            if (p.state == WAITING) p.state = CLEARED;
            return;
        }
        for (int i = 0; i < airspace.objectCount; ++i)
            if (o.object == std::string(airspace.objects[i].name, strnlen(airspace.objects[i].name, 4)) &&
                p.state == AIRBORNE)
                planDirectRoute(airspace, p, i, o.alt);
        return;
    }
}

struct WholeShiftTest : DialogsFixture, ::testing::WithParamInterface<ShiftCase> {
    // What the program did during the shift.
    std::vector<RadioLine> offered;
    std::vector<LampChange> lamps;
    int refusedWithRoom = 0;  // lines refused although no rule of the queue refuses them
    int refused = 0;
    bool scoreOffered = false;
    int offeredScore = -1;
    int endedScore = -1;
    int stepsSkipped = 0;

    void SetUp() override {
        DialogsFixture::SetUp();
        // Each case is a fresh start of the program, as the trace tool is: a later shift of
        // the same run would skip the step at the second the earlier one last stepped.
        airspace.lastStepTime = 0;
        tickerObserver = [this](const std::string& text, int kind, bool accepted) {
            // With the voices off the pilots' words are captioned on the line; the rules
            // speak them, they are not radio messages of their own.
            if (kind == TICKER_CAPTION) return;
            offered.push_back({gameTime, text, kind});
            if (accepted) return;
            ++refused;
            int queued = 0;
            bool emergency = false;
            for (int i = 0; i < TICKER_SLOTS; ++i) {
                queued += tickerSlot(i).queued != 0;
                emergency = emergency || (tickerSlot(i).queued && tickerSlot(i).kind == TICKER_EMERGENCY);
            }
            if (queued < TICKER_SLOTS && !emergency) ++refusedWithRoom;
        };
        lampObserver = [this](int state) { lamps.push_back({gameTime, state}); };
        shiftHooks().offerScore = [this] {
            scoreOffered = true;
            offeredScore = airspace.score;
        };
    }
    void TearDown() override {
        tickerObserver = nullptr;
        lampObserver = nullptr;
        plat::unpinBootClock();
        DialogsFixture::TearDown();
    }

    // The apt folder holds only the case's airport, so the catalogue's first entry is it.
    void onlyAirport(const std::string& file) {
        fs::remove(folder / "apt");
        fs::create_directories(folder / "apt");
        fs::create_symlink(fs::path(QV_GAME_DIR) / "apt" / file, folder / "apt" / file);
    }
};

TEST_P(WholeShiftTest, AgreesWithTheTraceOfTheSameShift) {
    const ShiftCase c = GetParam();
    onlyAirport(c.airport);
    writeOptionsFile("Resolution=" + std::to_string(c.resolution) +
                     "\nAirportSelect=0\nStormTrak=1\nDirectEntry=1\nAutoSelect=1\nVoice=0\nMusic=0\n");
    plat::pinBootClock(c.seed);

    const std::string apt = (fs::path(QV_GAME_DIR) / "apt" / c.airport).string();
    const int width = c.resolution == 3 ? 1024 : 800;
    std::vector<Order> plan;
    int voices = -1;
    int welcomeFirst = -1;
    bool finished = false;
    bool over = false;
    uint32_t endedAt = 0;
    size_t nextOrder = 0;

    auto play = [&] {
        --next;  // this step stays the current one until the shift is over
        if (finished) return;
        if (voices < 0) {
            voices = ::voiceCount;
            welcomeFirst = firstArrivalTime(airspace);
        }
        // Orders for the next step, given once the step before it has run.
        for (; nextOrder < plan.size() && plan[nextOrder].t <= airspace.lastStepTime + 15; ++nextOrder)
            giveOrder(plan[nextOrder]);
        if (running) {
            // A shift that never ends (its seed no longer gives the case) fails instead of hanging.
            if (stepsSkipped > 2000) {
                finished = false;
                next = steps.size();
                altF4();
                return;
            }
            headless::pressKey(wm::VK_SPACE, ' ');
            ++stepsSkipped;
            return;
        }
        // Over: a collision's circles take 8 s; a finished shift waits for its last line.
        if (!over) {
            over = true;
            endedAt = plat::clockMs();
            endedScore = airspace.score;
        }
        // A finished shift's last line is shown within two minutes of its end, or never.
        if (scoreOffered || (c.ending < 0 && plat::clockMs() - endedAt > 9000) || plat::clockMs() - endedAt > 120000) {
            finished = true;
            altF4();
            return;
        }
        plat::advanceClock(20);
    };

    // The plan comes from the shift as it plays without orders.
    if (c.withOrders) {
        TracedShift plain;
        std::string why;
        ASSERT_TRUE(traceShift(apt + " --skill " + std::to_string(c.skill) + " --seed " + std::to_string(c.seed) +
                                   " --width " + std::to_string(width) + " --until 7200",
                               plain, why))
            << why;
        plan = planFrom(plain);
    }

    steps = {fileMenu, pickNewGame, [] { headless::typeText("Robin"); }, [&] { click(1000 + c.skill); }, enter,
             play};
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(finished) << "the shift did not end";
    EXPECT_TRUE(shown.empty()) << shown.front();

    // The same shift traced, with the same orders and the voices the program found.
    const fs::path ordersFile = folder / "orders.txt";
    {
        std::ofstream out(ordersFile);
        for (const Order& o : plan)
            out << o.t << ' ' << o.callSign << (o.object.empty() ? " TAKEOFF" : " DIRECT " + o.object + " " + std::to_string(o.alt)) << '\n';
    }
    TracedShift traced;
    std::string why;
    ASSERT_TRUE(traceShift(apt + " --skill " + std::to_string(c.skill) + " --seed " + std::to_string(c.seed) +
                               " --width " + std::to_string(width) + " --storms " + std::string(c.skill == 0 ? "0" : "1") + " --direct 1 --voices " +
                               std::to_string(voices) + " --orders " + ordersFile.string(),
                           traced, why))
        << why;
    ASSERT_EQ(traced.result, c.ending) << "the case's seed no longer gives the ending it was chosen for";

    // The radio: the welcome first, the rules' lines step by step, the score every 15
    // minutes after that minute's step, and the final score when the shift ran out.
    std::vector<RadioLine> expected;
    expected.push_back({0, formatMessage(31, {std::string("Robin"), long(welcomeFirst / 60), long(welcomeFirst % 60)}),
                        TICKER_INFO});
    size_t line = 0;
    for (const auto& [t, score] : traced.scoreAfterStep) {
        for (; line < traced.lines.size() && traced.lines[line].t == t; ++line) expected.push_back(traced.lines[line]);
        if (t % 900 == 0 && t != traced.lastStep)
            expected.push_back({t, formatMessage(26, {std::string("Robin"), long(score)}), TICKER_INFO});
    }
    if (c.ending == 0)
        expected.push_back({traced.lastStep, formatMessage(30, {long(traced.finalScore), long(traced.possibleScore)}),
                            TICKER_INFO});
    ASSERT_EQ(offered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(offered[i].t, expected[i].t) << i << ": " << expected[i].text;
        EXPECT_EQ(offered[i].text, expected[i].text) << i;
        EXPECT_EQ(offered[i].kind, expected[i].kind) << i << ": " << expected[i].text;
    }
    // Pressing Space as fast as the loop turns fills the queue; it refuses only by its rules.
    EXPECT_EQ(refusedWithRoom, 0);

    // The lamps: the rules' yellow for a lost plane and the radar's frame after each step.
    EXPECT_EQ(lamps, traced.lamps);

    // The score: where the shift ended, and (when it ran out) the one offered to the table.
    EXPECT_EQ(endedScore, traced.finalScore);
    EXPECT_EQ(scoreOffered, c.ending == 0);
    if (c.ending == 0) {
        EXPECT_EQ(offeredScore, traced.finalScore);
    }
    EXPECT_EQ(stepsSkipped, int(traced.scoreAfterStep.size()));
}

INSTANTIATE_TEST_SUITE_P(Shifts, WholeShiftTest,
                         // Collisions: the plain traffic, and the plain plan of direct courses
                         // on a seed where it fails. Shifts that run out: the plan on seeds where
                         // it brings every plane through, at the hardest skill with storms and at
                         // an easy one on the large screen.
                         ::testing::Values(ShiftCase{"chicago10.apt", 3, 3, 2, false, -1},
                                           ShiftCase{"boston8.apt", 2, 1, 3, true, -1},
                                           ShiftCase{"boston8.apt", 2, 3, 1, true, 0},
                                           ShiftCase{"chicago10.apt", 3, 1, 1, true, 0}),
                         [](const auto& info) {
                             const ShiftCase& c = info.param;
                             std::string name = c.airport;
                             name = name.substr(0, name.find('.'));
                             return name + "_skill" + std::to_string(c.skill) + "_seed" + std::to_string(c.seed);
                         });

}  // namespace

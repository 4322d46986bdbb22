// Whole shifts played by a player's hand: the computer controller chooses the orders (in
// the trace tool), and the program is given each of them only by clicks on the radar, the
// plane menu and the control panel, by the keypad and by Enter, at full speed. The shift
// must then end as the trace tool's does with the same orders: the same score at the same
// second, and every order read back with the same words.
#include <fstream>

#include "e2e_fixture.h"
#include "hand.h"
#include "sim/airport.h"
#include "trace_tool.h"

namespace {

struct HandCase {
    const char* name;
    int skillButton;  // in the New Game dialog
    int skill;
    uint32_t seed;  // seeds whose shift the controller brings home without a collision
    friend void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }
};

struct ShiftByHand : E2eFixture, ::testing::WithParamInterface<HandCase> {
    std::vector<trace::Radio> radio;                   // every line offered to the radio
    std::vector<std::vector<trace::Radio>> readBacks;  // what each order had said
    int sending = -1;                                  // the order whose EXEC was just given

    void SetUp() override {
        E2eFixture::SetUp();
        plat::pinBootClock(GetParam().seed);
        tickerObserver = [this](const std::string& text, int kind, bool) {
            radio.push_back({text, kind});
            if (sending >= 0) readBacks[size_t(sending)].push_back({text, kind});
        };
    }
    void TearDown() override {
        tickerObserver = nullptr;
        plat::unpinBootClock();
        E2eFixture::TearDown();
    }
};

TEST_P(ShiftByHand, ScoresAndReadsBackWhatTheTraceToolDoesForTheSameOrders) {
    const HandCase c = GetParam();
    const std::string tool = std::string(QV_SIMTRACE) + " " + (folder / "apt" / "boston10.apt").string() + " --skill " +
                             std::to_string(c.skill) + " --seed " + std::to_string(c.seed & 0xFFFF);
    const std::vector<trace::Order> orders = trace::controllerOrders(trace::run(tool + " --controller 2>/dev/null"));
    ASSERT_GT(orders.size(), 20u) << tool;
    readBacks.resize(orders.size());

    // No pilot voices: their radio noise draws random numbers the trace tool never draws,
    // and without them the pilots' words are shown as captions on the radio line.
    writeOptionsFile("Resolution=3\nVoice=0\n[Game]\nName=Robin\n");
    newGame(c.skillButton, "Boston");
    ShiftWatch watch;
    int endTime = -1, objects = 0;
    size_t nextOrder = 0;
    std::optional<hand::OrderByHand> giving;
    int byWay[3] = {0, 0, 0}, byMenu = 0, given = 0;
    auto act = [&] {
        giving->act();
        if (!giving->done) return;
        if (!giving->failure.empty()) {
            ADD_FAILURE() << "order " << nextOrder << " at " << orders[nextOrder - 1].t << ": " << giving->failure;
        } else {
            sending = int(nextOrder - 1);
            ++given;
            ++byWay[int(giving->way)];
            byMenu += giving->byMenu ? 1 : 0;
        }
        giving.reset();
    };
    repeatUntil(
        [&] {
            sending = -1;
            if (watch.idle()) return watch.over;
            objects = airspace.objectCount;
            if (giving) {
                act();
                return false;
            }
            // An order counts from the next game second, whose step it comes before.
            if (nextOrder < orders.size() && orders[nextOrder].t <= gameTime + 1) {
                const trace::Order& o = orders[nextOrder++];
                EXPECT_EQ(o.t, gameTime + 1) << o.callSign << ": the clock passed the order's second";
                if (hand::planeCalled(o.callSign) < 0) {
                    ADD_FAILURE() << "no plane " << o.callSign;
                    return false;
                }
                giving.emplace(hand::planeCalled(o.callSign), o.alt, o.heading, o.speed, o.target,
                               hand::Way(nextOrder % 3));
                act();
                return false;
            }
            endTime = gameTime;
            plat::advanceClock(401);
            return false;
        },
        9000);
    ASSERT_TRUE(runShiftToItsEnd(watch));
    EXPECT_EQ(nextOrder, orders.size());
    EXPECT_EQ(given, int(orders.size()));
    for (int n : byWay) EXPECT_GT(n, 0) << "each way of composing was used";
    EXPECT_GT(byMenu, 0);
    HighScoreTable table;
    ASSERT_EQ(readHighScores((folder / "hiscore.dat").string(), table, nullptr), HighScoreRead::OK);
    EXPECT_STREQ(table[0].controllerName, "Robin");
    EXPECT_EQ(int(table[0].score), watch.finalScore);

    // The trace tool with the same orders.
    const fs::path ordersPath = folder / "orders.txt";
    std::ofstream(ordersPath) << trace::ordersFile(orders, objects);
    const std::string out = trace::run(tool + " --orders " + ordersPath.string() + " 2>/dev/null");
    const trace::End end = trace::shiftEnd(out);
    EXPECT_EQ(end.score, watch.finalScore) << tool;
    EXPECT_EQ(end.t, endTime + 1) << tool;

    // Each order's read-back, and the radio of the whole shift, in the same words.
    std::vector<trace::Radio> tracedRadio;
    size_t k = 0;
    bool someReadBackShown = false;
    for (const std::string& line : trace::lines(out)) {
        const std::vector<trace::Radio> said = trace::radioOf(line);
        tracedRadio.insert(tracedRadio.end(), said.begin(), said.end());
        if (line.find("\"order\":\"") == std::string::npos) continue;
        ASSERT_LT(k, readBacks.size());
        EXPECT_FALSE(said.empty()) << line;
        EXPECT_EQ(readBacks[k], said) << "order " << k << ": " << line;
        for (const trace::Radio& r : said) someReadBackShown = someReadBackShown || sawLine(r.text);
        ++k;
    }
    EXPECT_EQ(k, orders.size());
    EXPECT_TRUE(someReadBackShown) << ::testing::PrintToString(tickerLines);
    // The program's own lines: the welcome before the first plane, the radar's score every
    // 15 minutes, the final score.
    ASSERT_GE(radio.size(), 2u);
    EXPECT_EQ(radio.front().text.rfind("Welcome Robin-", 0), 0u) << radio.front().text;
    EXPECT_EQ(radio.back().text.rfind("Game Over.", 0), 0u) << radio.back().text;
    std::vector<trace::Radio> played;
    for (size_t i = 1; i + 1 < radio.size(); ++i)
        if (radio[i].text.rfind("Robin's score so far: ", 0) != 0) played.push_back(radio[i]);
    // Planes landed, left by their beacons and departed under these orders.
    auto saidCount = [&](const std::string& words) {
        return std::count_if(played.begin(), played.end(),
                             [&](const trace::Radio& r) { return r.text.find(words) != std::string::npos; });
    };
    EXPECT_GT(saidCount(" is landing at "), 2);
    EXPECT_GT(saidCount(", leaving airspace at "), 2);
    EXPECT_GT(saidCount(" request departure at "), 2);
    EXPECT_EQ(played.size(), tracedRadio.size());
    const size_t same = size_t(
        std::mismatch(played.begin(), played.end(), tracedRadio.begin(), tracedRadio.end()).first - played.begin());
    if (same < std::max(played.size(), tracedRadio.size()))
        ADD_FAILURE() << "the radio parts at line " << same << ": "
                      << ::testing::PrintToString(std::vector<trace::Radio>(
                             played.begin() + long(same), played.begin() + long(std::min(same + 3, played.size()))))
                      << " against the trace's "
                      << ::testing::PrintToString(std::vector<trace::Radio>(
                             tracedRadio.begin() + long(same),
                             tracedRadio.begin() + long(std::min(same + 3, tracedRadio.size()))));
}

// The controller's orders print the plane's route as the orders file's EXEC of the same
// order does, so one reader serves both.
TEST(TraceTool, ControllerOrdersPrintTheirRoutesAsTheOrdersFileDoes) {
    const std::string apt = std::string(QV_GAME_DIR) + "/apt/boston10.apt";
    const std::string tool = std::string(QV_SIMTRACE) + " " + apt + " --skill 2 --seed 12";
    const std::string played = trace::run(tool + " --controller 2>/dev/null");
    const std::vector<trace::Order> orders = trace::controllerOrders(played);
    const std::vector<std::string> routes = trace::controllerRoutes(played);
    ASSERT_GT(orders.size(), 20u) << tool;
    ASSERT_EQ(routes.size(), orders.size());
    Airspace airport;
    airport.settings.screenWidth = 1024;  // a 1024 airport
    ASSERT_TRUE(loadAirport(airport, apt));
    const fs::path ordersPath = fs::path(::testing::TempDir()) / "controller_orders.txt";
    std::ofstream(ordersPath) << trace::ordersFile(orders, airport.objectCount);
    size_t k = 0;
    for (const std::string& line : trace::lines(trace::run(tool + " --orders " + ordersPath.string() + " 2>/dev/null"))) {
        if (line.find("\"order\":\"") == std::string::npos) continue;
        ASSERT_LT(k, orders.size());
        EXPECT_EQ(trace::array(line, "legs"), routes[k]) << "order " << k << ": " << line;
        EXPECT_EQ(routes[k].rfind("[[", 0), 0u) << routes[k];
        ++k;
    }
    EXPECT_EQ(k, orders.size());
    fs::remove(ordersPath);
}

INSTANTIATE_TEST_SUITE_P(Skills, ShiftByHand,
                         ::testing::Values(HandCase{"Normal", 1001, SKILL_NORMAL, 12},
                                           HandCase{"Hard", 1003, SKILL_HARD, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

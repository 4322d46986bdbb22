#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "fixtures.h"

namespace {

struct TraceRun {
    int status;
    std::vector<std::string> lines;
    std::string errors;
};

class SimtraceTest : public ::testing::Test {
protected:
    // popen pipes only standard output here, so the error text goes by way of a file that each run
    // overwrites. The output is read to its end before pclose, which then waits for the program
    // and yields its status.
    TraceRun trace(const std::string& arguments) {
        const auto err = scratch.path() / "stderr.txt";
        const std::string command = std::string(SIMTRACE_PATH) + " " + arguments + " 2>" + err.string();
        TraceRun run{};
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) return run;
        std::string text;
        char buf[65536];
        for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
        const int status = pclose(out);
        // Only a normal exit has an exit code; a program ended by a signal shows as -1, which no
        // test here expects.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
        std::ifstream errIn(err);
        run.errors.assign(std::istreambuf_iterator<char>(errIn), {});
        return run;
    }
    std::string airport(const std::vector<uint8_t>& image) {
        const auto path = scratch.path() / "field.apt";
        writeBytes(path, image);
        return path.string();
    }
    ScratchDir scratch;
};

// Game time of a step line, -1 for any other line.
int stepTime(const std::string& line) {
    // The line must start this way: {"t":15,"result":0, gives 15, while an order line, which
    // starts with its order key, gives -1.
    static const std::regex t("^\\{\"t\":(\\d+),\"result\":-?\\d+,");
    std::smatch m;
    return std::regex_search(line, m, t) ? std::stoi(m[1]) : -1;
}

std::vector<int> stepTimes(const TraceRun& run) {
    std::vector<int> times;
    for (size_t i = 1; i < run.lines.size(); ++i) times.push_back(stepTime(run.lines[i]));
    return times;
}

// One cleared header mark is enough for refusal. Status 1 stands for a refused airport, against 2
// for bad arguments or orders, and no shift line may come out first.
TEST_F(SimtraceTest, RefusedAirportPrintsTheMessageAndFails) {
    auto image = airportImage(standardObjects());
    AptHeader h = headerOf(image);
    h.complete3 = 0;
    putHeader(image, h);
    const TraceRun run = trace(airport(image) + " --skill 1 --seed 3");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.errors.find("is incomplete and cannot be used"), std::string::npos) << run.errors;
}

// Four planes get 4 * 5 = 20 free orders, and 900 / 240 = 3.75 gives 3 storms. With --storms 0
// they are still counted but earn no 300, while direct entry still costs 100, leaving a bonus of
// -100.
TEST_F(SimtraceTest, PrintsTheShiftThenEveryStepUntilAskedToStop) {
    const std::string file = airport(airportImage(standardObjects()));
    const TraceRun run = trace(file + " --skill 4 --custom 4 900 --seed 11 --until 300 --storms 0");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    const std::string& head = run.lines[0];
    for (const char* key : {"\"planeCount\":4", "\"shiftLength\":900", "\"bonus\":", "\"possibleScore\":",
                            "\"freeOrders\":20", "\"stormCount\":3", "\"bonus\":-100", "\"callSign\":", "\"schedTime\":"})
        EXPECT_NE(head.find(key), std::string::npos) << key;
    std::vector<int> expected;
    for (int t = 15; t <= 300; t += 15) expected.push_back(t);
    EXPECT_EQ(stepTimes(run), expected);
    for (const char* key : {"\"score\":", "\"inPlay\":", "\"heading\":", "\"hold\":", "\"calls\":["})
        EXPECT_NE(run.lines.back().find(key), std::string::npos) << key;

    // The same seed plays the same shift; another seed another one.
    EXPECT_EQ(trace(file + " --skill 4 --custom 4 900 --seed 11 --until 300 --storms 0").lines, run.lines);
    EXPECT_NE(trace(file + " --skill 4 --custom 4 900 --seed 12 --until 300 --storms 0").lines[0], head);
}

TEST_F(SimtraceTest, EmptyShiftEndsInTheFirstStepWithTheBonus) {
    const TraceRun run = trace(airport(airportImage(standardObjects())) + " --skill 4 --custom 0 900 --seed 1");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 2u);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(run.lines[1].rfind("{\"t\":15,\"result\":0,", 0), 0u) << run.lines[1];
    EXPECT_NE(run.lines[1].find("\"call\":\"shiftOver\",\"result\":0"), std::string::npos);
}

// The first run tells when a departure asks to go. If it asks at 300, the order is given at 360: a
// waiting plane must be seen between 300 and 360, and none from 420 on. The minute after the order
// is left unchecked. The whole step line is searched, so another waiting plane would count too.
TEST_F(SimtraceTest, TakeoffOrderClearsTheDeparture) {
    const std::string file = airport(airportImage(standardObjects()));
    const std::string args = file + " --skill 4 --custom 4 900 --seed 5 --until 1200";
    const TraceRun first = trace(args);
    std::smatch m;
    const std::regex departure("\"callSign\":\"(\\w+)\",\"origin\":\\d+,\"dest\":\\d+,\"originKind\":2,"
                               "\"destKind\":\\d,\"schedTime\":(\\d+)");
    ASSERT_TRUE(std::regex_search(first.lines.at(0), m, departure)) << first.lines[0];
    const int request = std::stoi(m[2]);
    const auto orders = scratch.path() / "orders.txt";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // second run reads it.
    std::ofstream(orders) << "# clear it a minute after it asks\n" << request + 60 << " " << m[1] << " TAKEOFF\n";
    const TraceRun cleared = trace(args + " --orders " + orders.string());
    ASSERT_EQ(cleared.status, 0) << cleared.errors;
    EXPECT_TRUE(cleared.errors.empty()) << cleared.errors;
    bool waitedBefore = false, waitingAfter = false;
    for (size_t i = 1; i < cleared.lines.size(); ++i) {
        const int t = stepTime(cleared.lines[i]);
        // A plane's state, not a lamp call's (which has a state too).
        const bool waiting = cleared.lines[i].find("\"state\":3,\"leg\"") != std::string::npos;
        if (t > request && t < request + 60) waitedBefore = waitedBefore || waiting;
        if (t >= request + 120) waitingAfter = waitingAfter || waiting;
    }
    EXPECT_TRUE(waitedBefore);
    EXPECT_FALSE(waitingAfter);
}

// The call sign of plane `index` in the shift line, and its schedTime.
std::pair<std::string, int> planeOfShift(const std::string& head, int index) {
    // [^}]* cannot leave the plane's own braces, so a call sign is not paired with another plane's
    // time.
    static const std::regex plane("\\{\"callSign\":\"(\\w+)\",[^}]*\"schedTime\":(\\d+)");
    auto it = std::sregex_iterator(head.begin(), head.end(), plane);
    for (int i = 0; i < index && it != std::sregex_iterator(); ++i) ++it;
    if (it == std::sregex_iterator()) return {"", -1};
    return {(*it)[1], std::stoi((*it)[2])};
}

// The order lines of a run.
std::vector<std::string> orderLines(const TraceRun& run) {
    std::vector<std::string> out;
    for (const std::string& line : run.lines)
        if (line.rfind("{\"order\":", 0) == 0) out.push_back(line);
    return out;
}

// The legs of an order line: [x, y, alt, heading, speed, target, hold] each.
std::vector<std::vector<int>> legsOf(const std::string& line) {
    std::vector<std::vector<int>> legs;
    const size_t from = line.find("\"legs\":[");
    const size_t to = line.find("]]", from);
    if (from == std::string::npos || to == std::string::npos) return legs;
    static const std::regex leg("\\[(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\\]");
    const std::string text = line.substr(from, to + 2 - from);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), leg); it != std::sregex_iterator(); ++it) {
        std::vector<int> v;
        for (int k = 1; k <= 7; ++k) v.push_back(std::stoi((*it)[k]));
        legs.push_back(v);
    }
    return legs;
}

// The quotes belong to the search, so leg does not find legs or legCount. A key that is not there
// gives -99999, which fails the comparisons made here.
int numberOf(const std::string& line, const std::string& key) {
    const std::regex number("\"" + key + "\":(-?\\d+)");
    std::smatch m;
    return std::regex_search(line, m, number) ? std::stoi(m[1]) : -99999;
}

// SetUp plays the shift once without orders to learn the call signs. withOrders repeats the same
// arguments, seed included, so the signs and times found there still hold.
struct SimtraceOrdersTest : SimtraceTest {
    void SetUp() override {
        file = airport(airportImage(standardObjects()));
        head = trace(args()).lines.at(0);
        first = planeOfShift(head, 0).first;  // due at 60
        for (int i = 1; i < 4; ++i)
            if (planeOfShift(head, i).second > planeOfShift(head, latest).second) latest = i;
    }
    std::string args() const { return file + " --skill 4 --custom 4 900 --seed 11 --until 200 --direct 0"; }
    TraceRun withOrders(const std::string& text) {
        const auto path = scratch.path() / "orders.txt";
        std::ofstream(path) << text;
        return trace(args() + " --orders " + path.string());
    }
    std::string file, head, first;
    int latest = 1;  // the plane due last
};

TEST_F(SimtraceOrdersTest, BadOrderLinesAreReportedWithTheirNumber) {
    const std::string ok = "70 " + first + " EXEC 5 90 0 -1\n";
    // These go just past each limit: altitudes 0 and 11, headings outside 0 to 315 in steps of 45,
    // speed 2, targets -2 and 4, a lower-case hold. The rest have too few or too many fields, text
    // where a number belongs, an unknown order, or a call sign the shift does not have.
    const std::vector<std::string> bad = {
        "70 " + first + " EXEC 0 90 0 -1",     "70 " + first + " EXEC 11 90 0 -1",   "70 " + first + " EXEC 5 360 0 -1",
        "70 " + first + " EXEC 5 30 0 -1",     "70 " + first + " EXEC 5 -45 0 -1",   "70 " + first + " EXEC 5 90 2 -1",
        "70 " + first + " EXEC 5 90 0 -2",     "70 " + first + " EXEC 5 90 0 4",     "70 " + first + " EXEC 5 90 0 hold",
        "70 " + first + " EXEC 5 90 0",        "70 " + first + " EXEC 5 90x 0 -1",   "70 " + first + " EXEC 5 90 0 -1 7",
        "70 " + first + " LAND",               "seventy " + first + " TAKEOFF",       "70 ZZ999 EXEC 5 90 0 -1",
        "70 ZZ999 TAKEOFF",                    "70 ZZ999 DIRECT NTH 10",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        // The bad line is the fourth, after a comment, a blank line and a good order.
        const TraceRun run = withOrders("# orders\n\n" + ok + line + "\n" + ok);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("orders.txt:4:"), std::string::npos) << run.errors;
        EXPECT_TRUE(orderLines(run).empty());
    }
}

TEST_F(SimtraceOrdersTest, EachExecutedOrderPrintsTheRouteTheRulesGive) {
    // The plane enters at 60; at 75 it is turned to 270 and climbed to 10, then the same is
    // asked again (a repeat of the new current leg), then it is held, then sent to NTH.
    const std::string orders = "75 " + first + " EXEC 10 270 1 -1\n";
    const TraceRun turned = withOrders(orders);
    ASSERT_EQ(turned.status, 0) << turned.errors;
    ASSERT_EQ(orderLines(turned).size(), 1u);
    const std::string line = orderLines(turned)[0];
    const auto legs = legsOf(line);
    ASSERT_GE(legs.size(), 2u);
    EXPECT_EQ(line.rfind("{\"order\":\"heading\",\"line\":1,\"t\":75,\"callSign\":\"" + first + "\"", 0), 0u) << line;
    EXPECT_EQ(numberOf(line, "freeOrders"), 19);
    EXPECT_EQ(numberOf(line, "leg"), 0);
    EXPECT_EQ(numberOf(line, "legCount"), int(legs.size()));
    EXPECT_EQ(legs.back()[2], 10);
    EXPECT_EQ(legs.back()[3], 270);
    for (size_t i = 1; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(legs[i][2] - legs[i - 1][2], legs[i - 1][2] < 10 ? 1 : 0);  // 1,000 ft a leg
        // Adding 360 keeps the remainder from going negative: 315 to 0 gives 45, and 0 to 315
        // gives 315, a turn of 45 the other way.
        const int turn = (legs[i][3] - legs[i - 1][3] + 360) % 360;
        EXPECT_TRUE(turn == 0 || turn == 45 || turn == 315) << turn;
        EXPECT_EQ(legs[i][4], 1);
        EXPECT_EQ(legs[i][5], -1);
    }
    // The read-back ends with the new heading, climbing and 10k, after radio noise.
    EXPECT_NE(line.find(",75,35,48],\"voice\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"noise\":1"), std::string::npos);

    const std::string late = planeOfShift(head, latest).first;
    // This plane is ordered at 78, so it has to be due later than that for the order to find
    // nobody.
    ASSERT_GT(planeOfShift(head, latest).second, 78) << head;
    const std::vector<int>& now = legs[0];
    // Asking for the current leg's own altitude and heading changes nothing, so the route must
    // come back the same, with the single byte 52 as read-back and no noise.
    const std::string repeat = "75 " + first + " EXEC " + std::to_string(now[2]) + " " + std::to_string(now[3]) + " 1 -1\n";
    const TraceRun run = withOrders(orders + repeat + "76 " + first + " EXEC 10 270 1 HOLD\n" + "77 " + first +
                                    " EXEC 10 270 1 0\n" + "78 " + late + " EXEC 5 90 0 -1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto lines = orderLines(run);
    ASSERT_EQ(lines.size(), 4u);  // the late plane has not come in yet
    EXPECT_NE(run.errors.find("no plane " + late + " in play"), std::string::npos) << run.errors;
    EXPECT_EQ(lines[1].rfind("{\"order\":\"unchanged\",\"line\":2,", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("\"bytes\":[52],\"voice\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"noise\":0"), std::string::npos);
    EXPECT_EQ(legsOf(lines[1]), legs);

    const auto hold = legsOf(lines[2]);
    EXPECT_EQ(lines[2].rfind("{\"order\":\"hold\",", 0), 0u) << lines[2];
    // Eight turns of 45 degrees make a full circle, so the ninth leg is back on the first one's
    // square and heading.
    ASSERT_EQ(hold.size(), 9u);
    EXPECT_EQ(std::make_pair(hold[8][0], hold[8][1]), std::make_pair(hold[0][0], hold[0][1]));
    EXPECT_EQ(hold[8][3], hold[0][3]);
    EXPECT_EQ(hold[0][6], 1);
    EXPECT_EQ(hold[8][5], -1);

    const auto direct = legsOf(lines[3]);
    EXPECT_EQ(lines[3].rfind("{\"order\":\"direct\",", 0), 0u) << lines[3];
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(std::make_pair(direct.back()[0], direct.back()[1]), std::make_pair(24, 3));  // NTH
    EXPECT_EQ(direct.back()[2], 10);
    EXPECT_NE(lines[3].find(",54],\"voice\""), std::string::npos) << lines[3];
    // 20 less four orders: the repeat that changed nothing was charged as well.
    EXPECT_EQ(numberOf(lines[3], "freeOrders"), 16);
    // An order for a plane not yet in play is reported without the file's name, and the run still
    // ends with 0, unlike one with a malformed line.
    EXPECT_TRUE(run.errors.find("orders.txt") == std::string::npos) << run.errors;
}

// The airport file is good, so the 2 comes from the arguments alone: no skill, skill 9, no seed,
// or skill 4 without its --custom numbers, for example.
TEST_F(SimtraceTest, BadArgumentsAreRefused) {
    const std::string file = airport(airportImage(standardObjects()));
    for (const char* bad : {" --seed 1", " --skill 9 --seed 1", " --skill 1", " --skill 1 --seed 1 --width 640",
                            " --skill 4 --seed 1", " --skill 1 --seed 1 --bogus"})
        EXPECT_EQ(trace(file + bad).status, 2) << bad;
}

}  // namespace

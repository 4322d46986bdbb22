#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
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
    static const std::regex t("^\\{\"t\":(\\d+),\"result\":-?\\d+,");
    std::smatch m;
    return std::regex_search(line, m, t) ? std::stoi(m[1]) : -1;
}

std::vector<int> stepTimes(const TraceRun& run) {
    std::vector<int> times;
    for (size_t i = 1; i < run.lines.size(); ++i) times.push_back(stepTime(run.lines[i]));
    return times;
}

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
    EXPECT_EQ(run.lines[1].rfind("{\"t\":15,\"result\":0,", 0), 0u) << run.lines[1];
    EXPECT_NE(run.lines[1].find("\"call\":\"shiftOver\",\"result\":0"), std::string::npos);
}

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

TEST_F(SimtraceTest, BadArgumentsAreRefused) {
    const std::string file = airport(airportImage(standardObjects()));
    for (const char* bad : {" --seed 1", " --skill 9 --seed 1", " --skill 1", " --skill 1 --seed 1 --width 640",
                            " --skill 4 --seed 1", " --skill 1 --seed 1 --bogus"})
        EXPECT_EQ(trace(file + bad).status, 2) << bad;
}

}  // namespace

// simtrace --spoken: timed utterances heard into a traced shift give what the orders file's
// EXEC gives, a plane not yet on the radio asks again, and a bad line stops the run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "voiceorders/recogniser.h"
#include "voiceorders/said.h"

namespace {

namespace fs = std::filesystem;

struct TraceRun {
    int status = -1;
    std::vector<std::string> lines;
};

TraceRun simtrace(const std::string& extra) {
    const std::string command = std::string(QV_SIMTRACE) + " " + QV_SOURCE_DIR +
                                "/data/apt/boston8.apt --skill 1 --seed 7 --until 150 " + extra + " 2>/dev/null";
    TraceRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        run.lines.push_back(text.substr(at, end - at));
    return run;
}

// The text of `key`'s value in a JSON line, up to the next key.
std::string field(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return "(none)";
    const size_t from = at + key.size() + 3;
    return line.substr(from, line.find(",\"", from) - from);
}

struct SpokenTraceTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("qv-spoken-trace-" + std::to_string(::getpid()));
    void SetUp() override {
        if (!said::fliteThere()) GTEST_SKIP() << "no flite";
        if (!fs::exists(std::string(DEFAULT_MODEL_DIR) + "/en-us")) GTEST_SKIP() << "no speech model";
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(SpokenTraceTest, AnUtteranceGivesWhatTheOrdersFileGives) {
    // Seed 7 on Boston: KL585 enters at 60 s at 9,000 ft, normal speed; the shift's last
    // plane comes long after the utterances.
    const TraceRun shift = simtrace("--until 0");
    ASSERT_FALSE(shift.lines.empty());
    const std::string planes = shift.lines[0];
    const size_t lastSign = planes.rfind("\"callSign\":\"");
    ASSERT_NE(lastSign, std::string::npos);
    const std::string later = planes.substr(lastSign + 12, planes.find('"', lastSign + 12) - lastSign - 12);
    ASSERT_GT(std::stoi(field(planes.substr(lastSign), "schedTime")), 300) << later;
    fs::create_directories(dir / "said");
    for (const auto& [words, name] : {std::pair{std::string("k l m five eight five turn left heading two seven zero"), "heading"},
                                      std::pair{said::callSign(later) + " hold", "later"}}) {
        const std::vector<int16_t> s = said::utterance(words, dir);
        ASSERT_FALSE(s.empty());
        fs::rename(dir / "utterance.wav", dir / "said" / (std::string(name) + ".wav"));
    }
    // Relative to the spoken file's own folder; the lines are taken in time order.
    const TraceRun spoken = simtrace("--spoken " + write("spoken.txt", "# two\n121 said/later.wav\n120 said/heading.wav\n"));
    const TraceRun ordered = simtrace("--orders " + write("orders.txt", "120 KL585 EXEC 9 270 0 -1\n"));
    ASSERT_EQ(spoken.status, 0);
    ASSERT_EQ(ordered.status, 0);

    std::vector<std::string> heard;
    std::string execLine;
    for (const std::string& l : spoken.lines)
        if (l.rfind("{\"spoken\":", 0) == 0) heard.push_back(l);
    for (const std::string& l : ordered.lines)
        if (l.rfind("{\"order\":", 0) == 0) execLine = l;
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(field(heard[0], "t"), "120");
    EXPECT_EQ(field(heard[0], "order"), "\"KL585 EXEC - 270 - -1\"");
    EXPECT_EQ(field(heard[0], "outcome"), "\"heading\"");
    EXPECT_EQ(field(heard[0], "legs"), field(execLine, "legs"));
    EXPECT_EQ(field(heard[0], "score"), field(execLine, "score"));
    EXPECT_EQ(field(heard[0], "calls"), field(execLine, "calls"));  // the same read-back
    EXPECT_EQ(field(heard[1], "order"), "\"" + later + " EXEC - - - HOLD\"");
    EXPECT_EQ(field(heard[1], "outcome"), "\"sayAgain\"");  // not on the radio yet: nobody answers
    // After it, the shift plays on exactly as after the orders file's order.
    auto lastStep = [](const TraceRun& r) {
        std::string last;
        for (const std::string& l : r.lines)
            if (l.rfind("{\"t\":", 0) == 0) last = l;
        return last;
    };
    EXPECT_EQ(lastStep(spoken), lastStep(ordered));
    EXPECT_FALSE(lastStep(spoken).empty());
}

TEST_F(SpokenTraceTest, ALineItCannotReadStopsTheRun) {
    for (const char* text : {"12\n", "x a.wav\n", "-5 a.wav\n"}) {
        const TraceRun r = simtrace("--spoken " + write("bad.txt", std::string("# fine\n") + text));
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_TRUE(r.lines.empty()) << text;
    }
    EXPECT_EQ(simtrace("--spoken " + (dir / "none.txt").string()).status, 2);
}

}  // namespace

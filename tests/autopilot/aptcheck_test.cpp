// aptbuild --check: the figures of a shipped airport played by the controller, the files
// written only when it passes, and where the line of refusal lies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "check.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Standard error is folded into the output so that a failed check can show it. A status of -1 is
// left when popen could not start the command.
Outcome runAptbuild(const std::string& args) {
    Outcome r;
    FILE* p = popen((std::string(APTBUILD_PATH) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) r.out += buffer;
    // The pipe has been read to its end by now, so pclose can wait for the exit without the child
    // blocking on a full pipe.
    r.status = WEXITSTATUS(pclose(p));
    return r;
}

}  // namespace

TEST(AptCheck, AShippedAirportPassesWithItsFigures) {
    const fs::path out = fs::temp_directory_path() / ("qv-aptcheck-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const Outcome r = runAptbuild("--check " + std::string(QV_SOURCE_DIR) + "/tools/airports/miami.txt " + out.string());
    EXPECT_EQ(0, r.status) << r.out;
    for (const char* skill : {"Easy", "Normal", "Moderate", "Hard"})
        EXPECT_NE(std::string::npos, r.out.find(std::string(skill) + " ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("50 shifts: 0 collisions")) << r.out;
    EXPECT_TRUE(fs::exists(out / "miami8.apt"));
    EXPECT_TRUE(fs::exists(out / "miami10.apt"));
    fs::remove_all(out);
}

TEST(AptCheck, RefusesFromFivePercentOfHardShifts) {
    struct Case {
        int collisions, shifts;
        bool refused;
    };
    // The line is drawn at 5 percent inclusive: 2 of 50 is 4 and passes, 3 of 50 is 6 and is
    // refused, 3 of 80 is 3.75 and passes, 4 of 80 is exactly 5 and is refused.
    const Case cases[] = {{0, 50, false}, {2, 50, false}, {3, 50, true}, {3, 80, false}, {4, 80, true}, {50, 50, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.refused, aptbuild::tooManyCollisions(c.collisions, c.shifts)) << c.collisions << "/" << c.shifts;
}

TEST(AptCheck, AFileThatDoesNotLoadIsRefusedWithItsReason) {
    std::string report, reason;
    // Bytes that are no airport give false, and the caller learns why from the last argument.
    EXPECT_FALSE(aptbuild::checkByPlaying({1, 2, 3}, "broken", 2, report, reason));
    EXPECT_EQ("the airport file does not load", reason);
}

// The screen's backdrop picture as the whole program loads it: one of the wrong size is
// refused like a missing one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/loop.h"
#include "app/screen.h"
#include "app/startup.h"
#include "platform/drawing/image.h"
#include "platform/headless/headless.h"
#include "support/globals.h"
#include "support/messages.h"

namespace fs = std::filesystem;

namespace {

// Builds a throwaway game directory per process: links to the real data, with only the backdrop
// left out so that each run can write its own without touching the game's files.
struct BackdropTest : ::testing::Test {
    fs::path dir;
    std::vector<std::string> shown;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv_backdrop_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "run");
        fs::create_directories(dir / "grf");
        for (const char* d : {"apt", "snd", "mci"}) fs::create_directory_symlink(fs::path(QV_GAME_DIR) / d, dir / d);
        for (const auto& e : fs::directory_iterator(fs::path(QV_GAME_DIR) / "grf"))
            if (e.path().filename() != "bkgnd8.grf")
                fs::create_symlink(e.path(), dir / "grf" / e.path().filename());
        ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    }
    // The hook and the sink capture variables of the test, so they are unset before these go.
    // Removing the directory deletes the links, not what they point to.
    void TearDown() override {
        headless::setWaitHook(nullptr);
        setMessageSink(nullptr);
        fs::remove_all(dir);
    }
    // Runs the program at 800 x 600 with `backdrop` as its picture until it ends by itself
    // (a refused backdrop ends it) or has waited for input a few times.
    void runWith(const Surface& backdropPicture) {
        ASSERT_EQ(plat::savePng(backdropPicture, (dir / "grf" / "bkgnd8.grf").string()), 0);
        // The stream is a temporary, closed at the end of this statement, so the settings are on
        // disk before startUp.
        std::ofstream(dir / "quorvan.ini") << "[Options]\nMusic=0\nResolution=2\nWindowed=1\n";
        headless::setDesktop(1280, 1024);
        StartOptions options;
        options.backend = display::Backend::Headless;
        options.exePath = (dir / "quorvan").string();
        options.commandLine = "/NOSPLASH";
        int code = -1;
        ASSERT_TRUE(startUp(options, code));
        // Drops whatever start-up reported; the list then holds only messages from the loop and
        // the shutdown.
        shown.clear();
        // Answers each message with OK at once, so no box waits for a user.
        setMessageSink([this](const std::string& text, unsigned) {
            shown.push_back(text);
            return IDOK;
        });
        int waits = 0;
        headless::setWaitHook([&] {
            // An accepted backdrop would leave the loop waiting for input, so the third wait asks
            // it to close.
            if (++waits == 3) headless::requestClose();
        });
        runMessageLoop();
        shutDown();
    }
};

TEST_F(BackdropTest, APictureOfAnotherSizeThanTheScreenIsRefusedWithMessage1) {
    struct Case {
        int w, h;
        bool refused;
    };
    // The sizes cover smaller, larger and a single row too many, which shows that the match must
    // be exact.
    for (Case c : {Case{800, 600, false}, {64, 64, true}, {1024, 768, true}, {800, 601, true}}) {
        runWith(Surface(c.w, c.h, 0x204060));
        ASSERT_EQ(screenWidth, 800);
        if (c.refused) {
            ASSERT_EQ(shown.size(), 1u) << c.w << "x" << c.h;
            EXPECT_NE(shown[0].find("Can't open the file"), std::string::npos) << shown[0];
            EXPECT_NE(shown[0].find("bkgnd8.grf"), std::string::npos) << shown[0];
        } else {
            // The streamed text is evaluated only on failure, when the list has a front element.
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
    }
}

}  // namespace

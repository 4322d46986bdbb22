#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "app/loop.h"
#include "app/screen.h"
#include "app/startup.h"
#include "platform/headless/headless.h"
#include "platform/windows/window.h"
#include "support/options.h"

namespace fs = std::filesystem;

namespace {

// The whole program on the headless display, in a folder of its own with the shipped
// data beside a pretend executable.
struct ProgramTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv_prog_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "run");
        for (const char* d : {"apt", "grf", "snd", "mci"}) fs::create_directory_symlink(fs::path(QV_GAME_DIR) / d, dir / d);
        ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    }
    void TearDown() override {
        headless::setWaitHook(nullptr);
        fs::remove_all(dir);
    }
    void writeIni(const std::string& text) { std::ofstream(dir / "quorvan.ini") << text; }
    std::string readIni() {
        std::ifstream in(dir / "quorvan.ini");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Starts the program, lets it build its screen, then closes it the way the desktop does.
    int runAndClose(int desktopWidth, int desktopHeight) {
        headless::setDesktop(desktopWidth, desktopHeight);
        StartOptions options;
        options.backend = display::Backend::Headless;
        options.exePath = (dir / "quorvan").string();
        options.commandLine = "/NOSPLASH";
        int code = -1;
        if (!startUp(options, code)) return code;
        int waits = 0;
        headless::setWaitHook([&] {
            if (++waits == 3) headless::requestClose();
        });
        code = runMessageLoop();
        shutDown();
        return code;
    }
};

}  // namespace

TEST_F(ProgramTest, AutomaticResolutionFollowsTheDesktopAndIsWrittenBack) {
    struct Case { int desktop; int width; const char* written; };
    for (Case c : {Case{1280, 1024, "Resolution=3"}, {800, 800, "Resolution=2"}, {1024, 1024, "Resolution=3"}}) {
        fs::remove(dir / "quorvan.ini");
        writeIni("[Options]\nMusic=0\nResolution=0\n");
        EXPECT_EQ(runAndClose(c.desktop, c.desktop * 3 / 4), 0);
        EXPECT_EQ(screenWidth, c.width) << c.desktop;
        EXPECT_NE(readIni().find(c.written), std::string::npos) << readIni();
    }
}

TEST_F(ProgramTest, ClosingWritesTheOptionsAndAChosenResolutionStays) {
    writeIni("[Options]\nMusic=0\nResolution=2\nSingleSound=4\n");
    EXPECT_EQ(runAndClose(1920, 1080), 0);
    EXPECT_EQ(screenWidth, 800);
    std::string ini = readIni();
    EXPECT_NE(ini.find("Resolution=2"), std::string::npos);
    EXPECT_NE(ini.find("SingleSound=4"), std::string::npos);  // read, never rewritten
    EXPECT_NE(ini.find("DirectEntry=1"), std::string::npos);  // the whole set is written
}

TEST_F(ProgramTest, AMissingBackdropIsReportedAndEndsTheProgram) {
    fs::remove(dir / "grf");
    fs::create_directory(dir / "grf");
    writeIni("[Options]\nMusic=0\nResolution=3\n");
    headless::setDesktop(1280, 1024);
    StartOptions options;
    options.backend = display::Backend::Headless;
    options.exePath = (dir / "quorvan").string();
    options.commandLine = "/NOSPLASH";
    int code = -1;
    ASSERT_TRUE(startUp(options, code));
    // The message box answers itself: press Enter on it whenever the program waits.
    headless::setWaitHook([] { headless::pressKey(wm::VK_RETURN); });
    EXPECT_EQ(runMessageLoop(), START_FAILED);
    EXPECT_FALSE(wm::isWindow(mainWindow));
    shutDown();
    EXPECT_NE(readIni().find("AirportSelect=0"), std::string::npos);
}

/*
 * Starts and stops the whole program inside the test process on the headless display and judges it
 * by exit status, options file, windows and standard error. The usual path is to write
 * quorvan.ini, set the desktop size, call startUp, run the message loop with a wait hook acting as
 * the user, then call shutDown. The hook, the pinned clock and the audio choice outlive a single
 * start, so they are put back afterwards. The last test runs the real executable as a child
 * process instead.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/game.h"
#include "app/loop.h"
#include "app/screen.h"
#include "app/startup.h"
#include "platform/controls/msgbox.h"
#include "platform/headless/headless.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "platform/windows/window.h"
#include "support/options.h"
#include "support/messages.h"
#include "support/random.h"
#include "support/util.h"

namespace fs = std::filesystem;

namespace {

// The whole program on the headless display, in a folder of its own with the shipped
// data beside a pretend executable.
struct ProgramTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // folders; remove_all clears what an earlier run with the same id left.
        dir = fs::temp_directory_path() / ("qv_prog_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "run");
        // Links, not copies, so a test can remove one and put its own folder there. Removing a
        // link leaves the shipped data behind it alone, in TearDown as well.
        for (const char* d : {"apt", "grf", "snd", "mci"}) fs::create_directory_symlink(fs::path(QV_GAME_DIR) / d, dir / d);
        ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    }
    void TearDown() override {
        // A hook may hold references to locals of the finished test, so it must go before another
        // test makes the program wait.
        headless::setWaitHook(nullptr);
        fs::remove_all(dir);
    }
    void writeIni(const std::string& text) { std::ofstream(dir / "quorvan.ini") << text; }
    StartOptions headlessStart() const {
        StartOptions options;
        options.backend = display::Backend::Headless;
        options.exePath = (dir / "quorvan").string();
        options.commandLine = "/NOSPLASH";
        return options;
    }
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
        if (!startUp(options, code)) {
            ADD_FAILURE() << "the start failed with exit status " << code;
            return code;
        }
        int waits = 0;
        // Runs when the program waits. The first two calls pass so the screen can be built;
        // comparing with exactly 3 sends one close request, not one at every later wait.
        headless::setWaitHook([&] {
            if (++waits == 3) headless::requestClose();
        });
        code = runMessageLoop();
        shutDown();
        EXPECT_EQ(code, 0) << "exit status after the close button";
        return code;
    }
};

}  // namespace

TEST_F(ProgramTest, AutomaticResolutionFollowsTheDesktopAndIsWrittenBack) {
    struct Case { int desktop; int width; const char* written; };
    // A desktop 1280 wide is expected to give setting 3 and a screen 1024 wide, 800 gives setting
    // 2 at its own width, and exactly 1024 still gives 3. Heights are three quarters of the width,
    // so 800 comes with 600.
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
    // The missing picture does not stop startUp. The failure comes later, as the return value of
    // the message loop, with the main window gone before shutDown.
    ASSERT_TRUE(startUp(options, code));
    // The message box answers itself: press Enter on it whenever the program waits.
    headless::setWaitHook([] { headless::pressKey(wm::VK_RETURN); });
    EXPECT_EQ(runMessageLoop(), START_FAILED);
    EXPECT_FALSE(wm::isWindow(mainWindow));
    shutDown();
    EXPECT_NE(readIni().find("AirportSelect=0"), std::string::npos);
}

namespace {

// The multiplication is done in 64 bits and only the result is cut to 32, so the count wraps after
// about 49.7 days. For example, 7 s and 250,000,000 ns give 7,250.
uint32_t msSinceBoot() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return uint32_t(uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000);
}

// True when `draw` is the first value of a generator seeded with the low 16 bits of some
// millisecond in [from, to].
bool firstDrawOfASeedIn(int draw, uint32_t from, uint32_t to) {
    // Reseeds the generator the program itself uses, so the caller must take the draw under test
    // first.
    for (uint32_t ms = from; ms <= to; ++ms) {
        seedRandom(ms & 0xFFFF);
        if (nextRandom() == draw) return true;
    }
    return false;
}

}  // namespace

TEST_F(ProgramTest, TwoStartsASecondApartDrawDifferentSeedsFromTheTimeSinceBoot) {
    writeIni("[Options]\nMusic=0\n");
    headless::setDesktop(1280, 1024);
    int draws[2] = {};
    for (int& draw : draws) {
        // True for the second start only, as draws is the address of the first element. The pause
        // gives the two starts separate ranges of milliseconds.
        if (&draw != draws) std::this_thread::sleep_for(std::chrono::seconds(1));
        // Read on both sides of the start, so the moment of seeding lies between the two. The draw
        // must be the first after startUp to match a fresh generator's first value.
        const uint32_t before = msSinceBoot();
        int code = -1;
        ASSERT_TRUE(startUp(headlessStart(), code));
        draw = nextRandom();
        const uint32_t after = msSinceBoot();
        shutDown();
        wm::backend::resetAll();  // the quit the closing main window posted, never taken
        EXPECT_TRUE(firstDrawOfASeedIn(draw, before, after)) << draw;
    }
    EXPECT_NE(draws[0], draws[1]);
}

TEST_F(ProgramTest, APinnedBootClockFixesTheSeed) {
    writeIni("[Options]\nMusic=0\n");
    // Only the low 16 bits reach the seed: 0x7A2345 & 0xFFFF is 0x2345, the seed used for
    // comparison below. The pin must come before startUp, which does the seeding.
    plat::pinBootClock(0x7A2345);
    int code = -1;
    ASSERT_TRUE(startUp(headlessStart(), code));
    const int draw = nextRandom();
    shutDown();
    wm::backend::resetAll();
    plat::unpinBootClock();
    seedRandom(0x2345);
    EXPECT_EQ(draw, nextRandom());
}

// Messages raised while the program starts are shown in a box on the screen (and said on
// standard error); one that stops the start makes a non-zero exit status.
TEST_F(ProgramTest, StartUpMessagesAreShownInAWindow) {
    struct Case {
        const char* name;
        bool noSoundDevice, noClickSound;
        int message;
        bool starts;
    };
    // The case without the click sound has to come last, as it replaces the snd link for the rest
    // of the test.
    for (Case c : {Case{"no sound device", true, false, 20, true},
                   Case{"no click sound", false, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        writeIni("[Options]\nMusic=0\n");
        if (c.noClickSound) {
            // The shipped sounds, all but snd/control.snd.
            fs::remove(dir / "snd");
            fs::create_directory(dir / "snd");
            for (const auto& e : fs::directory_iterator(fs::path(QV_GAME_DIR) / "snd"))
                if (e.path().filename() != "control.snd") fs::create_symlink(e.path(), dir / "snd" / e.path().filename());
        }
        if (c.noSoundDevice) plat::preferAudioBackend(plat::AudioBackend::Null);
        headless::setDesktop(1280, 1024);
        int boxes = 0, waits = 0;
        bool boxOnScreen = false;
        // A visible message box is answered first and ends the call, so waits counts only calls
        // without a box. A box still open at the next wait would be counted again, so the expected
        // single box also shows that Enter closed it.
        headless::setWaitHook([&] {
            for (wm::WindowId w : wm::topLevelWindows()) {
                if (wm::classNameOf(w) != wm::MESSAGE_BOX_CLASS || !wm::isWindowVisible(w)) continue;
                ++boxes;
                Rect r = wm::windowRect(w);
                // Samples the middle of the box, four pixels above its bottom edge; a colour other
                // than 0 there, after at least one present, counts as drawn.
                boxOnScreen = headless::presentCount() > 0 &&
                              headless::screenPixel((r.left + r.right) / 2, r.bottom - 4) != 0;
                headless::pressKey(wm::VK_RETURN);
                return;
            }
            if (++waits == 3) headless::requestClose();
        });
        testing::internal::CaptureStderr();
        int code = -1;
        const bool started = startUp(headlessStart(), code);
        // When startUp refuses, code already holds the exit status, and neither the loop nor
        // shutDown is run.
        if (started) {
            code = runMessageLoop();
            shutDown();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        headless::setWaitHook(nullptr);
        plat::preferAudioBackend(plat::AudioBackend::Auto);

        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(code, c.starts ? 0 : START_FAILED);
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(boxOnScreen);
        const std::string text = c.message == 1 ? formatMessage(1, {dataPath("snd/control.snd")}) : formatMessage(c.message);
        EXPECT_NE(said.find(text), std::string::npos) << said;
        if (!c.starts) {
            EXPECT_NE(said.find("cannot start"), std::string::npos) << said;
        }
    }
}

// The real executable without a display it could show anything on: it says so and ends with
// a failure at once instead of running unseen (and holding the single-copy lock for ever).
TEST_F(ProgramTest, NoDisplayEndsTheRealProgramAtOnce) {
    fs::copy_file(QV_GAME_DIR "/quorvan", dir / "quorvan");
    for (const char* display : {"", ":4077"}) {  // none at all; one with no server behind it
        SCOPED_TRACE(display);
        // The other display settings are removed from the environment so that DISPLAY alone
        // decides. The empty case becomes -u DISPLAY, the other DISPLAY=:4077.
        std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              std::string(*display ? "DISPLAY=" : "-u DISPLAY") + display +
                              " SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + (dir / "run").string() + " timeout 20 " +
                              (dir / "quorvan").string() + " /NOSPLASH 2>" + (dir / "said.txt").string();
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        // timeout itself exits with 124 when its 20 seconds run out, which would otherwise pass as
        // the failure expected above.
        EXPECT_NE(WEXITSTATUS(status), 124) << "still running when timed out";
        std::ifstream in(dir / "said.txt");
        std::string said{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
    }
}

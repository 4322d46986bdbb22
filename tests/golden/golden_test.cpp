// Golden screens: the game's window at both resolutions, idle, in a running shift and under
// each dialog, the press release after a collision, the high-score video at a fixed moment and
// the opening show, compared pixel for pixel with the pictures in tests/golden/png. A mismatch
// writes NAME.actual.png and NAME.diff.png (mismatching pixels in red) into the test's
// working folder and names them in the failure.
// After a change that is meant to alter the screens, make the pictures again with:
//   QV_GOLDEN_UPDATE=1 ctest --test-dir build -R GoldenTest
// (one program per process, as ctest runs them: a second shift in the same process does
// not yet paint the same screen as a first)
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "dialog_driver.h"
#include "app/screen.h"
#include "app/shift_settings.h"
#include "app/splash.h"
#include "control/orders.h"
#include "displays/press_release.h"
#include "media/high_score_video.h"
#include "memo_fixture.h"
#include "platform/controls/msgbox.h"
#include "platform/drawing/image.h"
#include "platform/windows/clock.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

namespace {

using namespace drive;

// The part of the screen a window covers (the game's window by default: its dialogs open
// over it).
Surface windowPicture(wm::WindowId window = mainWindow) {
    const Rect r = wm::windowRect(window);
    const Surface& screen = headless::screenSurface();
    Surface out(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (screen.inside(r.left + x, r.top + y)) out.row(y)[x] = screen.at(r.left + x, r.top + y);
    return out;
}

// Compares `actual` with golden picture `name`, or writes it when QV_GOLDEN_UPDATE is set.
void expectGolden(const std::string& name, const Surface& actual) {
    const std::string golden = std::string(QV_GOLDEN_DIR) + "/" + name + ".png";
    if (std::getenv("QV_GOLDEN_UPDATE")) {
        std::filesystem::create_directories(QV_GOLDEN_DIR);
        ASSERT_EQ(plat::savePng(actual, golden), plat::IMAGE_OK) << golden;
        return;
    }
    Surface expected;
    const int loaded = plat::loadSurfaceFile(golden, expected, plat::IMAGE_PNG);
    const std::string here = std::filesystem::current_path().string() + "/";
    int wrong = 0;
    Surface diff = actual;
    if (loaded == plat::IMAGE_OK && expected.width == actual.width && expected.height == actual.height) {
        for (size_t i = 0; i < actual.pixels.size(); ++i) {
            // Mismatches in red, the rest dimmed so the screen can still be recognised.
            const Pixel p = actual.pixels[i];
            // Colours only, as the picture holds them: a video frame's pixels carry a fourth
            // byte the screen never shows.
            const bool same = (p & 0xFFFFFF) == (expected.pixels[i] & 0xFFFFFF);
            wrong += !same;
            diff.pixels[i] = same ? ((p >> 2) & 0x3F3F3F) : 0xFF0000;
        }
        if (wrong == 0) return;
    }
    plat::savePng(actual, here + name + ".actual.png");
    if (wrong > 0) plat::savePng(diff, here + name + ".diff.png");
    ADD_FAILURE() << name << ": " << (loaded != plat::IMAGE_OK ? "no golden picture " + golden
                                                                : std::to_string(wrong) + " pixels differ from " + golden)
                  << " (size " << actual.width << "x" << actual.height << " against " << expected.width << "x"
                  << expected.height << "); the screen is in " << here << name << ".actual.png"
                  << (wrong > 0 ? ", the differences in " + here + name + ".diff.png" : std::string());
}

// The memo's date line: noon on a fixed day, the same date in every time zone.
constexpr int64_t MEMO_DAY = 983793600;  // Monday, March 05, 2001, 12:00 UTC

struct GoldenTest : DialogsFixture, ::testing::WithParamInterface<int> {
    static constexpr uint32_t SEED = 1717;
    void SetUp() override {
        DialogsFixture::SetUp();
        plat::pinBootClock(SEED);
        plat::pinCalendar(MEMO_DAY);
        writeGoldenOptions("");
    }
    // The options every golden screen is made with, and `extra` lines of [Options].
    void writeGoldenOptions(const std::string& extra) {
        writeOptionsFile("Resolution=" + std::to_string(GetParam()) + "\nWindowed=1\nMusic=0\nRadarSweep=0\n" + extra +
                         "[Game]\nName=Golden\nSkill=1\n");
    }
    void TearDown() override {
        plat::unpinBootClock();
        plat::unpinCalendar();
        DialogsFixture::TearDown();
    }
    std::string size() const { return GetParam() == 3 ? "1024" : "800"; }
    void shot(const std::string& name, std::function<wm::WindowId()> window = [] { return mainWindow; }) {
        steps.push_back([this, name, window] { expectGolden(name + "-" + size(), windowPicture(window())); });
    }
    // A step that moves the clock to `ms` after `start` (the program handles what came due
    // before the next step), then one that runs `then`, which must give the program something
    // to do so that the clock stays where it is.
    void at(const uint32_t& start, uint32_t ms, std::function<void()> then) {
        steps.push_back([&start, ms] { plat::advanceClock(start + ms - plat::clockMs()); });
        steps.push_back(std::move(then));
    }
    // A step that runs again at every wait, a game second each time, until `done`; a limit
    // keeps a test that goes wrong from running for ever.
    void gameSecondsUntil(std::function<bool()> done, const char* what) {
        auto seconds = std::make_shared<int>(0);
        steps.push_back([this, done, what, seconds] {
            if (done()) return;
            if (++*seconds > 600) {
                ADD_FAILURE() << "never: " << what;
                return;
            }
            --next;
            plat::advanceClock(400);
            advanceGameTime();
        });
    }
    // File, New Game at `skill` (1 Easy .. 4 Custom), through to the Choose Airport dialog.
    void toChooseAirport(int skill) {
        steps.push_back(fileMenu);
        steps.push_back(pickNewGame);
        steps.push_back([skill] { click(1000 + skill); });
        steps.push_back([] { click(1005); });
    }
    // An Easy shift on the first airport, played `seconds` game seconds.
    void startShift(int seconds) {
        toChooseAirport(1);
        steps.push_back([] { clickRow(0); });
        steps.push_back([] { click(IDOK); });  // back to New Game
        steps.push_back([] { click(IDOK); });
        for (int i = 0; i < seconds; ++i)
            steps.push_back([] {
                plat::advanceClock(400);
                advanceGameTime();
            });
    }
    // A shift ended by two planes on one cell, run until the memo opens; `openedAt` is then
    // the clock when it did.
    void collideUntilTheMemo(uint32_t& openedAt) {
        startShift(20);
        steps.push_back(twoPlanesOnOneCell);
        gameSecondsUntil([] { return pressReleaseWindow() != 0; }, "the press release");
        steps.push_back([&openedAt] {
            openedAt = plat::clockMs();
            headless::mouseMove(2, 2);
        });
    }
    void finish() {
        steps.push_back([] {
            EXPECT_EQ(topCaption(), "") << "a dialog is still open";
            running = 0;
            altF4();
        });
        run();
        EXPECT_FALSE(ranOut);
    }
};

TEST_P(GoldenTest, TheIdleScreenAndTheDialogsOfANewGame) {
    shot("idle");
    steps.push_back(fileMenu);
    steps.push_back(pickNewGame);
    shot("new-game");
    steps.push_back([] { click(1004); });
    steps.push_back([] { click(1005); });
    shot("choose-airport");
    steps.push_back([] { clickRow(0); });
    steps.push_back([] { click(IDOK); });  // back to New Game
    steps.push_back([] { click(IDOK); });
    shot("custom-skill");
    steps.push_back(escape);  // back to New Game
    steps.push_back(escape);
    steps.push_back([] { dispatchCommand(CMD_HI_SCORES); });
    shot("high-scores");
    steps.push_back(enter);
    steps.push_back([] { dispatchCommand(CMD_ABOUT); });
    shot("about");
    steps.push_back(enter);
    steps.push_back([] { dispatchCommand(CMD_DEMO_HELP); });
    shot("help");
    steps.push_back([] { click(IDOK); });
    finish();
}

TEST_P(GoldenTest, ARunningShiftWithAPlaneSelectedAndAnOrderComposed) {
    startShift(120);
    int chosen = -1;
    steps.push_back([&] {
        for (int i = 0; i < airspace.planeCount && chosen < 0; ++i)
            if (planeShown(airspace.planes[size_t(i)])) chosen = i;
        ASSERT_GE(chosen, 0);
        const RouteLeg& l = airspace.planes[size_t(chosen)].legs[airspace.planes[size_t(chosen)].leg];
        const Point p = wm::clientToScreen(radarWindow, {l.x * radarGeometry.cellPixels + 4, l.y * radarGeometry.cellPixels});
        headless::click(p.x, p.y);
    });
    steps.push_back([] { dispatchCommand(CMD_KEYPAD_HEADING_0 + 2); });
    steps.push_back([] { dispatchCommand(CMD_ALTITUDE_UP); });
    shot("shift");
    steps.push_back([&] {
        const RouteLeg& l = airspace.planes[size_t(chosen)].legs[airspace.planes[size_t(chosen)].leg];
        const Point p = wm::clientToScreen(radarWindow, {l.x * radarGeometry.cellPixels + 4, l.y * radarGeometry.cellPixels});
        headless::click(p.x, p.y, headless::RIGHT);
    });
    shot("plane-menu");
    steps.push_back(escape);
    steps.push_back([] { dispatchCommand(CMD_SCHEDULE); });
    shot("schedule");
    steps.push_back(enter);
    // End Game asks first, in the program's own message box; Escape keeps the shift.
    steps.push_back([] {
        wm::useMessageBoxForMessages(mainWindow);
        dispatchCommand(CMD_END_GAME);
    });
    shot("message-box");
    steps.push_back(escape);
    finish();
}

TEST_P(GoldenTest, ThePressReleaseAfterACollision) {
    uint32_t openedAt = 0;
    collideUntilTheMemo(openedAt);
    at(openedAt, 500, [] { headless::mouseMove(3, 3); });
    shot("press-release", [] { return pressReleaseWindow(); });
    at(openedAt, 1100, [] { headless::click(5, 5); });
    steps.push_back([] { EXPECT_EQ(pressReleaseWindow(), 0) << "a click after a second closes the memo"; });
    finish();
}

// The debrief that follows the memo: the collision's line, the totals and the summary.
TEST_P(GoldenTest, TheDebriefAfterTheMemo) {
    writeGoldenOptions("Debrief=1\n");
    uint32_t openedAt = 0;
    collideUntilTheMemo(openedAt);
    at(openedAt, 1100, [] { headless::click(5, 5); });
    gameSecondsUntil([] { return topCaption() == "Debrief"; }, "the debrief");
    shot("debrief", [] { return topDialog(); });
    steps.push_back(escape);
    finish();
}

TEST_P(GoldenTest, TheHighScoreVideoAtOneAndAHalfSeconds) {
    uint32_t openedAt = 0;
    steps.push_back([&] {
        showNewHighScore(2);
        openedAt = plat::clockMs();
        headless::mouseMove(2, 2);
    });
    at(openedAt, 1500, [] { headless::mouseMove(3, 3); });
    steps.push_back([this] {
        EXPECT_EQ(plat::videoFramesShown(highScoreVideo()), 31) << "20 frames a second, the first at once";
        expectGolden("high-score-video-" + size(), windowPicture(highScoreVideoWindow()));
        headless::mouseMove(4, 4);
    });
    at(openedAt, 5001, [] { headless::pressKey(wm::VK_SPACE, ' '); });
    steps.push_back([] {
        EXPECT_EQ(highScoreVideoWindow(), 0);
        enter();  // the table that follows
    });
    finish();
}

INSTANTIATE_TEST_SUITE_P(BothResolutions, GoldenTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 3 ? "At1024" : "At800"; });

// The opening show on a desktop of the game's two sizes: the picture standing still under the
// slide, then with the slide a quarter of the way down.
struct GoldenSplashTest : ProgramFixture, ::testing::WithParamInterface<int> {
    void SetUp() override {
        ProgramFixture::SetUp();
        commandLine = "";
        plat::pinBootClock(GoldenTest::SEED);
        writeOptionsFile("Effects=1\nMusic=0\n");
    }
    void TearDown() override {
        plat::unpinBootClock();
        ProgramFixture::TearDown();
    }
};

TEST_P(GoldenSplashTest, TheStillPictureAndTheSlideOnItsWay) {
    const int width = GetParam(), height = width == 1024 ? 768 : 600;
    headless::setDesktop(width, height);
    const std::string size = std::to_string(width);
    uint32_t armedAt = 0;
    bool still = false, sliding = false;
    // Each wait: the still picture two seconds into the show, the slide once its top has
    // passed a quarter of the screen; then a click ends the show.
    steps.push_back([&] {
        if (!armedAt && slideArmed) armedAt = plat::clockMs() | 1;
        if (armedAt && !still && plat::clockMs() - armedAt >= 2000) {
            still = true;
            expectGolden("splash-still-" + size, headless::screenSurface());
        }
        if (still && slideWindow && wm::windowRect(slideWindow).top >= height / 4) {
            sliding = true;
            expectGolden("splash-slide-" + size, headless::screenSurface());
            return;
        }
        if (plat::clockMs() < 120000) --next;
    });
    steps.push_back([] { headless::click(100, 100); });
    steps.push_back([&] {
        if (!screenIsUp() && plat::clockMs() < 200000) --next;
    });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(still);
    EXPECT_TRUE(sliding);
    EXPECT_FALSE(ranOut);
}

INSTANTIATE_TEST_SUITE_P(BothDesktops, GoldenSplashTest, ::testing::Values(800, 1024),
                         [](const ::testing::TestParamInfo<int>& i) { return "At" + std::to_string(i.param); });

}  // namespace

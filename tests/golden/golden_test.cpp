// Golden screens: the game's window at both resolutions, idle, in a running shift and under
// each dialog, compared pixel for pixel with the pictures in tests/golden/png. A mismatch
// writes NAME.actual.png and NAME.diff.png (mismatching pixels in red) into the test's
// working folder and names them in the failure.
// After a change that is meant to alter the screens, make the pictures again with:
//   QV_GOLDEN_UPDATE=1 ctest --test-dir build -R GoldenTest
// (one program per process, as ctest runs them: a second shift in the same process does
// not yet paint the same screen as a first)
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "dialog_driver.h"
#include "app/shift_settings.h"
#include "control/orders.h"
#include "platform/controls/msgbox.h"
#include "platform/drawing/image.h"
#include "platform/windows/clock.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

namespace {

using namespace drive;

// The part of the screen the game's window covers (its dialogs open over it).
Surface windowPicture() {
    const Rect r = wm::windowRect(mainWindow);
    const Surface& screen = headless::screenSurface();
    Surface out(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (screen.inside(r.left + x, r.top + y)) out.row(y)[x] = screen.at(r.left + x, r.top + y);
    return out;
}

// Compares the window with golden picture `name`, or writes it when QV_GOLDEN_UPDATE is set.
void expectGolden(const std::string& name) {
    const Surface actual = windowPicture();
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
            const bool same = p == expected.pixels[i];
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

struct GoldenTest : DialogsFixture, ::testing::WithParamInterface<int> {
    static constexpr uint32_t SEED = 1717;
    void SetUp() override {
        DialogsFixture::SetUp();
        plat::pinBootClock(SEED);
        writeOptionsFile("Resolution=" + std::to_string(GetParam()) + "\nWindowed=1\nMusic=0\nRadarSweep=0\n"
                         "[Game]\nName=Golden\nSkill=1\n");
    }
    void TearDown() override {
        plat::unpinBootClock();
        DialogsFixture::TearDown();
    }
    std::string size() const { return GetParam() == 3 ? "1024" : "800"; }
    void shot(const std::string& name) {
        steps.push_back([this, name] { expectGolden(name + "-" + size()); });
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

INSTANTIATE_TEST_SUITE_P(BothResolutions, GoldenTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 3 ? "At1024" : "At800"; });

}  // namespace

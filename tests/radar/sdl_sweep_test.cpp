// The sweep as the player sees it through the real SDL backend (dummy video driver): what
// each present shows is the line at its newest place, and the place before it restored.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "radar/radar.h"
#include "support/util.h"

namespace {

// Presents what changed (waiting for the display's refresh) and reads the result back.
Surface presented() {
    plat::sleepMs(uint32_t(display::msUntilPresent()));
    EXPECT_TRUE(display::present());
    Surface shown;
    EXPECT_TRUE(display::readBack(shown));
    return shown;
}

}  // namespace

TEST(SdlSweep, EachPresentShowsTheLineWhereTheLastStepPutIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(display::openDisplay(display::Backend::Sdl)) << display::lastError();
    screenWidth = 1024, screenHeight = 768;
    ASSERT_TRUE(display::initDisplay(1024, 768, false)) << display::lastError();
    programFolder = std::string(QV_GAME_DIR) + "/";
    ASSERT_TRUE(wm::registerClass({"Test_SdlMain", wm::defaultWindowProc, nullptr, false}));
    wm::WindowId main = wm::createWindow("Test_SdlMain", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 1024, 768});
    ASSERT_TRUE(createRadarWindow(main));
    MapDetails = 0;
    composeRadarBackground(Bitmap());
    wm::Message m;
    while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) wm::dispatchMessage(m);
    const Surface frame = presented();
    const int scale = frame.width / 1024;
    ASSERT_GE(scale, 1);
    auto at = [&](const Surface& s, int x, int y) { return s.at((70 + x) * scale, (70 + y) * scale); };

    running = 1;
    sweepX = 400, sweepY = 0, sweepOutward = 1;
    std::vector<SweepRow> first, second;
    for (std::vector<SweepRow>* line : {&first, &second}) {
        lastSweepTick = plat::clockMs() - 6;
        radarIdle(-1);
        sweepLineRows(*line);
    }
    // Only the second step has been presented: the first line is gone again.
    const Surface shown = presented();
    for (const SweepRow& r : second)
        for (int x = r.left; x < r.right; ++x) ASSERT_EQ(at(shown, x, r.y), at(frame, x, r.y) ^ 0xFFFFFFu);
    int restored = 0;
    for (const SweepRow& r : first)
        for (int x = r.left; x < r.right; ++x) {
            bool inSecond = false;
            for (const SweepRow& s : second) inSecond = inSecond || (s.y == r.y && x >= s.left && x < s.right);
            if (inSecond) continue;
            ASSERT_EQ(at(shown, x, r.y), at(frame, x, r.y));
            ++restored;
        }
    EXPECT_GT(restored, 100);

    running = 0;
    destroyRadarWindow();
    wm::destroyWindow(main);
    display::closeDisplay();
    wm::backend::resetAll();
}

// The SDL backend on SDL's dummy video driver: the game's window is made, a paint reaches the
// texture through the changed rectangles, and reading the renderer back shows it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/drawing/draw.h"
#include "platform/windows/window.h"

using namespace wm;

TEST(SdlDisplay, PaintsPresentAndReadBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // the x11 driver under Xvfb works too
    ASSERT_TRUE(display::openDisplay(display::Backend::Sdl)) << display::lastError();
    display::Size desk = display::desktopSize();
    EXPECT_GT(desk.width, 0);
    EXPECT_GE(display::displayDepth(), 16);
    ASSERT_TRUE(display::initDisplay(320, 240, false)) << display::lastError();

    ASSERT_TRUE(registerClass({"Test_Painter",
                               [](WindowId id, unsigned msg, uintptr_t wp, intptr_t lp) -> intptr_t {
                                   if (msg != WM_PAINT) return defaultWindowProc(id, msg, wp, lp);
                                   plat::DrawContext dc = beginPaint(id);
                                   dc.fillRect(clientRect(id), rgb(0, 255, 0));
                                   dc.fillRect({10, 10, 30, 20}, rgb(255, 0, 0));
                                   endPaint(id);
                                   return 0;
                               },
                               nullptr, false}));
    WindowId w = createWindow("Test_Painter", "", WS_POPUP | WS_VISIBLE, {100, 50, 200, 150});
    ASSERT_NE(w, 0);
    Message m;
    while (peekMessage(m, PM_REMOVE | PM_NOQUIT)) dispatchMessage(m);
    EXPECT_TRUE(display::present());
    EXPECT_FALSE(display::present());  // nothing changed since

    Surface shown;
    ASSERT_TRUE(display::readBack(shown));
    ASSERT_GE(shown.width, 320);
    int scale = shown.width / 320;
    auto at = [&](int x, int y) { return shown.at(x * scale, y * scale); };
    EXPECT_EQ(at(115, 65), 0xFF0000u);  // red inside the window
    EXPECT_EQ(at(150, 100), 0x00FF00u);
    EXPECT_EQ(at(50, 20), 0x000000u);   // no window there

    // A later paint uploads only its rectangle, and that is what changes.
    Rect r{0, 0, 5, 5};
    invalidateRect(w, &r);
    while (peekMessage(m, PM_REMOVE | PM_NOQUIT)) dispatchMessage(m);
    plat::sleepMs(uint32_t(display::msUntilPresent()));  // one present per display refresh
    EXPECT_TRUE(display::present());
    ASSERT_TRUE(display::readBack(shown));
    EXPECT_EQ(at(102, 52), 0x00FF00u);
    display::closeDisplay();
    backend::resetAll();
}

// Full screen fills the desktop with the picture scaled, its aspect kept, black bars beside it;
// a later change reaches the screen scaled alike.
TEST(SdlDisplay, FullScreenScalesWithBars) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(display::openDisplay(display::Backend::Sdl)) << display::lastError();
    display::Size desk = display::desktopSize();
    const int gameW = desk.height, gameH = desk.height / 2;  // twice as wide as tall: bars above, below
    ASSERT_TRUE(display::initDisplay(gameW, gameH, true)) << display::lastError();
    ASSERT_TRUE(registerClass({"Test_Filler",
                               [](WindowId id, unsigned msg, uintptr_t wp, intptr_t lp) -> intptr_t {
                                   if (msg != WM_PAINT) return defaultWindowProc(id, msg, wp, lp);
                                   plat::DrawContext dc = beginPaint(id);
                                   dc.fillRect(clientRect(id), rgb(0, 0, 255));
                                   endPaint(id);
                                   return 0;
                               },
                               nullptr, false}));
    WindowId w = createWindow("Test_Filler", "", WS_POPUP | WS_VISIBLE, {0, 0, gameW, gameH});
    ASSERT_NE(w, 0);
    Message m;
    while (peekMessage(m, PM_REMOVE | PM_NOQUIT)) dispatchMessage(m);
    ASSERT_TRUE(display::present());
    Surface shown;
    ASSERT_TRUE(display::readBack(shown));
    ASSERT_EQ(shown.width, desk.width);
    ASSERT_EQ(shown.height, desk.height);
    const int shownH = desk.width * gameH / gameW < desk.height ? desk.width * gameH / gameW : desk.height;
    const int bar = (desk.height - shownH) / 2;
    EXPECT_EQ(shown.at(desk.width / 2, desk.height / 2), 0x0000FFu);
    ASSERT_GT(bar, 1);
    EXPECT_EQ(shown.at(desk.width / 2, bar / 2), 0x000000u);
    EXPECT_EQ(shown.at(desk.width / 2, bar + 1), 0x0000FFu);

    display::closeDisplay();
    backend::resetAll();
}

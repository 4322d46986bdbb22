/*
 * Checks pixel copying and window placement against small pictures and rectangles whose results
 * can be worked out by hand. The blits draw into surfaces in memory, while the window test opens a
 * headless display and closes it again at its end.
 */
#include <gtest/gtest.h>

#include "platform/windows/display.h"
#include "platform/drawing/draw.h"
#include "platform/windows/window.h"
#include "app/gfx/dib.h"
#include "app/gfx/window_place.h"
#include "support/globals.h"

namespace {

// Puts x above y in each pixel, so below 256 in both directions every position has its own value:
// (199, 99) holds 0xC763. A wrongly mapped pixel therefore shows.
Bitmap gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.row(y)[x] = static_cast<Pixel>((x << 8) | y);
    return b;
}

}  // namespace

TEST(BlitBitmap, CopiesWhenTheSizesMatchAndScalesOtherwise) {
    Bitmap src = gradient(200, 100);
    Surface same(200, 100, 0xFFFFFF);
    plat::DrawContext dc(same);
    blitBitmap(dc, {0, 0, 200, 100}, src, {0, 0, 200, 100}, plat::SRCCOPY);
    EXPECT_EQ(same.pixels, src.pixels);

    Surface big(400, 200, 0xFFFFFF);
    plat::DrawContext dc2(big);
    blitBitmap(dc2, {0, 0, 400, 200}, src, {0, 0, 200, 100}, plat::SRCCOPY);
    EXPECT_EQ(big.at(0, 0), src.at(0, 0));
    EXPECT_EQ(big.at(399, 199), src.at(199, 99));
    // At double size a destination pixel comes from half its coordinates, rounded down: (201, 101)
    // reads (100, 50).
    EXPECT_EQ(big.at(201, 101), src.at(100, 50));

    // Blackness clears, whatever the source holds.
    blitBitmap(dc2, {10, 10, 20, 20}, src, {0, 0, 10, 10}, plat::BLACKNESS);
    EXPECT_EQ(big.at(15, 15), 0u);
    // The rectangle is given by its edges, not by a size, so it ends at 20 and (25, 25) keeps the
    // scaled picture.
    EXPECT_NE(big.at(25, 25), 0u);
}

TEST(BlitTransparent, KeyPixelsLeaveTheDestinationAndTheCloudUnchanged) {
    const Pixel yellow = pixelOf(rgb(255, 255, 0));
    Bitmap cloud(4, 2, yellow);
    cloud.row(0)[1] = 0x808080;
    cloud.row(1)[2] = 0xC0C0C0;
    Bitmap before = cloud;
    Surface radar(10, 10, 0x000033);
    radar.row(5)[6] = 0x00FF00;  // a plane under the cloud's see-through part
    plat::DrawContext dc(radar);
    blitTransparent(dc, cloud, 5, 5, rgb(255, 255, 0));
    EXPECT_EQ(radar.at(5, 5), 0x000033u);
    // Cloud pixel (1, 0) lands here and is not the key colour, so it covers the green one set
    // above.
    EXPECT_EQ(radar.at(6, 5), 0x808080u);
    EXPECT_EQ(radar.at(7, 6), 0xC0C0C0u);
    // Cloud pixel (3, 1) is the key colour, so the radar's background stays.
    EXPECT_EQ(radar.at(8, 6), 0x000033u);
    EXPECT_EQ(cloud.pixels, before.pixels);
    // Drawn again, it gives the same picture: nothing of the first call lingers.
    Surface again(10, 10, 0x000033);
    plat::DrawContext dc2(again);
    blitTransparent(dc2, cloud, 5, 5, rgb(255, 255, 0));
    blitTransparent(dc2, cloud, 5, 5, rgb(255, 255, 0));
    EXPECT_EQ(again.at(6, 5), 0x808080u);
    EXPECT_EQ(again.at(5, 5), 0x000033u);
}

TEST(CentreWindow, CentresOnTheScreenAndClampsToZero) {
    ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
    ASSERT_TRUE(display::initDisplay(800, 600, false));
    screenWidth = 800;
    screenHeight = 600;
    ASSERT_TRUE(wm::registerClass({"Test_Box", wm::defaultWindowProc, nullptr, false}));
    wm::WindowId box = wm::createWindow("Test_Box", "", wm::WS_POPUP, {10, 10, 310, 210});
    centreWindow(box);
    // The box is 300 by 200, so its left is (800 - 300) / 2 = 250 and its top (600 - 200) / 2 =
    // 200.
    EXPECT_EQ(wm::windowRect(box), (Rect{250, 200, 550, 400}));
    wm::WindowId wide = wm::createWindow("Test_Box", "", wm::WS_POPUP, {10, 10, 910, 110});
    centreWindow(wide);
    // At 900 wide the centred left would be -50, so it is held at 0; the top is still centred.
    EXPECT_EQ(wm::windowRect(wide).left, 0);
    EXPECT_EQ(wm::windowRect(wide).top, 250);
    Rect band{0, 0, 800, 300};
    centreWindow(box, &band);
    // Within the band only the height differs: (300 - 200) / 2 puts the top at 50.
    EXPECT_EQ(wm::windowRect(box), (Rect{250, 50, 550, 250}));
    // Too wide for the target: pushed back to 0, not to the target's own left edge.
    Rect narrow{100, 0, 300, 600};
    centreWindow(box, &narrow);
    EXPECT_EQ(wm::windowRect(box).left, 0);
    EXPECT_EQ(wm::windowRect(box).top, 200);
    // The windows and their class are dropped before the display closes.
    wm::backend::resetAll();
    display::closeDisplay();
}

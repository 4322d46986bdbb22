// Painting: one lazy WM_PAINT for several invalidations with the union as its clip, clipping to
// what a window shows under popups and over its children, and the rectangles marked for upload.
#include "wm_fixture.h"

#include <algorithm>
#include <functional>

#include "platform/drawing/draw.h"
#include "platform/drawing/image.h"

using namespace wm;

namespace {
constexpr Pixel RED = 0xFF0000;

// Fills everything the paint may touch with a colour.
WmTest::Handler filler(Colour c, int* paints = nullptr, Rect* paintRect = nullptr) {
    return [=](WindowId id, unsigned msg, uintptr_t, intptr_t, bool& handled) -> intptr_t {
        if (msg != WM_PAINT) return 0;
        handled = true;
        if (paints) ++*paints;
        Rect pr;
        plat::DrawContext dc = beginPaint(id, &pr);
        if (paintRect) *paintRect = pr;
        dc.fillRect(clientRect(id), c);
        endPaint(id);
        return 0;
    };
}
}  // namespace

TEST_F(WmTest, TwoInvalidationsGiveOneLazyPaintClippedToTheirUnion) {
    WindowId w = popup({100, 100, 300, 300});
    pump();
    int paints = 0;
    Rect paintRect;
    handlers()[w] = filler(rgb(255, 0, 0), &paints, &paintRect);
    Rect a{10, 10, 20, 20}, b{50, 60, 70, 80};
    invalidateRect(w, &a);
    invalidateRect(w, &b);
    postMessage(w, WM_USER);
    Message m;
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.msg, WM_USER);  // the paint waits until the queue is empty
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.msg, WM_PAINT);
    dispatchMessage(m);
    EXPECT_FALSE(peekMessage(m));
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(paintRect, (Rect{10, 10, 70, 80}));
    struct Case { int x, y; bool painted; } cases[] = {
        {110, 110, true},  {119, 119, true},  {120, 120, false},  // a, right and bottom exclusive
        {150, 160, true},  {169, 179, true},  {170, 179, false},  // b
        {140, 140, false}, {109, 110, false},                      // between them, outside
    };
    for (auto c : cases)
        EXPECT_EQ(headless::screenPixel(c.x, c.y) == RED, c.painted) << c.x << "," << c.y;
    EXPECT_TRUE(invalidRegion(w).empty());
}

TEST_F(WmTest, PaintIsClippedUnderAPopupAboveAndAroundChildren) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId kid = child(main, {10, 10, 60, 60});
    WindowId above = popup({400, 300, 500, 400});
    pump();  // all painted by the default procedure: nothing drawn
    handlers()[main] = filler(rgb(255, 0, 0));
    invalidateRect(main);
    pump();
    EXPECT_EQ(headless::screenPixel(5, 5), RED);
    EXPECT_EQ(headless::screenPixel(399, 350), RED);
    EXPECT_NE(headless::screenPixel(450, 350), RED);  // under the popup
    EXPECT_NE(headless::screenPixel(30, 30), RED);    // the child's own pixels
    EXPECT_EQ(visibleRegion(main).contains(450, 350), false);
    EXPECT_EQ(visibleRegion(main, false).contains(30, 30), true);

    // Raising the main window puts it over the popup; what it covers now is its to paint.
    raiseWindow(main);
    pump();
    EXPECT_EQ(headless::screenPixel(450, 350), RED);
    EXPECT_TRUE(visibleRegion(above).empty());
    (void)kid;
}

TEST_F(WmTest, WhatAWindowShowsFollowsEveryMoveAndShowOfWhatCoversIt) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId kid = child(main, {10, 10, 60, 60});
    WindowId above = popup({400, 300, 500, 400});
    pump();
    // Asked again and again in between, as the sweep does: never an answer from before.
    const struct {
        const char* change;
        std::function<void()> make;
        Point shown, hidden;
    } cases[] = {
        {"as made", [] {}, {399, 350}, {450, 350}},
        {"popup moved", [&] { moveWindow(above, {100, 100, 200, 200}); }, {450, 350}, {150, 150}},
        {"popup hidden", [&] { showWindow(above, SW_HIDE); }, {150, 150}, {30, 30}},
        {"child moved", [&] { moveWindow(kid, {600, 10, 650, 60}); }, {30, 30}, {620, 30}},
        {"child hidden", [&] { showWindow(kid, SW_HIDE); }, {620, 30}, {-1, -1}},
    };
    for (const auto& c : cases) {
        c.make();
        pump();
        const plat::Region first = visibleRegion(main), again = visibleRegion(main);
        EXPECT_TRUE(first.contains(c.shown.x, c.shown.y)) << c.change;
        EXPECT_FALSE(again.contains(c.hidden.x, c.hidden.y)) << c.change;
        EXPECT_EQ(first, again) << c.change;
    }
}

TEST_F(WmTest, HidingAPopupRepaintsWhatWasUnderItOnly) {
    WindowId main = popup({0, 0, 800, 600});
    WindowId top = popup({100, 100, 200, 200});
    pump();
    Rect painted;
    int paints = 0;
    handlers()[main] = filler(rgb(0, 0, 255), &paints, &painted);
    showWindow(top, SW_HIDE);
    pump();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(painted, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(headless::screenPixel(150, 150), 0x0000FFu);
    EXPECT_EQ(activeWindow(), main);
}

TEST_F(WmTest, WindowDrawingAndPaintsMarkTheScreenForUpload) {
    WindowId w = popup({100, 100, 300, 300});
    pump();
    takeDirtyRects();
    {
        plat::DrawContext dc = windowDC(w);
        dc.fillRect({0, 0, 10, 10}, rgb(255, 0, 0));
    }
    EXPECT_EQ(headless::screenPixel(105, 105), RED);
    std::vector<Rect> dirty = takeDirtyRects();
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_EQ(dirty[0], (Rect{100, 100, 300, 300}));
    EXPECT_FALSE(screenDirty());
    int before = headless::presentCount();
    handlers()[w] = filler(rgb(0, 255, 0));
    Rect r{0, 0, 5, 5};
    invalidateRect(w, &r);
    pump();
    EXPECT_TRUE(screenDirty());
    waitMessage(0);  // presents what changed before it would wait
    EXPECT_EQ(headless::presentCount(), before + 1);
    EXPECT_FALSE(screenDirty());
}

TEST_F(WmTest, ChangedRectanglesFoldOnlyWhereTheUnionSendsLittleMore) {
    takeDirtyRects();
    auto areaOf = [](const std::vector<Rect>& rs) {
        int64_t a = 0;
        for (const Rect& r : rs) a += int64_t(r.width()) * r.height();
        return a;
    };
    // Small neighbours and overlapping pieces become one.
    markScreenDirty({10, 10, 20, 20});
    markScreenDirty({20, 12, 30, 22});
    markScreenDirty({12, 15, 25, 18});
    EXPECT_EQ(takeDirtyRects(), (std::vector<Rect>{{10, 10, 30, 22}}));
    // A slanted line marked in bands of rows stays in its bands: a box round it would be
    // 400 x 400 for 25 pieces of 16 x 16.
    for (int i = 0; i < 25; ++i) markScreenDirty({400 - 16 * (i + 1), 16 * i, 400 - 16 * i, 16 * (i + 1)});
    std::vector<Rect> bands = takeDirtyRects();
    EXPECT_EQ(bands.size(), 25u);
    EXPECT_EQ(areaOf(bands), 25 * 16 * 16);
    // Far more pieces than are kept: every one is still covered, in a bounded number.
    std::vector<Rect> pieces;
    for (int i = 0; i < 300; ++i) pieces.push_back({(i * 37) % 780, (i * 53) % 580, (i * 37) % 780 + 4, (i * 53) % 580 + 4});
    for (const Rect& r : pieces) markScreenDirty(r);
    const std::vector<Rect> kept = takeDirtyRects();
    EXPECT_LE(kept.size(), 64u);
    for (const Rect& p : pieces)
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const Rect& k) { return intersect(k, p) == p; }));
    EXPECT_LT(areaOf(kept), 800 * 600);
}

TEST_F(WmTest, TheScreenPictureSavesAsAPng) {
    WindowId w = popup({0, 0, 800, 600});
    handlers()[w] = filler(rgb(255, 0, 0));
    pump();
    std::string path = ::testing::TempDir() + "wm_screen.png";
    ASSERT_TRUE(headless::saveScreenPng(path));
    Surface back;
    ASSERT_EQ(plat::loadSurfaceFile(path, back), 0);
    ASSERT_EQ(back.width, 800);
    ASSERT_EQ(back.height, 600);
    EXPECT_EQ(back.at(400, 300) & 0xFFFFFF, RED);
}

/*
 * Draws onto small in-memory surfaces through a DrawContext and compares the resulting pixels with
 * positions worked out by hand. Many tests follow one path: fill a Surface with a known
 * background, set pen, brush, clip or origin, draw, then either read single pixels with at() or
 * collect the changed ones with inked(). A context writes straight into the surface it was built
 * on, so results are read from the surface and not from the context. The expected sets fix the
 * edge conventions that callers lean on, chiefly that right and bottom bounds and the last point
 * of a line are left out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels.h"
#include "platform/drawing/draw.h"

using namespace plat;

namespace {

// White serves as background because the drawing colours used against it differ from it, so
// inked() can find them. Pixel values are laid out as 0xRRGGBB; a Colour goes through pixelOf()
// before it is compared with one.
constexpr Pixel kBg = 0xFFFFFF;
constexpr Colour kRed = rgb(255, 0, 0), kBlue = rgb(0, 0, 255), kGreen = rgb(0, 255, 0);

PixelSet points(std::initializer_list<std::pair<int, int>> p) { return PixelSet(p); }

}  // namespace

TEST(DrawLine, FirstPointDrawnLastLeftOut) {
    struct Case {
        Point from, to;
        PixelSet want;
    };
    // The cases run in both directions along the axes and diagonals, then a zero-length line,
    // which draws nothing. The last slope is one in three and rounds to the nearest row: x = 1
    // gives 0.33, so row 0; x = 2 gives 0.67, so row 1; x = 5 gives 1.67, so row 2.
    const Case cases[] = {
        {{0, 0}, {5, 0}, points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}})},
        {{5, 0}, {0, 0}, points({{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}})},
        {{2, 1}, {2, 5}, points({{2, 1}, {2, 2}, {2, 3}, {2, 4}})},
        {{0, 0}, {4, 4}, points({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
        {{4, 0}, {0, 4}, points({{4, 0}, {3, 1}, {2, 2}, {1, 3}})},
        {{3, 3}, {3, 3}, {}},
        {{0, 0}, {6, 2}, points({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}})},
    };
    for (const Case& c : cases) {
        Surface s(8, 8, kBg);
        DrawContext dc(s);
        dc.moveTo(c.from.x, c.from.y);
        dc.lineTo(c.to.x, c.to.y);
        EXPECT_EQ(inked(s, kBg), c.want) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y
                                         << picture(s, kBg);
        // The position moves to the end point although that pixel was left blank. A following
        // lineTo therefore starts by drawing it, and a joint between two lines is drawn once.
        EXPECT_EQ(dc.currentPosition(), c.to);
    }
}

TEST(DrawLine, PolylineJoinsWithoutGapsAndKeepsCurrentPosition) {
    Surface s(8, 8, kBg);
    DrawContext dc(s);
    dc.moveTo(7, 7);
    const Point pts[] = {{0, 0}, {3, 0}, {3, 3}};
    // polyline starts at its own first point and neither reads nor moves the current position,
    // hence the moveTo to (7, 7) beforehand. The corner (3, 0) is supplied by the second segment,
    // while the final point (3, 3) stays blank as with lineTo.
    dc.polyline(pts);
    EXPECT_EQ(inked(s, kBg), points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
    EXPECT_EQ(dc.currentPosition(), (Point{7, 7}));
}

TEST(DrawLine, FarOffEndsDrawJustTheVisiblePart) {
    Surface s(10, 10, kBg);
    DrawContext dc(s);
    // The ends are two billion apart, which still fits a 32-bit int, but doubling that distance
    // would not. A line routine must therefore cut or widen its arithmetic before stepping, and
    // must not walk the unseen part pixel by pixel.
    dc.moveTo(-1000000000, 3);
    dc.lineTo(1000000000, 3);
    dc.moveTo(1000000, 1000000);
    dc.lineTo(-2, -2);
    PixelSet want;
    // Both lines pass through (3, 3); the set keeps it once, so 19 pixels are expected and not 20.
    for (int x = 0; x < 10; ++x) want.insert({x, 3}), want.insert({x, x});
    EXPECT_EQ(inked(s, kBg), want) << picture(s, kBg);
}

TEST(DrawLine, TwoPixelPenIsTwoPixelsThickAndNullPenDrawsNothing) {
    Surface s(10, 10, kBg);
    DrawContext dc(s);
    dc.setPen(Pen::solid(kRed, 2));
    dc.moveTo(1, 2);
    dc.lineTo(6, 2);
    dc.moveTo(8, 4);
    dc.lineTo(8, 7);
    PixelSet want;
    // The second pixel of thickness goes below a horizontal line and to the right of a vertical
    // one. The length does not grow: from x = 1 to 6 the columns are still 1 to 5.
    for (int x = 1; x < 6; ++x) want.insert({x, 2}), want.insert({x, 3});
    for (int y = 4; y < 7; ++y) want.insert({8, y}), want.insert({9, y});
    EXPECT_EQ(inked(s, kBg), want) << picture(s, kBg);
    EXPECT_EQ(s.at(1, 2), pixelOf(kRed));

    dc.setPen(Pen::null());
    dc.moveTo(0, 9);
    dc.lineTo(9, 9);
    EXPECT_EQ(inked(s, kBg), want);
}

TEST(DrawShapes, FillRectLeavesOutRightAndBottom) {
    Surface s(8, 8, kBg);
    DrawContext dc(s);
    dc.fillRect(Rect{2, 3, 5, 6}, kBlue);
    PixelSet want;
    for (int y = 3; y < 6; ++y)
        for (int x = 2; x < 5; ++x) want.insert({x, y});
    EXPECT_EQ(inked(s, kBg), want);
    EXPECT_EQ(s.at(2, 3), pixelOf(kBlue));
    // Neither call may add a pixel: the first rectangle has equal left and right, the second has a
    // null brush. The second one also reaches off the surface, so it would show up in row 0 if the
    // brush were ignored.
    dc.fillRect(Rect{5, 5, 5, 7}, kBlue);  // zero wide
    dc.fillRect(Rect{-3, -3, 20, 1}, Brush::null());
    EXPECT_EQ(inked(s, kBg), want);
}

TEST(DrawShapes, RectangleOutlineInsideWithBrushWithin) {
    Surface s(8, 8, kBg);
    DrawContext dc(s);
    dc.setPen(Pen::solid(kRed));
    dc.setBrush(Brush::solid(kBlue));
    // With right = 6 and bottom = 5 the outline lies on columns 1 and 5 and rows 1 and 4. The
    // brush gets what is left between them, columns 2 to 4 and rows 2 to 3.
    dc.rectangle(1, 1, 6, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            Pixel want = kBg;
            if (x >= 1 && x <= 5 && y >= 1 && y <= 4)
                want = (x == 1 || x == 5 || y == 1 || y == 4) ? pixelOf(kRed) : pixelOf(kBlue);
            EXPECT_EQ(s.at(x, y), want) << x << "," << y;
        }

    // A hollow brush keeps the inside; frameRect draws just the one-pixel edge.
    Surface t(8, 8, kBg);
    DrawContext d2(t);
    d2.setBrush(Brush::null());
    d2.setPen(Pen::solid(kRed, 2));
    d2.rectangle(0, 0, 6, 6);
    EXPECT_EQ(t.at(1, 1), pixelOf(kRed));
    EXPECT_EQ(t.at(2, 2), kBg);
    EXPECT_EQ(t.at(5, 5), pixelOf(kRed));
    EXPECT_EQ(t.at(6, 6), kBg);
    d2.frameRect({2, 2, 4, 4}, kGreen);
    // A two-pixel pen grows inwards, so the 6 by 6 rectangle keeps a hollow of 2 by 2: 36 - 4 = 32
    // inked pixels. The frame around that hollow is all edge, which adds the remaining 4.
    EXPECT_EQ(inked(t, kBg).size(), 32u + 4u);
}

TEST(DrawShapes, EllipseFitsInsideItsRectangle) {
    Surface s(12, 12, kBg);
    DrawContext dc(s);
    dc.setPen(Pen::solid(kRed));
    dc.setBrush(Brush::solid(kBlue));
    dc.ellipse(0, 0, 10, 10);
    // The box is 10 pixels wide and high, an even number, so the middle falls between rows 4 and 5
    // and both must touch the left and right edges.
    for (int y : {4, 5}) {
        EXPECT_EQ(s.at(0, y), pixelOf(kRed)) << y;
        EXPECT_EQ(s.at(9, y), pixelOf(kRed)) << y;
        EXPECT_EQ(s.at(10, y), kBg) << y;
    }
    EXPECT_EQ(s.at(4, 0), pixelOf(kRed));
    EXPECT_EQ(s.at(5, 9), pixelOf(kRed));
    EXPECT_EQ(s.at(5, 5), pixelOf(kBlue));
    EXPECT_EQ(s.at(0, 0), kBg);  // corners stay outside
    EXPECT_EQ(s.at(9, 9), kBg);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s.at(10, i), kBg);
        EXPECT_EQ(s.at(i, 10), kBg);
    }
    // Left-right and top-bottom symmetric; the outline has no gaps.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Columns 0 to 9 mirror as x and 9 - x, so 0 pairs with 9 and 4 with 5. Comparing
            // colours, not just ink, holds the outline and the fill to the same symmetry.
            EXPECT_EQ(s.at(x, y), s.at(9 - x, y)) << x << "," << y;
            EXPECT_EQ(s.at(x, y), s.at(x, 9 - y)) << x << "," << y;
        }
    // The filled shape is exactly the ellipse region.
    const Region r = Region::ellipse({0, 0, 10, 10});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(s.at(x, y) != kBg, r.contains(x, y)) << x << "," << y;
}

TEST(DrawShapes, SmallCircleOfTheMapSymbolIsCentred) {
    // A VOR symbol of radius 3 at (5, 5): bounding rectangle (x - r + 1, y - r + 1, x + r, y + r).
    Surface s(11, 11, kBg);
    DrawContext dc(s);
    dc.setBrush(Brush::null());
    // For x = 5 and r = 3 the rectangle runs from 3 to 8, so pixels 3 to 7 are covered and 5 is
    // the true middle. No pen is chosen, so the context's default pen has to leave visible ink.
    dc.ellipse(3, 3, 8, 8);
    const PixelSet ink = inked(s, kBg);
    ASSERT_FALSE(ink.empty());
    EXPECT_TRUE(ink.count({3, 5}) && ink.count({7, 5}) && ink.count({5, 3}) && ink.count({5, 7})) << picture(s, kBg);
    EXPECT_FALSE(ink.count({5, 5}));  // hollow
    for (auto [x, y] : ink) EXPECT_TRUE(x >= 3 && x <= 7 && y >= 3 && y <= 7);
}

TEST(DrawShapes, StarPolygonFillsItsCentreByWinding) {
    // The vertices go round by skipping a neighbour each time, so the edges cross and wind twice
    // round the middle but once round each tip. Winding fill counts the middle as inside;
    // alternate fill sees an even number of crossings and leaves a hole.
    const std::vector<Point> star = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Surface s(21, 21, kBg);
    DrawContext dc(s);
    dc.setPen(Pen::null());
    dc.setBrush(Brush::solid(kBlue));
    dc.polygon(star);
    EXPECT_EQ(s.at(10, 10), pixelOf(kBlue)) << picture(s, kBg);
    EXPECT_EQ(s.at(10, 3), pixelOf(kBlue));  // a point of the star
    EXPECT_EQ(s.at(1, 15), kBg);

    Surface t(21, 21, kBg);
    DrawContext d2(t);
    d2.setPen(Pen::null());
    d2.setBrush(Brush::solid(kBlue));
    d2.polygon(star, FillMode::Alternate);
    EXPECT_EQ(t.at(10, 10), kBg) << picture(t, kBg);
    EXPECT_NE(t.at(10, 3), kBg);
}

TEST(DrawShapes, PolygonOutlineClosesOverTheFill) {
    Surface s(8, 8, kBg);
    DrawContext dc(s);
    dc.setPen(Pen::solid(kRed));
    dc.setBrush(Brush::solid(kBlue));
    const Point square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    dc.polygon(square);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(s.at(i, 1), pixelOf(kRed));
        EXPECT_EQ(s.at(i, 5), pixelOf(kRed));
        EXPECT_EQ(s.at(1, i), pixelOf(kRed));
        EXPECT_EQ(s.at(5, i), pixelOf(kRed));
    }
    EXPECT_EQ(s.at(3, 3), pixelOf(kBlue));
    // The outline runs through the vertices themselves, so the square from 1 to 5 takes 5 by 5 =
    // 25 pixels. That is one more column and row than fillRect would cover with the same corners.
    EXPECT_EQ(inked(s, kBg).size(), 25u);
}

TEST(DrawRegions, InvertFlipsExactlyTheRegionAndTwiceRestores) {
    Surface s(30, 30);
    // Varied pixels make a write in the wrong place or a wrong flip visible, which a flat
    // background could hide. The mask keeps the top byte zero, as the comparison below XORs the
    // low 24 bits alone.
    for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = Pixel(i * 2654435761u) & 0xFFFFFF;
    const Surface before = s;
    DrawContext dc(s);
    // A sweep-like sliver cut by the scope ellipse.
    const Point sweep[] = {{20, 0}, {21, 0}, {1, 30}, {0, 30}, {20, 0}};
    const Region rgn = Region::polygon(sweep).intersected(Region::ellipse({2, 2, 28, 28}));
    // An empty region would let the remaining checks pass without testing anything, so the test
    // stops here if the sliver and the ellipse do not meet.
    ASSERT_FALSE(rgn.empty());
    dc.invertRegion(rgn);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const Pixel want = rgn.contains(x, y) ? Pixel(before.at(x, y) ^ 0xFFFFFF) : before.at(x, y);
            ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
    dc.invertRegion(rgn);
    EXPECT_EQ(s.pixels, before.pixels);
}

TEST(DrawRegions, FillAndFrameRegion) {
    Surface s(10, 10, kBg);
    DrawContext dc(s);
    const Region r = Region::rect({1, 1, 6, 6}).united(Region::rect({4, 4, 9, 9}));
    dc.fillRegion(r, kBlue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(s.at(x, y) != kBg, r.contains(x, y));
    Surface t(10, 10, kBg);
    DrawContext d2(t);
    d2.frameRegion(Region::rect({1, 1, 6, 6}), kRed);
    // The rectangle covers 5 by 5 pixels, 1 to 5 each way. A one-pixel frame leaves out the inner
    // 3 by 3: 25 - 9 = 16.
    EXPECT_EQ(inked(t, kBg).size(), 16u);
    EXPECT_EQ(t.at(3, 3), kBg);
    EXPECT_EQ(t.at(5, 5), pixelOf(kRed));
}

TEST(DrawBlit, EachRasterOperationOnKnownPixels) {
    // These two values give a different result for each operation listed, so a mix-up cannot pass:
    // AND gives 0x44220A, OR gives 0xDDBBAF, XOR gives 0x9999A5. The masks in the table drop the
    // top byte, which ~ would otherwise set.
    const Pixel d = 0xCC33AA, src = 0x55AA0F;
    struct Case {
        uint32_t rop;
        Pixel want;
    };
    const Case cases[] = {
        {SRCCOPY, src},
        {SRCAND, d & src},
        {SRCPAINT, d | src},
        {SRCINVERT, d ^ src},
        {NOTSRCCOPY, ~src & 0xFFFFFF},
        {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
        {0x00BB0226, (~src & 0xFFFFFF) | d},  // MERGEPAINT, by its operation byte
    };
    // The filler around the inner 2 by 2 block differs from both operands. Reading the source from
    // the wrong offset would bring it into the result.
    Surface source(4, 4, 0x123456);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) source.row(y)[x] = src;
    for (const Case& c : cases) {
        Surface s(6, 6, d);
        DrawContext dc(s);
        dc.bitBlt(2, 3, 2, 2, source, 1, 1, c.rop);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool in = x >= 2 && x < 4 && y >= 3 && y < 5;
                EXPECT_EQ(s.at(x, y), in ? c.want : d) << std::hex << c.rop << " at " << std::dec << x << "," << y;
            }
    }
}

TEST(DrawBlit, PatternFillsUseTheBrush) {
    Surface s(4, 4, 0x0000FF);
    DrawContext dc(s);
    dc.setBrush(Brush::solid(rgb(255, 0, 0)));
    dc.patBlt(0, 0, 2, 4, PATCOPY);
    // Row 0 already holds red in columns 0 and 1 from the PATCOPY and blue beyond. The XOR covers
    // columns 1 and 2, so one pixel meets red and the other meets the untouched blue.
    dc.patBlt(1, 0, 2, 1, PATINVERT);
    dc.patBlt(3, 3, 1, 1, SRCCOPY);  // needs a source: nothing happens
    EXPECT_EQ(s.at(0, 1), 0xFF0000u);
    EXPECT_EQ(s.at(1, 0), 0x000000u);  // red XOR red
    EXPECT_EQ(s.at(2, 0), 0xFF00FFu);  // red XOR blue
    EXPECT_EQ(s.at(3, 3), 0x0000FFu);
}

TEST(DrawShapes, FocusRectDotsTheEdgeAndTwiceRemovesIt) {
    Surface s(8, 6, kBg);
    DrawContext dc(s);
    dc.drawFocusRect({1, 1, 7, 5});
    const PixelSet dots = inked(s, kBg);
    EXPECT_EQ(dots.size(), 8u);  // every other one of the 16 edge pixels
    for (auto [x, y] : dots) {
        EXPECT_TRUE(x == 1 || x == 6 || y == 1 || y == 4) << x << "," << y;
        // Looking right and down is enough, since any touching pair would be found from its left
        // or upper member. Together with the count of 8 this demands strict alternation, round the
        // corners as well.
        EXPECT_FALSE(dots.count({x + 1, y}) || dots.count({x, y + 1})) << x << "," << y;
    }
    dc.drawFocusRect({1, 1, 7, 5});
    EXPECT_TRUE(inked(s, kBg).empty());
}

TEST(DrawBlit, SourceOutsideItsBitmapLeavesTheDestinationAndOverlapCopiesCleanly) {
    Surface source(3, 3, 0x111111);
    Surface s(6, 6, kBg);
    DrawContext dc(s);
    // Starting at (1, 1) in a 3 by 3 source leaves 2 by 2 readable pixels. The rest of the 6 by 6
    // request has no source and must leave the destination as it was.
    dc.bitBlt(0, 0, 6, 6, source, 1, 1);
    EXPECT_EQ(inked(s, kBg), points({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    // Copying a row within one surface, shifted right by one, over itself.
    Surface t(6, 1);
    for (int x = 0; x < 6; ++x) t.row(0)[x] = Pixel(x + 1);
    DrawContext d2(t);
    // A plain left-to-right copy would read pixels it had just written and smear the first value
    // into 1, 1, 1, 1, 1, 1. The expected row needs the source as it stood before the copy.
    d2.bitBlt(1, 0, 5, 1, t, 0, 0);
    EXPECT_EQ(t.pixels, (std::vector<Pixel>{1, 1, 2, 3, 4, 5}));
}

TEST(DrawBlit, StretchDoublesByNearestPixel) {
    Surface src(200, 100);
    // Rows are 1000 apart and x stays below 200, so each source pixel has its own value and a
    // wrong row or column shows up at once.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) src.row(y)[x] = Pixel(y * 1000 + x);
    Surface s(400, 200, kBg);
    DrawContext dc(s);
    dc.stretchBlt(0, 0, 400, 200, src, 0, 0, 200, 100);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_EQ(s.at(x, y), src.at(x / 2, y / 2)) << x << "," << y;

    // Halving takes every other pixel; a negative destination width mirrors.
    Surface half(100, 50, kBg);
    DrawContext d2(half);
    d2.stretchBlt(0, 0, 100, 50, src, 0, 0, 200, 100);
    EXPECT_EQ(half.at(0, 0), src.at(0, 0));
    EXPECT_EQ(half.at(99, 49), src.at(198, 98));
    Surface mirror(200, 1, kBg);
    DrawContext d3(mirror);
    // A width of -200 from x = 200 covers columns 199 down to 0. Source column 0 therefore lands
    // at 199 and source column 199 at 0.
    d3.stretchBlt(200, 0, -200, 1, src, 0, 5, 200, 1);
    EXPECT_EQ(mirror.at(0, 0), src.at(199, 5));
    EXPECT_EQ(mirror.at(199, 0), src.at(0, 5));
}

TEST(DrawBlit, TransparentCopyKeepsDestinationUnderTheKeyAndLeavesTheSource) {
    const Colour yellow = rgb(255, 255, 0);
    Surface cloud(5, 4, pixelOf(yellow));
    cloud.row(1)[1] = cloud.row(1)[2] = cloud.row(2)[2] = 0x808080;
    // Black is a real picture colour here, not the key, and has to be copied. A copy built from
    // AND and OR masks could easily lose it.
    cloud.row(2)[3] = 0x000000;
    const Surface cloudBefore = cloud;
    Surface s(8, 8);
    for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = Pixel(i * 7919) & 0xFFFFFF;
    const Surface before = s;
    DrawContext dc(s);
    dc.transparentBlt(2, 3, cloud, yellow);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool under = x >= 2 && x < 7 && y >= 3 && y < 7;
            // Outside the 5 by 4 picture placed at (2, 3) the key colour stands in, so one
            // comparison covers both reasons for keeping the old pixel.
            const Pixel c = under ? cloud.at(x - 2, y - 3) : pixelOf(yellow);
            EXPECT_EQ(s.at(x, y), c != pixelOf(yellow) ? c : before.at(x, y)) << x << "," << y;
        }
    EXPECT_EQ(cloud.pixels, cloudBefore.pixels);
}

TEST(DrawClip, EverythingStaysInsideTheClipRegion) {
    Surface s(20, 20, kBg);
    DrawContext dc(s);
    const Region scope = Region::ellipse({2, 2, 18, 18});
    dc.selectClipRegion(scope);
    dc.fillRect(Rect{0, 0, 20, 20}, kBlue);
    dc.setPen(Pen::solid(kRed, 2));
    dc.moveTo(0, 10);
    dc.lineTo(20, 10);
    Surface cloud(20, 20, 0x00FF00);
    dc.bitBlt(0, 0, 20, 20, cloud, 0, 0);
    dc.setPixel(0, 0, kRed);
    // Outside the clip region a write is dropped, and a read reports CLR_INVALID instead of the
    // pixel underneath.
    EXPECT_EQ(dc.getPixel(0, 0), CLR_INVALID);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(s.at(x, y) != kBg, scope.contains(x, y)) << x << "," << y;

    // The old ellipse has to go first, because intersecting and excluding narrow the current clip.
    // What remains is a 5 by 5 square without its 2 by 2 corner; clipBox still reports the full
    // square, being the bounds of that shape.
    dc.clearClip();
    dc.intersectClipRect({0, 0, 5, 5});
    dc.excludeClipRect({0, 0, 2, 2});
    dc.fillRect(Rect{0, 0, 20, 20}, kRed);
    EXPECT_EQ(s.at(1, 1), kBg);
    EXPECT_EQ(s.at(3, 0), pixelOf(kRed));
    EXPECT_EQ(s.at(5, 5), 0x00FF00u);
    EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 5, 5}));
}

TEST(DrawClip, DrawingOffTheSurfaceIsCut) {
    Surface s(5, 5, kBg);
    DrawContext dc(s);
    dc.setBrush(Brush::solid(kBlue));
    dc.ellipse(-50, -50, 50, 50);
    // inked() counts pixels that differ from the given colour, so zero here means that the whole
    // surface turned blue. The same reading applies to the counts of zero below.
    EXPECT_EQ(inked(s, pixelOf(kBlue)).size(), 0u);
    dc.moveTo(-100, 2);
    dc.lineTo(100, 2);
    EXPECT_EQ(inked(s, pixelOf(kBlue)).size(), 5u);
    dc.bitBlt(-3, -3, 10, 10, Surface(10, 10, 0), 0, 0);
    EXPECT_EQ(inked(s, 0).size(), 0u);
    dc.invertRect({-10, -10, 10, 10});
    EXPECT_EQ(inked(s, 0xFFFFFF).size(), 0u);
}

TEST(DrawOrigin, LogicalOriginAndWindowPlaceMoveDrawingButNotTheGameClip) {
    Surface s(40, 40, kBg);
    // A window whose client area starts at (10, 5) and is visible only in (10,5)-(30,25).
    DrawContext dc(s, {10, 5}, Region::rect({10, 5, 30, 25}));
    dc.setPixel(0, 0, kRed);
    EXPECT_EQ(s.at(10, 5), pixelOf(kRed));
    dc.setPixel(-1, 0, kRed);  // outside the window
    EXPECT_EQ(s.at(9, 5), kBg);

    // A plane glyph drawn around (3, 4): logical (0, 0) lands there.
    const Point old = dc.setWindowOrg(-3, -4);
    EXPECT_EQ(old, (Point{0, 0}));
    dc.setPixel(0, 0, kBlue);
    EXPECT_EQ(s.at(13, 9), pixelOf(kBlue));
    EXPECT_EQ(dc.getPixel(0, 0), kBlue);

    // The clip region is in the window's coordinates, whatever the logical origin says.
    dc.selectClipRegion(Region::rect({0, 0, 2, 2}));
    dc.fillRect(Rect{-10, -10, 30, 30}, kGreen);
    EXPECT_EQ(inked(s, kBg).size(), 4u + 1u + 0u);  // the 2x2 clip (holding the red pixel) and the blue one
    EXPECT_EQ(s.at(11, 6), pixelOf(kGreen));
    EXPECT_EQ(s.at(13, 9), pixelOf(kBlue));
}

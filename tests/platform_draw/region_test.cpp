/*
 * Checks Region against plain arithmetic on small shapes: rectangles, the four set operations,
 * holes, moves, ellipses, polygons and erosion. Expected pixels come either from a predicate
 * evaluated over a window or from spans read back row by row, so the shape and its stored form are
 * both tested. Coordinates are half-open throughout, with right and bottom lying just outside the
 * shape. Tests share no state, and each builds its own regions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing/region.h"

using namespace plat;

namespace {

// Every pixel of a window, tested against a predicate.
template <class F>
void expectPixels(const Region& r, Rect window, F inside, const char* what) {
    // The assertion stops at the first wrong pixel, but it leaves just this helper; the calling
    // test carries on.
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = window.left; x < window.right; ++x)
            ASSERT_EQ(r.contains(x, y), inside(x, y)) << what << " at " << x << "," << y;
}

}  // namespace

TEST(Region, RectangleIsRightAndBottomExclusive) {
    const Region r = Region::rect({2, 3, 6, 5});
    expectPixels(r, {0, 0, 10, 10}, [](int x, int y) { return x >= 2 && x < 6 && y >= 3 && y < 5; }, "rect");
    EXPECT_EQ(r.bounds(), (Rect{2, 3, 6, 5}));
    EXPECT_TRUE(r.isRect());
    EXPECT_EQ(r.area(), 8);
    // Equal left and right enclose no pixel, whatever the height.
    EXPECT_TRUE(Region::rect({5, 5, 5, 9}).empty());
    EXPECT_TRUE(Region().empty());
    EXPECT_EQ(Region().bounds(), Rect{});
}

TEST(Region, SetOperationsPixelByPixel) {
    const Rect ra{0, 0, 6, 6}, rb{3, 2, 9, 8};
    const Region a = Region::rect(ra), b = Region::rect(rb);
    // The window reaches past both rectangles on all sides, so a stray pixel outside them is
    // caught too.
    const Rect w{-1, -1, 10, 10};
    expectPixels(a.intersected(b), w, [&](int x, int y) { return ra.contains({x, y}) && rb.contains({x, y}); }, "and");
    expectPixels(a.united(b), w, [&](int x, int y) { return ra.contains({x, y}) || rb.contains({x, y}); }, "or");
    expectPixels(a.subtracted(b), w, [&](int x, int y) { return ra.contains({x, y}) && !rb.contains({x, y}); }, "diff");
    expectPixels(a.xored(b), w, [&](int x, int y) { return ra.contains({x, y}) != rb.contains({x, y}); }, "xor");
    // The larger left and top with the smaller right and bottom: 3, 2 and 6, 6.
    EXPECT_EQ(a.intersected(b).bounds(), (Rect{3, 2, 6, 6}));
    EXPECT_TRUE(a.intersected(Region::rect({7, 7, 9, 9})).empty());
    EXPECT_TRUE(a.subtracted(a).empty());
    EXPECT_EQ(a.united(Region()), a);
    // Touching rectangles join into one span per row.
    const Region joined = Region::rect({0, 0, 3, 2}).united(Region::rect({3, 0, 5, 2}));
    EXPECT_EQ(joined, Region::rect({0, 0, 5, 2}));
    EXPECT_EQ(joined.row(0).size(), 1u);
}

TEST(Region, HolesAndOffsets) {
    const Region ring = Region::rect({0, 0, 10, 10}).subtracted(Region::rect({3, 3, 7, 7}));
    EXPECT_TRUE(ring.contains(0, 0));
    EXPECT_FALSE(ring.contains(5, 5));
    // Row 5 crosses the hole, leaving the spans 0..3 and 7..10.
    EXPECT_EQ(ring.row(5).size(), 2u);
    EXPECT_FALSE(ring.isRect());
    EXPECT_TRUE(ring.intersects({2, 2, 4, 4}));
    // This rectangle is inside the bounds but wholly within the hole, so a test on bounds alone
    // would get it wrong.
    EXPECT_FALSE(ring.intersects({4, 4, 6, 6}));
    const Region moved = ring.offsetBy(-5, 20);
    EXPECT_TRUE(moved.contains(-5, 20));
    // The hole moves as well: (5, 5) lands on (0, 25).
    EXPECT_FALSE(moved.contains(0, 25));
    EXPECT_EQ(moved.bounds(), (Rect{-5, 20, 5, 30}));
    EXPECT_EQ(moved.area(), ring.area());
}

TEST(Region, EllipseIsSymmetricAndTouchesEachSideOnce) {
    // Even, odd, single-pixel, large and flat sizes, because rounding about the centre differs
    // between them.
    for (Rect r : {Rect{0, 0, 10, 10}, Rect{0, 0, 7, 7}, Rect{5, 5, 6, 6}, Rect{0, 0, 686, 686}, Rect{0, 0, 30, 11}}) {
        const Region e = Region::ellipse(r);
        EXPECT_EQ(e.bounds(), r) << r.width() << "x" << r.height();
        for (int y = r.top; y < r.bottom; ++y) {
            const auto row = e.row(y);
            ASSERT_EQ(row.size(), 1u) << "row " << y;
            EXPECT_EQ(row[0].left - r.left, r.right - row[0].right) << "row " << y;
            // Rows pair up from the two ends: with top 0 and bottom 10, row 0 is compared with row
            // 9.
            const auto mirror = e.row(r.top + r.bottom - 1 - y);
            EXPECT_EQ(row[0], mirror[0]);
        }
    }
    // The centre row of a 10 x 10 ellipse spans x 0..9.
    EXPECT_EQ(Region::ellipse({0, 0, 10, 10}).row(4)[0], (Span{0, 10}));
    EXPECT_TRUE(Region::ellipse({3, 3, 3, 9}).empty());
}

TEST(Region, PolygonByWindingAndPixelCentres) {
    // A right triangle: the pixels whose centres lie inside, so row y ends before x 7 - y
    // and the tip row 7 holds nothing.
    const std::vector<Point> tri = {{0, 0}, {8, 0}, {0, 8}};
    const Region t = Region::polygon(tri);
    // In row 0 the centre (7.5, 0.5) lies exactly on the slanted edge and is left out, so the span
    // ends at 7.
    for (int y = 0; y < 7; ++y) EXPECT_EQ(t.row(y)[0], (Span{0, 7 - y})) << y;
    EXPECT_EQ(t.bottom(), 7);
    // Both windings of the same square give the same pixels; an overlap wound twice stays
    // filled by winding and is a hole by alternation.
    const std::vector<Point> cw = {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, ccw = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    EXPECT_EQ(Region::polygon(cw), Region::rect({0, 0, 4, 4}));
    EXPECT_EQ(Region::polygon(ccw), Region::rect({0, 0, 4, 4}));
    // The path runs round the outer square, then round the inner one in the same direction. Point
    // (3, 3) is therefore wound twice: nonzero for winding, even for alternation.
    const std::vector<Point> twice = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    EXPECT_TRUE(Region::polygon(twice).contains(3, 3));
    EXPECT_FALSE(Region::polygon(twice, FillMode::Alternate).contains(3, 3));
    EXPECT_TRUE(Region::polygon(std::vector<Point>{{0, 0}, {5, 0}}).empty());
}

TEST(Region, SweepSliverCoversOnePixelPerRow) {
    const int h = 686;
    for (int sx : {0, 100, 400, 685}) {
        // The sliver is exactly one unit wide at any height, so a row holds one pixel centre
        // however steeply it leans.
        const std::vector<Point> p = {{sx, 0}, {sx + 1, 0}, {1, h}, {0, h}, {sx, 0}};
        const Region r = Region::polygon(p);
        EXPECT_EQ(r.top(), 0);
        EXPECT_EQ(r.bottom(), h);
        for (int y = 0; y < h; ++y) ASSERT_EQ(r.row(y).size(), 1u) << sx << " row " << y;
        EXPECT_EQ(r.area(), h) << sx;
    }
}

TEST(Region, ErodedPeelsOneRing) {
    const Region r = Region::rect({0, 0, 5, 4});
    EXPECT_EQ(r.eroded(), Region::rect({1, 1, 4, 3}));
    // A width of 2 is all edge, so nothing remains.
    EXPECT_TRUE(Region::rect({0, 0, 2, 9}).eroded().empty());
}

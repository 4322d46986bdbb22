// A radar frame: the eight glyphs, where a plane's glyph, tag and ring go, which colour
// and ring win, the lamp level the marks give, routes, storms, the score and PAUSE.
#include "radar_fixture.h"

#include <sstream>

#include "app/gfx/dib.h"

namespace {

constexpr Pixel GREY = 0x404040;

// The glyph rows as the game's designers wrote them: columns set, ranges with "-".
const char* const GLYPH_ROWS[8][8] = {
    {"3-4", "3-4", "2-5", "1-6", "1, 3-4, 6", "3-4", "2-5", ""},
    {"", "5-6", "1-6", "3-5", "2-5", "0-3, 5", "1-2, 5", "2"},
    {"", "3-4", "1, 4-5", "1-7", "1-7", "1, 4-5", "3-4", ""},
    {"2", "1-2, 5", "0-3, 5", "2-5", "3-5", "1-6", "5-6", ""},
    {"", "2-5", "3-4", "1, 3-4, 6", "1-6", "2-5", "3-4", "3-4"},
    {"5", "2, 5-6", "2, 4-7", "2-5", "2-4", "1-6", "1-2", ""},
    {"", "3-4", "2-3, 6", "0-6", "0-6", "2-3, 6", "3-4", ""},
    {"", "1-2", "1-6", "2-4", "2-5", "2, 4-7", "2, 5-6", "5"},
};

std::vector<bool> columnsOf(const std::string& row) {
    std::vector<bool> set(8, false);
    std::stringstream in(row);
    std::string part;
    while (std::getline(in, part, ',')) {
        int a = 0, b = 0;
        if (std::sscanf(part.c_str(), " %d-%d", &a, &b) == 2)
            for (int x = a; x <= b; ++x) set[size_t(x)] = true;
        else if (std::sscanf(part.c_str(), " %d", &a) == 1)
            set[size_t(a)] = true;
    }
    return set;
}

}  // namespace

TEST(RadarGlyphs, EveryHeadingDrawsItsTwentyFourPixelsAndNoOther) {
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k * 45);
        Surface s(20, 20);
        plat::DrawContext dc(s);
        drawPlaneGlyph(dc, 6, 5, rgb(255, 255, 255), k * 45);
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool lit = s.at(x, y) == 0xFFFFFF;
                count += lit;
                const bool inBox = x >= 6 && x < 14 && y >= 5 && y < 13;
                const bool expected = inBox && columnsOf(GLYPH_ROWS[k][y - 5])[size_t(x - 6)];
                EXPECT_EQ(lit, expected) << "pixel " << x - 6 << "," << y - 5;
            }
        EXPECT_EQ(count, 24);
        EXPECT_EQ(dc.origin(), (Point{0, 0}));  // the origin is given back
    }
    for (int heading : {-45, 10, 360}) {
        Surface s(20, 20);
        plat::DrawContext dc(s);
        drawPlaneGlyph(dc, 6, 5, rgb(255, 255, 255), heading);
        for (Pixel p : s.pixels) ASSERT_EQ(p, 0u) << heading;
    }
}

// Frames drawn onto a surface of their own, as paintRadar composes them.
class TrafficTest : public RadarTest {
protected:
    Surface frame{686, 686, GREY};

    int draw() {
        plat::DrawContext dc(frame);
        dc.setFont(tagFont);
        dc.setBkMode(plat::TRANSPARENT);
        dc.selectClipRegion(scopeRegion);
        return drawTraffic(dc, airspace);
    }
};

TEST_F(TrafficTest, APlanesGlyphTagAndRingSitWhereTheRulesSay) {
    Plane p = plane("UA123", 10, 20, 90, 7);
    setPlanes({p});
    EXPECT_EQ(draw(), 3);
    const Pixel white = 0xFFFFFF;
    // Glyph (136..143, 276..283), heading 90: row 3 is columns 1-7.
    for (int x = 137; x <= 143; ++x) EXPECT_EQ(frame.at(x, 279), white) << x;
    EXPECT_EQ(frame.at(136, 279), GREY);
    // Call sign from (136, 267), above the glyph; altitude from (146, 276), to its right:
    // the frame is exactly those texts written there, and the glyph.
    Surface expected(686, 686, GREY);
    plat::DrawContext dc(expected);
    dc.setFont(tagFont);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColour(rgb(255, 255, 255));
    dc.textOut(136, 267, "UA123");
    dc.textOut(146, 276, "7K");
    drawPlaneGlyph(dc, 136, 276, rgb(255, 255, 255), 90);
    EXPECT_TRUE(frame.pixels == expected.pixels);
    EXPECT_FALSE(boxWhere(frame, {136, 260, 200, 276}, [](Pixel px) { return px != GREY; }).empty());
    // With a mark, the yellow ring fills its bounding rectangle exactly.
    airspace.planes[0].mark = -1;
    frame = Surface(686, 686, GREY);
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(boxOf(frame, pixelOf(rgb(255, 255, 0)), frame.bounds()), (Rect{126, 252, 174, 300}));
}

TEST_F(TrafficTest, NearMissBeatsSelectionAndEachMarkHasItsRing) {
    struct Case {
        int selected, mark;
        Colour symbol;
        bool ring;
        Colour ringColour;
    } cases[] = {
        {1, 2, rgb(255, 0, 0), true, rgb(255, 0, 0)},
        {1, -1, rgb(0, 255, 255), true, rgb(255, 255, 0)},
        {1, 1, rgb(0, 220, 0), true, rgb(0, 255, 0)},
        {1, 0, rgb(0, 255, 255), false, 0},
        {0, 0, rgb(255, 255, 255), false, 0},
        {0, 7, rgb(255, 255, 255), true, rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " mark " << c.mark);
        frame = Surface(686, 686, GREY);
        Plane p = plane("DL45", 24, 24, 90);
        p.selected = c.selected;
        p.mark = c.mark;
        setPlanes({p});
        draw();
        EXPECT_EQ(frame.at(336 - 4 + 4, 336 - 4 + 3), pixelOf(c.symbol));  // a glyph pixel
        const Pixel ringPixel = frame.at(336 - 14, 336 - 4);  // the ring's left edge
        if (c.ring)
            EXPECT_EQ(ringPixel, pixelOf(c.ringColour));
        else
            EXPECT_EQ(ringPixel, GREY);
    }
}

TEST_F(TrafficTest, TheLampLevelFollowsTheMarksInArrayOrder) {
    struct Case {
        std::vector<int> marks;
        int level;
    } cases[] = {
        {{2, -1}, 1}, {{-1, 2}, 2}, {{1}, 0}, {{}, 3}, {{0, 0}, 3}, {{-1, 1}, 1}, {{2, 1}, 2}, {{1, 2}, 2}, {{5}, 3},
    };
    for (const Case& c : cases) {
        std::vector<Plane> planes;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            Plane p = plane("AA1", 10 + int(i) * 5, 24);
            p.mark = c.marks[i];
            planes.push_back(p);
        }
        setPlanes(planes);
        EXPECT_EQ(draw(), c.level) << testing::PrintToString(c.marks);
    }
}

TEST_F(TrafficTest, APlaneNotAirborneOrNotStartedIsNeitherDrawnNorRinged) {
    Plane waiting = plane("WT1", 20, 20);
    waiting.state = WAITING;
    waiting.mark = 2;
    Plane unstarted = plane("NS1", 30, 30);
    unstarted.startTime = 0;
    unstarted.mark = -1;
    Plane gone = plane("GN1", 15, 30);
    gone.inPlay = 0;
    gone.mark = 1;
    setPlanes({waiting, unstarted, gone});
    EXPECT_EQ(draw(), 3);
    for (Pixel p : frame.pixels) ASSERT_EQ(p, GREY);
}

TEST_F(TrafficTest, OnlyAPlaneOnADirectCourseShowsItsRouteToTheLastLeg) {
    composeRadarBackground(Bitmap());  // makes the route pen
    Plane heading = plane("HD1", 10, 24, 90);
    heading.legs[1] = {20, 24, 7, 90, 0, -1, 0};
    heading.legCount = 2;
    Plane direct = plane("DR1", 24, 10, 180);
    direct.legs[0].target = 3;
    direct.legs[1] = {24, 20, 7, 180, 0, 3, 0};
    direct.legs[2] = {30, 20, 7, 90, 0, 3, 0};
    direct.legCount = 3;
    setPlanes({heading, direct});
    draw();
    const Pixel route = pixelOf(airspace.routeColour);
    EXPECT_EQ(frame.at(336, 200), route);  // down column 24 from row 10 to row 20
    EXPECT_EQ(frame.at(400, 280), route);  // along row 20 to column 30
    EXPECT_NE(frame.at(420, 280), route);  // the last leg's point is not drawn
    EXPECT_NE(frame.at(200, 336), route);  // the plane on heading has none
    ShowRoutes = 0;
    frame = Surface(686, 686, GREY);
    draw();
    EXPECT_NE(frame.at(336, 200), route);
}

TEST_F(RadarTest, StormsDriftTwoPixelsAFrameAndLeaveTheRadar) {
    radarGeometry = radarGeometryFor(1024);
    struct Case {
        int heading, dx, dy;
    } drift[] = {{0, 0, -2}, {45, 2, -2}, {90, 2, 0}, {135, 2, 2}, {180, 0, 2}, {225, -2, 2}, {270, -2, 0}, {315, -2, -2}, {30, 0, 0}};
    const Bitmap cloud(50, 40);
    for (const Case& c : drift) {
        Storm s{};
        s.x = 300, s.y = 300, s.heading = c.heading;
        EXPECT_TRUE(driftStorm(s, cloud));
        EXPECT_EQ(s.x, 300 + c.dx) << c.heading;
        EXPECT_EQ(s.y, 300 + c.dy) << c.heading;
    }
    struct Edge {
        int x, y;
        bool stays;
    } edges[] = {{686, 0, true}, {687, 0, false}, {0, 686, true}, {0, 687, false},
                 {-50, 0, true}, {-51, 0, false}, {0, -40, true}, {0, -41, false}};
    for (const Edge& e : edges) {
        Storm s{};
        s.x = e.x, s.y = e.y, s.heading = 30;  // no move: only the edges decide
        EXPECT_EQ(driftStorm(s, cloud), e.stays) << e.x << "," << e.y;
    }
    // From the right edge on 225 it comes in: 2 left and 2 down.
    Storm s{};
    s.x = 686, s.y = 100, s.heading = 225;
    EXPECT_TRUE(driftStorm(s, cloud));
    EXPECT_EQ((Point{s.x, s.y}), (Point{684, 102}));
}

TEST_F(RadarTest, AStormShowsOnlyAfterItsTimeAndMovesWithTheFrames) {
    MapDetails = 0;
    composeRadarBackground(Bitmap());
    Storm storm{};
    storm.active = 1;
    storm.appearTime = 10;
    storm.x = storm.startX = 200;
    storm.y = storm.startY = 250;
    storm.heading = 90;
    storm.picture = 5;
    airspace.storms = {storm};
    airspace.stormCount = 1;
    const Bitmap& cloud = cloudPictures[5];
    // A pixel of the cloud that is not the key colour.
    Point solid{-1, -1};
    for (int y = 0; y < cloud.height && solid.x < 0; ++y)
        for (int x = 0; x < cloud.width; ++x)
            if (cloud.at(x, y) != pixelOf(CLOUD_KEY)) {
                solid = {x, y};
                break;
            }
    ASSERT_GE(solid.x, 0);

    gameTime = 10;
    Surface frame(686, 686);
    composeRadarFrame(frame);
    EXPECT_EQ(airspace.storms[0].x, 200);
    EXPECT_EQ(frame.at(200 + solid.x, 250 + solid.y), 0u);

    gameTime = 11;
    composeRadarFrame(frame);
    EXPECT_EQ(frame.at(200 + solid.x, 250 + solid.y), cloud.at(solid.x, solid.y));  // drawn where it was
    EXPECT_EQ(airspace.storms[0].x, 202);  // then moved for the next frame

    // Exactly the cloud with its key colour left out, cut at the scope: here a cloud
    // reaching out of it at the left.
    airspace.storms[0].x = -20;
    airspace.storms[0].y = 300;
    composeRadarFrame(frame);
    Surface expected(686, 686);
    plat::DrawContext reference(expected);
    blitBitmap(reference, expected.bounds(), *radarBackground, expected.bounds(), plat::SRCCOPY);
    reference.selectClipRegion(scopeRegion);
    blitTransparent(reference, cloud, -20, 300, CLOUD_KEY);
    for (int y = 300; y < 300 + cloud.height; ++y)
        for (int x = 0; x < cloud.width; ++x) ASSERT_EQ(frame.at(x, y), expected.at(x, y)) << x << "," << y;

    airspace.storms[0].x = 202;
    airspace.storms[0].y = 250;
    StormTrak = 0;
    composeRadarFrame(frame);
    EXPECT_EQ(airspace.storms[0].x, 202);
    EXPECT_EQ(frame.at(202 + solid.x, 250 + solid.y), 0u);

    StormTrak = 1;
    airspace.storms[0].x = 687;
    composeRadarFrame(frame);
    EXPECT_EQ(airspace.storms[0].active, 0);
}

TEST_F(RadarTest, TheScoreAndPauseAreWrittenOnTheFrame) {
    MapDetails = 0;
    composeRadarBackground(Bitmap());
    airspace.score = 1250;
    paused = 1;
    Surface frame(686, 686);
    composeRadarFrame(frame);
    const Rect score = boxWhere(frame, {250, 600, 450, 686}, greenInk);
    ASSERT_FALSE(score.empty());
    EXPECT_GE(score.left, 316);
    EXPECT_LE(score.left, 318);
    EXPECT_GE(score.top, 668);
    EXPECT_LE(score.bottom, 678);
    EXPECT_GT(score.width(), 50);
    const Rect pause = boxWhere(frame, {200, 280, 486, 400}, greyInk);
    ASSERT_FALSE(pause.empty());
    // Centred in the 200 x 50 box at (243, 318).
    EXPECT_GE(pause.left, 243);
    EXPECT_LE(pause.right, 443);
    EXPECT_NEAR((pause.left + pause.right) / 2, 343, 3);
    EXPECT_NEAR((pause.top + pause.bottom) / 2, 343, 6);
    paused = 0;
    composeRadarFrame(frame);
    EXPECT_TRUE(boxWhere(frame, {200, 280, 486, 400}, greyInk).empty());
}

TEST_F(RadarTest, APaintCopiesTheWholeFrameToTheScreen) {
    MapDetails = 0;
    composeRadarBackground(Bitmap());
    setPlanes({plane("UA1", 24, 24, 0)});
    // Only a corner is asked for, yet all of the radar is painted: the copy is what
    // wipes the sweep line, so it has to cover the line wherever it is.
    pump();
    wm::screen().row(radarOrigin().y + 335)[radarOrigin().x + 336] = 0x123456;
    Rect corner{0, 0, 10, 10};
    wm::invalidateRect(radarWindow, &corner);
    pump();
    EXPECT_EQ(onScreen(336, 335), 0xFFFFFFu);  // glyph heading 0, row 3
    EXPECT_EQ(sweepFresh, 1);
}

// The radar's static background: frame outside the scope, picture or black inside, grid
// dots and labels cut at the ellipse, the VOR and runway symbols and their label places.
#include "radar_fixture.h"

#include "app/gfx/image.h"
#include "support/messages.h"

namespace {

// Composes the radar's static background or draws single map symbols onto bare bitmaps, then
// checks chosen pixels, colour counts and bounding boxes. The background tests set the option
// globals and map objects first, call composeRadarBackground, and read the result through the
// shared radarBackground pointer. The symbol tests skip that step and draw around a known centre,
// so expected positions are plain offsets. Label placement is checked as pure arithmetic, with no
// window or drawing. Two helpers load the frame picture and compare it with the background outside
// scopeRegion.
constexpr Pixel GRID = pixelOf(rgb(208, 208, 0));

// Uses EXPECT rather than ASSERT because a fatal assertion can't be used in a function that
// returns a value. After a failed read the test therefore goes on with whatever the bitmap holds.
Bitmap framePicture(const char* name) {
    RgbImage image;
    Bitmap out;
    EXPECT_EQ(readImageFile(image, dataPath(name), 2), 0);
    EXPECT_EQ(imageToBitmap(image, out), 0);
    freeImage(image);
    return out;
}

// Every pixel of the background outside the scope is the frame picture's.
void expectFrameOutsideScope(const Bitmap& background, const Bitmap& frame) {
    // Mismatches are counted so that a wrong background gives one failure with a total, not one
    // for each pixel. The loops follow the background's size, so the frame must be at least as
    // large.
    int differing = 0;
    for (int y = 0; y < background.height; ++y)
        for (int x = 0; x < background.width; ++x)
            if (!scopeRegion.contains(x, y) && background.at(x, y) != frame.at(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace

TEST_F(RadarTest, GridDotsShowOnlyInsideTheScopeOverBlackWhenTheMapIsOff) {
    ShowGrid = 1;
    MapDetails = 0;
    composeRadarBackground(Bitmap());
    ASSERT_TRUE(radarBackground);
    const Bitmap& bg = *radarBackground;
    expectFrameOutsideScope(bg, framePicture("grf/r10frame.grf"));

    // Grid points lie 14 pixels apart from 0 to 672, which makes 49 x 49 = 2401 candidates before
    // the scope cuts them.
    int inside = 0, dots = 0;
    for (int y = 0; y < 686; y += 14)
        for (int x = 0; x < 686; x += 14)
            if (scopeRegion.contains(x, y)) ++inside;
    // The count covers the whole picture, frame included, so a dot drawn outside the scope would
    // break the equality below.
    for (Pixel p : bg.pixels) dots += p == GRID;
    EXPECT_EQ(dots, inside);  // one dot for each grid point in the scope, none elsewhere
    // Guards against an empty scope region, where zero dots would equal zero points and the test
    // would prove nothing.
    EXPECT_GT(inside, 1500);
    EXPECT_EQ(bg.at(336, 336), GRID);
    EXPECT_EQ(bg.at(14, 336), GRID);
    EXPECT_EQ(bg.at(337, 336), 0u);  // black between dots
    EXPECT_NE(bg.at(672, 672), GRID);  // the last dot lies outside the circle
    EXPECT_TRUE(wm::isWindowVisible(radarWindow));
}

TEST_F(RadarTest800, TheAirportPictureFillsTheEllipseAndTheGridCanBeOff) {
    Bitmap picture(539, 539, pixelOf(rgb(0, 0, 90)));
    composeRadarBackground(picture);
    ASSERT_TRUE(radarBackground);
    const Bitmap& bg = *radarBackground;
    expectFrameOutsideScope(bg, framePicture("grf/r8frame.grf"));
    EXPECT_EQ(bg.at(281, 267), pixelOf(rgb(0, 0, 90)));  // the scope's middle (27..535, 15..520)
    // Two pixels inside the ellipse's left edge at x = 27, so the picture has to reach the rim and
    // not just the middle.
    EXPECT_EQ(bg.at(29, 267), pixelOf(rgb(0, 0, 90)));
    EXPECT_EQ(bg.at(24, 267), framePicture("grf/r8frame.grf").at(24, 267));  // left of the ellipse
    for (Pixel p : bg.pixels) ASSERT_NE(p, GRID);
}

TEST_F(RadarTest, AMapLabelReachingOutOfTheScopeIsCutAtTheEllipse) {
    // A VOR just inside the ellipse's upper-left edge, its label to the left.
    setObjects({vor("ABC", 112, 112, 1)});
    MapDetails = 0;
    composeRadarBackground(Bitmap());
    ASSERT_TRUE(radarBackground);
    int inside = 0;
    for (int y = 90; y < 130; ++y)
        for (int x = 60; x < 130; ++x) inside += magentaInk(radarBackground->at(x, y)) && scopeRegion.contains(x, y);
    // Some of the label must survive the cut; otherwise a label that was never drawn would pass
    // the frame check.
    EXPECT_GT(inside, 0);
    expectFrameOutsideScope(*radarBackground, framePicture("grf/r10frame.grf"));  // nothing of it outside

    // Drawn unclipped, the same label does reach outside.
    Bitmap plain(686, 686);
    plat::DrawContext dc(plain);
    dc.setFont(plat::Font::create("Small Fonts", plat::heightForPoints(7), plat::FW_NORMAL, false,
                                  plat::VARIABLE_PITCH | plat::FF_SWISS));
    drawVorSymbol(dc, airspace.objects[0]);
    int reaching = 0;
    for (int y = 90; y < 130; ++y)
        for (int x = 60; x < 130; ++x) reaching += magentaInk(plain.at(x, y)) && !scopeRegion.contains(x, y);
    // Proves that this label really crosses the ellipse. If it fitted inside, the clipped check
    // above would pass without any clipping.
    EXPECT_GT(reaching, 0);
}

TEST(RadarLabels, LabelPlacesFollowThePlaceCodeAndTheRunwayHeading) {
    struct Case {
        int width;
        bool isRunway;
        // Places 0 to 3 put a VOR's label above, left, right and below, and a runway's at upper
        // left, upper right, lower left and lower right. Codes outside that range, here -4 and 9,
        // give the same result as 3.
        int heading, place;
        // The label's top left corner. For the VOR at place 1, x = 100 - 8 (half the symbol) - 20
        // (label width) - 3 = 69 and y = 100 - 4 = 96. A diagonal runway adds the extra when its
        // strip points at the label's corner: heading 45 at place 1 gives 100 + 6 + 3 + 6 = 115,
        // while heading 90 gives 109.
        Point expected;
    } cases[] = {
        // VOR at (100, 100), label 20 x 8, 1024 x 768 (symbol 16)
        {1024, false, 0, 0, {90, 79}},
        {1024, false, 0, 1, {69, 96}},
        {1024, false, 0, 2, {111, 96}},
        {1024, false, 0, 3, {90, 111}},
        {1024, false, 0, -4, {90, 111}},
        // runways at 800 x 600 (symbol 12, extra 6)
        {800, true, 45, 1, {115, 88}},
        {800, true, 90, 1, {109, 88}},
        {800, true, 135, 0, {65, 88}},
        {800, true, 0, 0, {71, 88}},
        {800, true, 225, 2, {65, 106}},
        {800, true, 0, 2, {71, 106}},
        {800, true, 315, 3, {116, 106}},
        {800, true, 180, 9, {110, 106}},
        // runway at 1024 x 768 (symbol 16, extra 9)
        {1024, true, 225, 1, {120, 86}},
        {1024, true, 315, 0, {100 - 8 - 20 - 3 - 9, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " runway " << c.isRunway << " heading " << c.heading
                                        << " place " << c.place);
        MapObject o{};
        o.pixelX = o.pixelY = 100;
        o.isRunway = c.isRunway;
        o.heading = uint16_t(c.heading);
        o.labelPlace = int16_t(c.place);
        // The geometry is passed in rather than read from the global, so one test can cover both
        // screen sizes.
        const RadarGeometry g = radarGeometryFor(c.width);
        EXPECT_EQ(c.isRunway ? runwayLabelPlace(o, 20, 8, g) : vorLabelPlace(o, 20, 8, g), c.expected);
    }
}

TEST_F(RadarTest, AVorIsARingWithItsCentreAndItsLabelWhereThePlaceSays) {
    Bitmap s(686, 686);
    plat::DrawContext dc(s);
    dc.setFont(plat::Font::create("Small Fonts", -9, plat::FW_NORMAL, false, plat::VARIABLE_PITCH | plat::FF_SWISS));
    const MapObject o = vor("BOS", 300, 300, 2);
    drawVorSymbol(dc, o);
    const Pixel ring = pixelOf(o.symbolColour);
    // The right and bottom edges are exclusive: the last ring pixel is at 307, so the box ends at
    // 308.
    EXPECT_EQ(boxOf(s, ring, {250, 250, 350, 350}), (Rect{293, 293, 308, 308}));  // (x-7, y-7)..(x+7, y+7)
    EXPECT_EQ(s.at(300, 300), ring);
    EXPECT_NE(s.at(301, 300), ring);

    // Measured through the context that drew the label, so the size belongs to the same font.
    const plat::TextExtent size = dc.measureText("BOS");
    const Point at = vorLabelPlace(o, size.cx, size.cy, radarGeometry);
    const Rect ink = boxWhere(s, {250, 250, 400, 350}, magentaInk);
    ASSERT_FALSE(ink.empty());
    // 311 is 300 + 8 (half the symbol) + 3.
    EXPECT_EQ(at, (Point{311, 300 - size.cy / 2}));
    EXPECT_GE(ink.left, at.x);
    // The first letter's ink may start slightly right of the text origin, hence the two pixels of
    // slack.
    EXPECT_LE(ink.left, at.x + 2);
    EXPECT_GE(ink.top, at.y);
    EXPECT_LE(ink.bottom, at.y + size.cy);
}

TEST_F(RadarTest, RunwaysDrawConeStripAndArrowByHeading) {
    // Offsets from the runway's centre, read from the tables at 1024 x 768 (G = 14):
    // the cone's apex, the first points of both strip lines, the first arrow pixel.
    struct Case {
        int heading;
        // y grows downwards, so at heading 0 the apex at (0, 14) lies below the centre, on the
        // side an approach comes from. Opposite headings share their strip points; only the apex
        // and arrow change sides.
        Point apex, strip1, strip2, arrow, stripEnd;
    } cases[] = {
        {0, {0, 14}, {-2, -13}, {2, -13}, {0, 15}, {-2, 13}},
        {45, {-14, 14}, {9, -11}, {11, -9}, {-14, 11}, {-11, 9}},
        {90, {-14, 0}, {-13, -2}, {-13, 2}, {-15, 0}, {13, -2}},
        {135, {-14, -14}, {-12, -10}, {-10, -12}, {-12, -15}, {10, 12}},
        {180, {0, -14}, {-2, -13}, {2, -13}, {0, -15}, {-2, 13}},
        {225, {14, -14}, {9, -11}, {11, -9}, {11, -14}, {-11, 9}},
        {270, {14, 0}, {-13, -2}, {-13, 2}, {15, 0}, {13, -2}},
        {315, {14, 14}, {-12, -10}, {-10, -12}, {12, 12}, {10, 12}},
    };
    const Colour white = rgb(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // A fresh bitmap for each heading, so pixels left by the previous one can't satisfy a
        // check.
        Bitmap s(686, 686);
        plat::DrawContext dc(s);
        drawRunwaySymbol(dc, runway("", 300, 300, c.heading, white));
        auto at = [&](Point p) { return s.at(300 + p.x, 300 + p.y); };
        EXPECT_EQ(at(c.apex), pixelOf(rgb(170, 170, 170)));  // two thirds of 255, truncated first
        EXPECT_EQ(at(c.strip1), pixelOf(white));
        EXPECT_EQ(at(c.strip2), pixelOf(white));
        EXPECT_EQ(at(c.arrow), pixelOf(white));
        EXPECT_NE(at(c.stripEnd), pixelOf(white));  // a line leaves out its last point
        EXPECT_EQ(s.at(300, 300), pixelOf(rgb(0, 255, 0)));  // the centre pixel
    }
}

TEST_F(RadarTest800, RunwayStripsAndArrowsAtTheSmallScreen) {
    struct Case {
        int heading;
        Point apex, strip1, arrowFirst, arrowLast;
    } cases[] = {
        {0, {0, 11}, {-1, -10}, {0, 12}, {2, 14}},
        {45, {-11, 11}, {6, -7}, {-12, 9}, {-9, 12}},
        {90, {-11, 0}, {-10, -1}, {-12, 0}, {-14, 2}},
        {135, {-11, -11}, {-8, -7}, {-8, -12}, {-11, -9}},
        {180, {0, -11}, {-1, -10}, {0, -12}, {2, -14}},
        {225, {11, -11}, {6, -7}, {9, -11}, {12, -8}},
        {270, {11, 0}, {-10, -1}, {12, 0}, {14, 2}},
        {315, {11, 11}, {-8, -7}, {9, 9}, {12, 9}},
    };
    // The green value shows the order of the arithmetic: 200 / 3 = 66, times 2 is 132, whereas
    // multiplying first would give 133.
    const Colour c = rgb(90, 200, 30);
    const Pixel cone = pixelOf(rgb(60, 132, 20));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heading);
        Bitmap s(539, 539);
        plat::DrawContext dc(s);
        drawRunwaySymbol(dc, runway("", 200, 200, k.heading, c));
        auto at = [&](Point p) { return s.at(200 + p.x, 200 + p.y); };
        EXPECT_EQ(at(k.apex), cone);
        EXPECT_EQ(at(k.strip1), pixelOf(c));
        EXPECT_EQ(at(k.arrowFirst), pixelOf(c));
        EXPECT_EQ(at(k.arrowLast), pixelOf(c));
    }
}

TEST_F(RadarTest, ARunwayOffTheCompassDrawsOnlyItsRingAndLabel) {
    Bitmap s(686, 686);
    plat::DrawContext dc(s);
    drawRunwaySymbol(dc, runway("R1", 300, 300, 30, rgb(255, 255, 255)));
    int strip = 0, cone = 0;
    for (Pixel p : s.pixels) {
        // The arrow shares the strip's colour, so this count covers both.
        strip += p == pixelOf(rgb(255, 255, 255));
        cone += p == pixelOf(rgb(170, 170, 170));
    }
    EXPECT_EQ(strip + cone, 0);
    EXPECT_EQ(s.at(300, 300), pixelOf(rgb(0, 255, 0)));
    EXPECT_FALSE(boxWhere(s, s.bounds(), magentaInk).empty());  // the label
}

TEST_F(RadarTest, ASecondGameReplacesTheWholeBackground) {
    // The symbols are expected even with MapDetails at 0.
    MapDetails = 0;
    setObjects({vor("AAA", 200, 200, 0), runway("R1", 400, 400, 90, rgb(255, 255, 255))});
    composeRadarBackground(Bitmap());
    // Confirms that the first VOR was drawn; without this, finding black there later would prove
    // nothing.
    ASSERT_EQ(radarBackground->at(200, 200), pixelOf(rgb(0, 255, 0)));
    setObjects({vor("BBB", 300, 300, 0)});
    composeRadarBackground(Bitmap());
    EXPECT_EQ(radarBackground->at(200, 200), 0u);
    // The first strip point of the old runway at heading 90: (400 - 13, 400 - 2).
    EXPECT_EQ(radarBackground->at(387, 398), 0u);
    EXPECT_EQ(radarBackground->at(300, 300), pixelOf(rgb(0, 255, 0)));
    ASSERT_TRUE(routePen);
    EXPECT_EQ(routePen->colour, airspace.routeColour);
}

TEST_F(RadarTest, AFramePictureThatCannotBeReadIsReportedAndLeavesTheRadarHidden) {
    std::vector<std::string> shown;
    setMessageSink([&](const std::string& text, unsigned) {
        shown.push_back(text);
        return int(IDOK);
    });
    programFolder = "/nonexistent-quorvan-folder/";
    composeRadarBackground(Bitmap());
    // The sink holds a reference to the local vector, so it is removed before an ASSERT can leave
    // the test and destroy that vector.
    setMessageSink(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can't open the file /nonexistent-quorvan-folder/grf/r10frame.grf. Please re-install.");
    // A failed composition must leave neither a background nor a route pen behind.
    EXPECT_FALSE(radarBackground);
    EXPECT_FALSE(routePen);
    EXPECT_FALSE(wm::isWindowVisible(radarWindow));
}

TEST_F(RadarTest, TheWindowIsChild511OfItsClassWithItsMeasures) {
    EXPECT_EQ(wm::childById(main, ID_RADAR), radarWindow);
    EXPECT_EQ(wm::classNameOf(radarWindow), "Vesk_Radar");
    EXPECT_EQ(wm::rectInParent(radarWindow), (Rect{70, 70, 756, 756}));
    EXPECT_FALSE(wm::isWindowVisible(radarWindow));  // shown when a game composes its background
    EXPECT_EQ(radarFrame.width, 686);
    for (const Bitmap& cloud : cloudPictures) EXPECT_GT(cloud.width, 0);
    const RadarGeometry small = radarGeometryFor(800);
    // Rect only carries four numbers here: the last two are width and height, not right and bottom
    // as in the window check above.
    EXPECT_EQ((Rect{small.left, small.top, small.width, small.height}), (Rect{16, 61, 539, 539}));
    // Measured from the radar's own corner, not the screen's: its top, 15, is less than the
    // radar's top of 61.
    EXPECT_EQ(small.scopeRect, (Rect{27, 15, 535, 520}));
}

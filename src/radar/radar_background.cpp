// The radar's static background, composed once a game: the frame picture round the scope,
// the airport picture (or black) inside it, the runways and VORs with their names, and
// the grid dots. Every frame starts from one copy of it.
#include <cstring>
#include <string_view>

#include "app/game.h"
#include "radar/radar.h"
#include "app/gfx/dib.h"
#include "app/gfx/image.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

std::string_view nameOf(const MapObject& object) { return {object.name, strnlen(object.name, sizeof object.name)}; }

// The label's size as one line in the selected font.
void measureLabel(plat::DrawContext& dc, const MapObject& object, int& w, int& h) {
    const int d = radarGeometry.symbolSize;
    Rect box{0, 0, d, d};
    dc.drawText(nameOf(object), box, plat::DT_CALCRECT | plat::DT_SINGLELINE);
    w = box.width();
    h = box.height();
}

void drawLabel(plat::DrawContext& dc, const MapObject& object, Point at) {
    dc.setTextColour(object.labelColour);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    dc.textOut(at.x, at.y, nameOf(object));
}

// The object's ring and its centre pixel, shared by both kinds.
void drawRing(plat::DrawContext& dc, const MapObject& object) {
    const int x = object.pixelX, y = object.pixelY, r = radarGeometry.symbolSize / 2;
    plat::Pen oldPen = dc.setPen(plat::Pen::solid(object.symbolColour));
    plat::Brush oldBrush = dc.setBrush(plat::Brush::null());
    dc.ellipse(x - r + 1, y - r + 1, x + r, y + r);
    dc.setPixel(x, y, object.symbolColour);
    dc.setPen(oldPen);
    dc.setBrush(oldBrush);
}

// Index 0..7 of a compass heading, -1 for anything else.
int compassIndex(int heading) {
    if (heading < 0 || heading > 315 || heading % 45 != 0) return -1;
    return heading / 45;
}

struct Line {
    int x1, y1, x2, y2;
};

// The two strip lines by heading index, at 800 x 600 and at 1024 x 768. Opposite
// headings share their strip.
constexpr Line STRIPS_800[4][2] = {
    {{-1, -10, -1, 10}, {1, -10, 1, 10}},  // 0, 180
    {{6, -7, -7, 6}, {8, -6, -6, 8}},      // 45, 225
    {{-10, -1, 10, -1}, {-10, 1, 10, 1}},  // 90, 270
    {{-8, -7, 7, 8}, {-6, -8, 9, 7}},      // 135, 315
};
constexpr Line STRIPS_1024[4][2] = {
    {{-2, -13, -2, 13}, {2, -13, 2, 13}},
    {{9, -11, -11, 9}, {11, -9, -9, 11}},
    {{-13, -2, 13, -2}, {-13, 2, 13, 2}},
    {{-12, -10, 10, 12}, {-10, -12, 12, 10}},
};

// One run of landing-arrow pixels: x from x1 to x2 and y from y1 to y2, both ends in.
struct Run {
    int x1, x2, y1, y2;
};
constexpr int ARROW_RUNS = 4;
// By heading index; a run with x1 > x2 is unused.
constexpr Run ARROWS_800[8][ARROW_RUNS] = {
    {{0, 0, 12, 12}, {-1, 1, 13, 13}, {-2, 2, 14, 14}, {1, 0, 0, 0}},            // 0
    {{-12, -9, 9, 9}, {-11, -9, 10, 10}, {-10, -9, 11, 11}, {-9, -9, 12, 12}},   // 45
    {{-12, -12, 0, 0}, {-13, -13, -1, 1}, {-14, -14, -2, 2}, {1, 0, 0, 0}},      // 90
    {{-8, -8, -12, -9}, {-9, -9, -11, -9}, {-10, -10, -10, -9}, {-11, -11, -9, -9}},  // 135
    {{0, 0, -12, -12}, {-1, 1, -13, -13}, {-2, 2, -14, -14}, {1, 0, 0, 0}},      // 180
    {{9, 9, -11, -8}, {10, 10, -10, -8}, {11, 11, -9, -8}, {12, 12, -8, -8}},    // 225
    {{12, 12, 0, 0}, {13, 13, -1, 1}, {14, 14, -2, 2}, {1, 0, 0, 0}},            // 270
    {{9, 9, 9, 12}, {10, 10, 9, 11}, {11, 11, 9, 10}, {12, 12, 9, 9}},           // 315
};
constexpr Run ARROWS_1024[8][ARROW_RUNS] = {
    {{0, 0, 15, 15}, {-1, 1, 16, 16}, {-2, 2, 17, 17}, {1, 0, 0, 0}},
    {{-14, -11, 11, 11}, {-13, -11, 12, 12}, {-12, -11, 13, 13}, {-11, -11, 14, 14}},
    {{-15, -15, 0, 0}, {-16, -16, -1, 1}, {-17, -17, -2, 2}, {1, 0, 0, 0}},
    {{-12, -12, -15, -12}, {-13, -13, -14, -12}, {-14, -14, -13, -12}, {-15, -15, -12, -12}},
    {{0, 0, -15, -15}, {-1, 1, -16, -16}, {-2, 2, -17, -17}, {1, 0, 0, 0}},
    {{11, 11, -14, -11}, {12, 12, -13, -11}, {13, 13, -12, -11}, {14, 14, -11, -11}},
    {{15, 15, 0, 0}, {16, 16, -1, 1}, {17, 17, -2, 2}, {1, 0, 0, 0}},
    {{12, 12, 12, 15}, {13, 13, 12, 14}, {14, 14, 12, 13}, {15, 15, 12, 12}},
};

// The approach cone in cell units of G, halves written as 2 x the offset: apex, line 1's
// and line 2's ends, each (x, y) in half cells from the runway's centre.
struct Cone {
    int ax, ay, x1, y1, x2, y2;
};
constexpr Cone CONES[8] = {
    {0, 2, -1, 6, 1, 6},      // 0: apex (x, y + G), ends (x - G/2, y + 3G), (x + G/2, y + 3G)
    {-2, 2, -4, 6, -6, 4},    // 45
    {-2, 0, -6, -1, -6, 1},   // 90
    {-2, -2, -4, -6, -6, -4}, // 135
    {0, -2, -1, -6, 1, -6},   // 180
    {2, -2, 4, -6, 6, -4},    // 225
    {2, 0, 6, -1, 6, 1},      // 270
    {2, 2, 4, 6, 6, 4},       // 315
};

// Half-cell units to pixels: a half is G/2 (truncated), whole cells are exact.
int halves(int h, int g) { return (h / 2) * g + (h % 2) * (g / 2); }

void line(plat::DrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
}

}  // namespace

Point vorLabelPlace(const MapObject& object, int w, int h, const RadarGeometry& g) {
    const int x = object.pixelX, y = object.pixelY, d = g.symbolSize;
    switch (object.labelPlace) {
        case 0: return {x - w / 2, y - d - 5};
        case 1: return {x - d / 2 - w - 3, y - h / 2};
        case 2: return {x + d / 2 + 3, y - h / 2};
        default: return {x - w / 2, y + d / 2 + 3};
    }
}

Point runwayLabelPlace(const MapObject& object, int w, int, const RadarGeometry& g) {
    const int x = object.pixelX, y = object.pixelY, d = g.symbolSize;
    const int e = g.width == 686 ? 9 : 6;
    const int hd = object.heading;
    const bool diagonalNE = hd == 45 || hd == 225, diagonalNW = hd == 135 || hd == 315;
    switch (object.labelPlace) {
        case 0: return {x - d / 2 - w - 3 - (diagonalNW ? e : 0), y - d / 2 - 6};
        case 1: return {x + d / 2 + 3 + (diagonalNE ? e : 0), y - d / 2 - 6};
        case 2: return {x - d / 2 - w - 3 - (diagonalNE ? e : 0), y + d / 2};
        default: return {x + d / 2 + 4 + (diagonalNW ? e : 0), y + d / 2};
    }
}

void drawVorSymbol(plat::DrawContext& dc, const MapObject& object) {
    drawRing(dc, object);
    int w = 0, h = 0;
    measureLabel(dc, object, w, h);
    drawLabel(dc, object, vorLabelPlace(object, w, h, radarGeometry));
}

void drawRunwaySymbol(plat::DrawContext& dc, const MapObject& object) {
    drawRing(dc, object);
    const int x = object.pixelX, y = object.pixelY, g = radarGeometry.cellPixels;
    const bool large = radarGeometry.width == 686;
    const int k = compassIndex(object.heading);
    plat::Pen oldPen = dc.pen();
    if (k >= 0) {
        // The cone about two thirds as bright as the strip.
        const Colour c = object.runwayColour;
        dc.setPen(plat::Pen::solid(rgb(2 * (redOf(c) / 3), 2 * (greenOf(c) / 3), 2 * (blueOf(c) / 3))));
        const Cone& cone = CONES[k];
        const int ax = x + halves(cone.ax, g), ay = y + halves(cone.ay, g);
        line(dc, ax, ay, x + halves(cone.x1, g), y + halves(cone.y1, g));
        line(dc, ax, ay, x + halves(cone.x2, g), y + halves(cone.y2, g));

        dc.setPen(plat::Pen::solid(c));
        for (const Line& l : (large ? STRIPS_1024 : STRIPS_800)[k % 4]) line(dc, x + l.x1, y + l.y1, x + l.x2, y + l.y2);

        for (const Run& r : (large ? ARROWS_1024 : ARROWS_800)[k])
            for (int py = r.y1; py <= r.y2; ++py)
                for (int px = r.x1; px <= r.x2; ++px) dc.setPixel(x + px, y + py, c);
    }
    dc.setPen(oldPen);
    int w = 0, h = 0;
    measureLabel(dc, object, w, h);
    drawLabel(dc, object, runwayLabelPlace(object, w, h, radarGeometry));
}

void composeRadarBackground(const Bitmap& picture) {
    const RadarGeometry& g = radarGeometry;
    const Rect all{0, 0, g.width, g.height};
    radarBackground.reset();

    const std::string path = dataPath(g.width == 686 ? "grf/r10frame.grf" : "grf/r8frame.grf");
    RgbImage image;
    Bitmap frame;
    if (readImageFile(image, path, 2) != 0 || imageToBitmap(image, frame) != 0) {
        showMessage(formatMessage(1, {path}), MB_OK | MB_ICONERROR);
        freeImage(image);
        return;
    }
    freeImage(image);

    Bitmap background(g.width, g.height);
    plat::DrawContext dc(background);
    blitBitmap(dc, all, frame, all, plat::SRCCOPY);

    // Inside the ellipse the airport picture (or black); the frame stays round it.
    dc.selectClipRegion(scopeRegion);
    if (MapDetails && picture.width > 0 && picture.height > 0)
        blitBitmap(dc, all, picture, all, plat::SRCCOPY);
    else
        dc.patBlt(0, 0, g.width, g.height, plat::BLACKNESS);

    const int swiss = plat::VARIABLE_PITCH | plat::FF_SWISS;
    plat::FontPtr labels = plat::Font::create("Small Fonts", plat::heightForPoints(g.mapFontPoints), plat::FW_NORMAL,
                                              false, swiss);
    plat::FontPtr oldFont = dc.setFont(labels);
    dc.setBkMode(plat::TRANSPARENT);
    for (int i = 0; i < airspace.objectCount; ++i) {
        const MapObject& object = airspace.objects[i];
        if (object.isRunway)
            drawRunwaySymbol(dc, object);
        else
            drawVorSymbol(dc, object);
    }
    dc.setFont(oldFont);

    if (ShowGrid) {
        const int end = g.cellPixels * g.gridCells;
        for (int y = 0; y < end; y += g.cellPixels)
            for (int x = 0; x < end; x += g.cellPixels) dc.setPixel(x, y, rgb(208, 208, 0));
    }

    radarBackground = std::move(background);
    if (radarWindow) wm::showWindow(radarWindow, wm::SW_SHOW);
    routePen = plat::Pen::solid(airspace.routeColour);
}

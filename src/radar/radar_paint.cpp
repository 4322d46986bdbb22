// A radar frame: the background, the planned routes, the planes with their tags and
// event rings, the score, the drifting storm clouds and PAUSE, composed off-screen in
// radarFrame and copied to the window in one piece.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "displays/palette.h"
#include "radar/radar.h"
#include "sim/gametime.h"
#include "sim/outward.h"
#include "app/gfx/dib.h"

int (*radarTickerStep)() = nullptr;
void (*radarScopeDots)() = nullptr;

namespace {

// The aeroplane seen from above, one byte a row (bit x set: column x drawn), by heading
// index 0..7 (0, 45, ... 315 degrees).
constexpr uint8_t GLYPHS[8][8] = {
    {0x18, 0x18, 0x3C, 0x7E, 0x5A, 0x18, 0x3C, 0x00},  // 0
    {0x00, 0x60, 0x7E, 0x38, 0x3C, 0x2F, 0x26, 0x04},  // 45
    {0x00, 0x18, 0x32, 0xFE, 0xFE, 0x32, 0x18, 0x00},  // 90
    {0x04, 0x26, 0x2F, 0x3C, 0x38, 0x7E, 0x60, 0x00},  // 135
    {0x00, 0x3C, 0x18, 0x5A, 0x7E, 0x3C, 0x18, 0x18},  // 180
    {0x20, 0x64, 0xF4, 0x3C, 0x1C, 0x7E, 0x06, 0x00},  // 225
    {0x00, 0x18, 0x4C, 0x7F, 0x7F, 0x4C, 0x18, 0x00},  // 270
    {0x00, 0x06, 0x7E, 0x1C, 0x3C, 0xF4, 0x64, 0x20},  // 315
};

// What an event mark does to the lamps.
int lampLevelAfter(int level, int mark) {
    switch (mark) {
        case -1: return 1;
        case 1: return level == 3 ? 0 : level;
        case 2: return 2;
        default: return level;
    }
}

// The event ring around a plane: the pixels a 48-pixel circle with a 2-pixel pen covers,
// worked out once from a real ellipse, so each ring is one region fill.
const plat::Region& ringShape() {
    static const plat::Region shape = [] {
        Surface scratch(48, 48);
        plat::DrawContext dc(scratch);
        dc.setPen(plat::Pen::solid(rgb(255, 255, 255), 2));
        dc.setBrush(plat::Brush::null());
        dc.ellipse(0, 0, 48, 48);
        std::vector<std::vector<plat::Span>> rows(48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (scratch.at(x, y)) rows[size_t(y)].push_back({x, x + 1});
        return plat::Region::fromRows(0, rows);
    }();
    return shape;
}

// The see-through parts of a cloud picture are fixed: its solid runs are found once, and
// each frame copies only those, a row piece at a time.
struct CloudRun {
    int y, left, right;
};

const std::vector<CloudRun>& solidRunsOf(int index) {
    static std::vector<CloudRun> runs[16];
    static const Pixel* madeFrom[16] = {};
    const Bitmap& cloud = cloudPictures[index];
    if (madeFrom[index] != cloud.pixels.data()) {
        madeFrom[index] = cloud.pixels.data();
        runs[index].clear();
        const Pixel key = pixelOf(CLOUD_KEY);
        for (int y = 0; y < cloud.height; ++y)
            for (int x = 0; x < cloud.width;) {
                if (cloud.at(x, y) == key) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < cloud.width && cloud.at(end, y) != key) ++end;
                runs[index].push_back({y, x, end});
                x = end;
            }
    }
    return runs[index];
}

// The cloud with its top-left at (x, y), its key colour left out: what blitTransparent
// draws, within the context's clip.
void drawCloud(plat::DrawContext& dc, int index, int x, int y) {
    const Bitmap& cloud = cloudPictures[index];
    Surface& target = dc.surface();
    const plat::Region& clip = dc.effectiveClip();
    const Point at = dc.toSurface({x, y});
    for (const CloudRun& run : solidRunsOf(index)) {
        const int sy = at.y + run.y;
        for (const plat::Span& span : clip.row(sy)) {
            const int a = std::max(at.x + run.left, span.left), b = std::min(at.x + run.right, span.right);
            if (a < b) std::memcpy(target.row(sy) + a, cloud.row(run.y) + (a - at.x), size_t(b - a) * sizeof(Pixel));
        }
    }
}

void tickerStep() {
    if (radarTickerStep) radarTickerStep();
}

const RouteLeg& currentLeg(const Plane& plane) {
    int leg = plane.leg < 0 ? 0 : plane.leg >= LEG_SLOTS ? LEG_SLOTS - 1 : plane.leg;
    return plane.legs[leg];
}

Point pixelOfPlane(const Plane& plane) {
    const RouteLeg& l = currentLeg(plane);
    return {l.x * radarGeometry.cellPixels, l.y * radarGeometry.cellPixels};
}

void drawRoutes(plat::DrawContext& dc, const Airspace& world) {
    if (!routePen) return;
    plat::Pen old = dc.setPen(*routePen);
    const int g = radarGeometry.cellPixels;
    for (int i = 0; i < world.planeCount; ++i) {
        const Plane& plane = world.planes[size_t(i)];
        if (!planeShown(plane) || currentLeg(plane).target == -1) continue;
        Point p = pixelOfPlane(plane);
        dc.moveTo(p.x, p.y);
        const int last = plane.legCount < LEG_SLOTS ? plane.legCount : LEG_SLOTS;
        for (int k = plane.leg < 0 ? 0 : plane.leg; k < last; ++k) dc.lineTo(plane.legs[k].x * g, plane.legs[k].y * g);
    }
    dc.setPen(old);
}

}  // namespace

void drawPlaneTag(plat::DrawContext& dc, const Plane& plane, Colour colour) {
    const Point p = pixelOfPlane(plane);
    const RouteLeg& l = currentLeg(plane);
    dc.setTextColour(colour);
    drawPlaneGlyph(dc, p.x - 4, p.y - 4, colour, l.heading);
    dc.textOut(p.x - 4, p.y - 13, std::string_view(plane.callSign, strnlen(plane.callSign, sizeof plane.callSign)));
    dc.textOut(p.x + 6, p.y - 4, std::to_string(l.alt) + "K");
}

bool planeShown(const Plane& plane) { return plane.inPlay && plane.startTime && plane.state == AIRBORNE; }

Colour planeColourOf(const Plane& plane, const Airspace& world) {
    if (ColourSafe) {
        if (plane.mark == 2) return safe::NEAR_MISS;
        if (plane.mark == 1) return safe::SUCCESS;
        return plane.selected ? safe::SELECTED : safe::PLANE;
    }
    if (plane.mark == 2) return rgb(255, 0, 0);
    if (plane.mark == 1) return rgb(0, 220, 0);
    return plane.selected ? world.selectedColour : world.planeColour;
}

void drawPlaneGlyph(plat::DrawContext& dc, int left, int top, Colour colour, int heading) {
    if (heading < 0 || heading > 315 || heading % 45 != 0) return;
    const uint8_t* rows = GLYPHS[heading / 45];
    // Each run of a row is what a 1-pixel line from its first pixel to one past its last
    // draws; it is filled as a one-row rectangle, which is the same pixels, faster.
    Point oldOrigin = dc.setWindowOrg(-left, -top);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8;) {
            if (!(rows[y] >> x & 1)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < 8 && (rows[y] >> end & 1)) ++end;
            dc.fillRect(Rect{x, y, end, y + 1}, colour);
            x = end;
        }
    dc.setOrigin(oldOrigin);
}

int drawTraffic(plat::DrawContext& dc, const Airspace& world) {
    int lampLevel = 3;
    if (ShowRoutes) drawRoutes(dc, world);
    for (int i = 0; i < world.planeCount; ++i) {
        const Plane& plane = world.planes[size_t(i)];
        if (!planeShown(plane)) continue;
        drawPlaneTag(dc, plane, planeColourOf(plane, world));
        if (plane.mark != 0) {
            const Point p = pixelOfPlane(plane);
            // The ellipse (P.x - 14, P.y - 28, P.x + 34, P.y + 20) around symbol and tag.
            const Point origin = dc.origin();
            dc.setOrigin({origin.x + p.x - 14, origin.y + p.y - 28});
            dc.fillRegion(ringShape(), ringColour(plane.mark));
            dc.setOrigin(origin);
            lampLevel = lampLevelAfter(lampLevel, plane.mark);
        }
        tickerStep();
    }
    return lampLevel;
}

bool driftStorm(Storm& storm, const Bitmap& picture) {
    static constexpr int DX[8] = {0, 2, 2, 2, 0, -2, -2, -2};
    static constexpr int DY[8] = {-2, -2, 0, 2, 2, 2, 0, -2};
    if (storm.heading >= 0 && storm.heading <= 315 && storm.heading % 45 == 0) {
        storm.x += DX[storm.heading / 45];
        storm.y += DY[storm.heading / 45];
    }
    const int w = picture.width, h = picture.height;
    return !(storm.x > radarGeometry.width || storm.y > radarGeometry.height || storm.x < -w || storm.y < -h);
}

void composeRadarFrame(Surface& frame) {
    plat::DrawContext dc(frame);
    composeRadarFrame(dc);
}

void composeRadarFrame(plat::DrawContext& dc) {
    const RadarGeometry& g = radarGeometry;
    if (radarBackground) blitBitmap(dc, {0, 0, g.width, g.height}, *radarBackground, {0, 0, g.width, g.height}, plat::SRCCOPY);

    dc.setFont(tagFont);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setBkColour(rgb(0, 0, 0));
    dc.selectClipRegion(scopeRegion);
    const int lampLevel = drawTraffic(dc, airspace);

    tickerStep();
    outward::setLamp(lampLevel);

    dc.setTextColour(rgb(0, 208, 0));
    dc.textOut(g.scoreX, g.scoreY, "SCORE: " + std::to_string(airspace.score));

    if (StormTrak)
        for (int i = 0; i < airspace.stormCount; ++i) {
            Storm& storm = airspace.storms[size_t(i)];
            if (!storm.active || storm.appearTime >= gameTime) continue;
            static const Bitmap none;
            const bool known = storm.picture >= 0 && storm.picture < 16;
            if (known) drawCloud(dc, storm.picture, storm.x, storm.y);
            if (!driftStorm(storm, known ? cloudPictures[storm.picture] : none)) storm.active = 0;
        }

    if (paused) {
        dc.setFont(pauseFont);
        dc.setTextColour(rgb(255, 255, 255));
        dc.setBkMode(plat::TRANSPARENT);
        const int left = (g.width - 200) / 2, top = (g.height - 50) / 2;
        dc.drawText("PAUSE", Rect{left, top, left + 200, top + 50},
                    plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
}

void paintRadar(wm::WindowId window) {
    // The frame must cover the whole scope, since it is what wipes the sweep line off the
    // screen: a paint of only part of it would leave a stale line elsewhere. Outside the
    // scope only what was asked for is copied again: no frame ever draws there.
    wm::invalidateRegion(window, scopeRegion);
    // Composed straight into the screen picture, which reaches the display only between
    // messages: no half-drawn frame is ever shown, and one whole copy is saved. The sweep
    // waits until the frame is complete, so no line is drawn into a frame still building.
    plat::DrawContext dc = wm::beginPaint(window);
    composeRadarFrame(dc);
    sweepFresh = 1;
    radarIdle(-1);
    wm::endPaint(window);
}

// The radar's idle task: the sweep line swinging round the bottom-left corner, drawn by
// inverting the screen, the blinking of planes that have just entered, the full frame
// every 5 game seconds and the controller's score on the radio every 15 game minutes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game.h"
#include "app/loop.h"
#include "radar/radar.h"
#include "sim/gametime.h"
#include "sim/outward.h"
#include "app/gfx/dib.h"
#include "support/messages.h"

int sweepX = 0, sweepY = 0;
int sweepOutward = 0;
int sweepFresh = 0;
uint32_t lastSweepTick = 0;
int lastRadarSecond = 0;

namespace {

// What the last sweep step inverted on the screen (radar client coordinates). It is only
// on the screen while sweepFresh is clear: a full frame wipes it.
std::vector<SweepRow> shownLine;

// Flips the rows' pixels on the screen picture where the radar is visible.
void invertRows(const std::vector<SweepRow>& rows, const plat::Region& visible, Point o) {
    Surface& screen = wm::screen();
    for (const SweepRow& r : rows) {
        if (r.y + o.y < 0 || r.y + o.y >= screen.height) continue;
        Pixel* row = screen.row(r.y + o.y);
        for (const plat::Span& v : visible.row(r.y + o.y)) {
            const int a = std::max(r.left + o.x, v.left), b = std::min(r.right + o.x, v.right);
            for (int x = a; x < b; ++x) row[x] ^= 0xFFFFFF;
        }
    }
}

// Rows of the radar marked for upload together. A box round the whole slanted line would
// send most of the radar every frame for a line a pixel or two wide; bands of rows send
// little more than the line itself, in a few dozen pieces.
constexpr int SWEEP_BAND_ROWS = 16;

// Marks for upload the rows the sweep changed (both lines of a step), band by band.
void markRows(const std::vector<SweepRow>& erased, const std::vector<SweepRow>& drawn, Point o) {
    static std::vector<Rect> bands;
    bands.assign(size_t(std::max(radarGeometry.height, 0) / SWEEP_BAND_ROWS + 1), Rect{});
    for (const std::vector<SweepRow>* rows : {&erased, &drawn})
        for (const SweepRow& r : *rows) {
            if (r.y < 0) continue;
            Rect& band = bands[std::min(size_t(r.y / SWEEP_BAND_ROWS), bands.size() - 1)];
            band = unite(band, {r.left, r.y, r.right, r.y + 1});
        }
    for (const Rect& band : bands)
        if (!band.empty()) wm::markScreenDirty(band.offset(o.x, o.y));
}

void sweepStep() {
    const plat::Region visible = wm::visibleRegion(radarWindow);
    const Point o = wm::clientToScreen(radarWindow, {0, 0});
    static std::vector<SweepRow> erased;
    erased.clear();
    if (sweepFresh) {
        // The frame has wiped the old line: jump ahead instead of erasing it.
        sweepFresh = 0;
        for (int i = 0; i < 9; ++i) advanceSweep();
    } else {
        invertRows(shownLine, visible, o);
        erased.swap(shownLine);
    }
    advanceSweep();
    sweepLineRows(shownLine);
    invertRows(shownLine, visible, o);
    markRows(erased, shownLine, o);
}

// A drawing surface straight on the screen picture for the radar window, clipped to what
// of it is visible. It marks nothing for upload: the caller marks what it changed.
plat::DrawContext screenContext() {
    return plat::DrawContext(wm::screen(), wm::clientToScreen(radarWindow, {0, 0}), wm::visibleRegion(radarWindow));
}

void markChanged(Rect area) {
    const Point o = wm::clientToScreen(radarWindow, {0, 0});
    wm::markScreenDirty(area.offset(o.x, o.y));
}

}  // namespace

void sweepLineRows(std::vector<SweepRow>& out) {
    out.clear();
    // The polygon (x, y), (x + 1, y), (1, H), (0, H) has two slanted edges one pixel
    // apart; a pixel is in when its centre lies between them. The crossings are worked
    // out exactly as the region code fills polygons, so both give the same pixels.
    const int h = radarGeometry.height, sx = sweepX, sy = sweepY;
    if (sy >= h) return;  // only the row below the radar is left
    const double slope = double(0 - sx) / double(h - sy);
    const double leftStart = sx + 0.5 * slope, rightStart = (sx + 1) + 0.5 * slope;
    for (int y = std::max(sy, scopeRegion.top()); y < std::min(h, scopeRegion.bottom()); ++y) {
        const int a = int(std::ceil(leftStart + (y - sy) * slope - 0.5));
        const int b = int(std::ceil(rightStart + (y - sy) * slope - 0.5));
        for (const plat::Span& scope : scopeRegion.row(y)) {
            const int l = std::max(a, scope.left), r = std::min(b, scope.right);
            if (l < r) out.push_back({y, l, r});
        }
    }
}

plat::Region sweepLineRegion() {
    std::vector<SweepRow> rows;
    sweepLineRows(rows);
    if (rows.empty()) return {};
    std::vector<std::vector<plat::Span>> spans(size_t(rows.back().y - rows.front().y + 1));
    for (const SweepRow& r : rows) spans[size_t(r.y - rows.front().y)].push_back({r.left, r.right});
    return plat::Region::fromRows(rows.front().y, spans);
}

void advanceSweep() {
    const int w = radarGeometry.width, h = radarGeometry.height;
    if (sweepOutward == 1) {
        if (sweepX < w)
            ++sweepX;
        else
            ++sweepY;
        if (sweepY > h) sweepOutward = 0;
    } else {
        if (sweepY > 0)
            --sweepY;
        else
            --sweepX;
        if (sweepX <= 0) sweepOutward = 1;
    }
}

int radarIdle(int flag) {
    if (!radarWindow || !wm::isWindowVisible(radarWindow)) return 0;
    const int s = gameTime;
    const uint32_t t = outward::clockMs();
    // A paint during a pause asks too; the sweep stands still then.
    if (t > lastSweepTick + 5 && RadarSweep && running && !paused) {
        lastSweepTick = t;
        sweepStep();
    }
    if (s == lastRadarSecond || flag != 0) return 1;
    lastRadarSecond = s;
    blinkNewPlanes(s);
    if (s % 5 != 0) return 1;
    // Everything a frame draws is clipped to the scope, so only the scope is asked for.
    wm::invalidateRegion(radarWindow, scopeRegion, false);
    if (radarScopeDots) radarScopeDots();
    if (s % 900 == 0)
        outward::postTicker(formatMessage(26, {std::string(airspace.controllerName), long(airspace.score)}), 13);
    return 1;
}

uint32_t radarIdleDue() {
    if (!radarWindow || !wm::isWindowVisible(radarWindow) || !RadarSweep || !running || paused) return IDLE_NEVER;
    const uint32_t since = outward::clockMs() - lastSweepTick;
    return since > 5 ? 0 : 6 - since;
}

void blinkNewPlanes(int second) {
    plat::DrawContext mem(radarFrame);
    mem.setFont(tagFont);
    mem.setBkMode(plat::TRANSPARENT);
    mem.setBkColour(rgb(0, 0, 0));
    mem.setTextColour(airspace.planeColour);
    mem.selectClipRegion(scopeRegion);
    plat::DrawContext screen = screenContext();
    for (int i = 0; i < airspace.planeCount; ++i) {
        const Plane& plane = airspace.planes[size_t(i)];
        if (!planeShown(plane) || plane.startTime + 14 < second) continue;
        const Colour colour = planeColourOf(plane, airspace);
        const RouteLeg& l = plane.legs[plane.leg >= 0 && plane.leg < LEG_SLOTS ? plane.leg : 0];
        const int px = l.x * radarGeometry.cellPixels, py = l.y * radarGeometry.cellPixels;
        const Rect box{px - 8, py - 16, px + 32, py + 16};
        // The frames are composed straight onto the screen, so radarFrame holds no frame
        // picture beside the scope: the box is filled from the background whole, or a plane
        // at the scope's edge would copy a black patch over the frame.
        mem.clearClip();
        if (radarBackground) blitBitmap(mem, box, *radarBackground, box, plat::SRCCOPY);
        mem.selectClipRegion(scopeRegion);
        if (second % 2 == 0) drawPlaneTag(mem, plane, colour);
        screen.bitBlt(box.left, box.top, box.width(), box.height(), radarFrame, box.left, box.top, plat::SRCCOPY);
        // The copy took the sweep line out of the box: put that piece back, so that the
        // next step's erase finds the line whole.
        if (!sweepFresh)
            for (const SweepRow& r : shownLine) {
                const int l = std::max(r.left, box.left), right = std::min(r.right, box.right);
                if (r.y >= box.top && r.y < box.bottom && l < right) screen.invertRect({l, r.y, right, r.y + 1});
            }
        markChanged(box);
    }
}

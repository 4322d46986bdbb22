// The radar's idle task: the sweep line swinging round the bottom-left corner, drawn by
// inverting the screen, the blinking of planes that have just entered, the full frame
// every 5 game seconds and the controller's score on the radio every 15 game minutes.
#include "app/game.h"
#include "app/loop.h"
#include "radar/radar.h"
#include "sim/gametime.h"
#include "sim/outward.h"
#include "support/gfx/dib.h"
#include "support/messages.h"

int sweepX = 0, sweepY = 0;
int sweepOutward = 0;
int sweepFresh = 0;
uint32_t lastSweepTick = 0;
int lastRadarSecond = 0;

namespace {

// What the last sweep step inverted on the screen (radar client coordinates). It is only
// on the screen while sweepFresh is clear: a full frame wipes it.
plat::Region shownLine;

// A drawing surface straight on the screen picture for the radar window, clipped to what
// of it is visible. Unlike the window's own surface it marks nothing for upload: the
// caller marks only what it changed, so a step uploads two thin lines, not the radar.
plat::DrawContext screenContext() {
    return plat::DrawContext(wm::screen(), wm::clientToScreen(radarWindow, {0, 0}), wm::visibleRegion(radarWindow));
}

void markChanged(const plat::Region& area) {
    if (area.empty()) return;
    const Point o = wm::clientToScreen(radarWindow, {0, 0});
    wm::markScreenDirty(area.bounds().offset(o.x, o.y));
}

void sweepStep() {
    plat::DrawContext dc = screenContext();
    if (sweepFresh) {
        // The frame has wiped the old line: jump ahead instead of erasing it.
        sweepFresh = 0;
        for (int i = 0; i < 9; ++i) advanceSweep();
    } else {
        dc.invertRegion(shownLine);
        markChanged(shownLine);
    }
    advanceSweep();
    shownLine = sweepLineRegion();
    dc.invertRegion(shownLine);
    markChanged(shownLine);
}

}  // namespace

plat::Region sweepLineRegion() {
    const int h = radarGeometry.height;
    const Point corners[5] = {{sweepX, sweepY}, {sweepX + 1, sweepY}, {1, h}, {0, h}, {sweepX, sweepY}};
    return plat::Region::polygon(corners, plat::FillMode::Winding).intersected(scopeRegion);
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
    wm::invalidateRect(radarWindow, nullptr, false);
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
        if (radarBackground) blitBitmap(mem, box, *radarBackground, box, plat::SRCCOPY);
        if (second % 2 == 0) drawPlaneTag(mem, plane, colour);
        screen.bitBlt(box.left, box.top, box.width(), box.height(), radarFrame, box.left, box.top, plat::SRCCOPY);
        // The copy took the sweep line out of the box: put that piece back, so that the
        // next step's erase finds the line whole.
        if (!sweepFresh) screen.invertRegion(shownLine.intersected(plat::Region::rect(box)));
        markChanged(plat::Region::rect(box));
    }
}

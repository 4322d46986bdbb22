// The collision on the radar: red circles around the two planes, growing for 8 seconds
// while the program keeps pumping its messages.
#include <algorithm>

#include "app/loop.h"
#include "radar/radar.h"
#include "sim/outward.h"

namespace {

constexpr uint32_t EFFECT_MS = 8000;
constexpr uint32_t CIRCLE_MS = 100;

// The radar's octagon: the grid square less its diagonally cut corners.
plat::Region octagonRegion() {
    const int g = radarGeometry.cellPixels, n = radarGeometry.gridCells * g, c = radarGeometry.cornerCut * g;
    const Point corners[8] = {{c, 0}, {n - c, 0}, {n, c}, {n, n - c}, {n - c, n}, {c, n}, {0, n - c}, {0, c}};
    return plat::Region::polygon(corners, plat::FillMode::Winding);
}

void drawCircle(const Rect& box, const plat::Region& octagon) {
    const Point origin = wm::clientToScreen(radarWindow, {0, 0});
    plat::DrawContext dc(wm::screen(), origin, wm::visibleRegion(radarWindow));
    dc.selectClipRegion(octagon);
    dc.setPen(plat::Pen::solid(rgb(255, 0, 0), 2));
    dc.setBrush(plat::Brush::null());
    dc.ellipse(box);
    wm::markScreenDirty(box.offset(origin.x, origin.y));
}

}  // namespace

void collisionEffect(const Plane& plane) {
    if (!radarWindow || !wm::isWindowVisible(radarWindow)) return;
    const RouteLeg& l = plane.legs[plane.leg >= 0 && plane.leg < LEG_SLOTS ? plane.leg : 0];
    const int g = radarGeometry.cellPixels;
    Rect box{g * l.x - 14, g * l.y - 28, g * l.x + 34, g * l.y + 20};
    const plat::Region octagon = octagonRegion();
    const uint32_t start = outward::clockMs();
    uint32_t next = start;
    for (;;) {
        uint32_t now = outward::clockMs();
        if (now - start >= EFFECT_MS) break;
        if (now - next < EFFECT_MS) {  // `next` has come (no wrap: both lie within the effect)
            drawCircle(box, octagon);
            box = {box.left - 4, box.top - 4, box.right + 4, box.bottom + 4};
            next += CIRCLE_MS;
        }
        pumpMessages();
        if (wm::quitPending() || !radarWindow || !wm::isWindow(radarWindow)) break;
        // Sleep until the next circle or the end; input wakes the pump earlier.
        now = outward::clockMs();
        const uint32_t untilEnd = EFFECT_MS - std::min(EFFECT_MS, now - start);
        const uint32_t untilNext = now - next < EFFECT_MS ? 0 : next - now;
        const uint32_t wait = std::min({untilEnd, untilNext, idleNextDue()});
        if (wait > 0) wm::waitMessage(int(wait));
    }
}

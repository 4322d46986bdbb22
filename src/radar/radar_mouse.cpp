// The radar's mouse: a left click selects the plane under it (through UM_RADAR_SELECT, as
// the automatic selection of new planes does), a right click selects it and opens the
// plane menu, and the pointer is a hand over the whole radar.
#include "app/game.h"
#include "app/main_window.h"
#include "control/orders.h"
#include "displays/flight_panel.h"
#include "media/sound.h"
#include "radar/radar.h"
#include "sim/gametime.h"

namespace {

// For this long after a click in the control panel, game seconds, the radar leaves the
// selection alone (it would otherwise snatch the panel from the player for a new plane).
constexpr int PANEL_HOLD_SECONDS = 10;

// Brings the strip of the plane at list position `listPlace` (1 for the first) into view,
// one row at a time, until it shows or the strips cannot move further.
void scrollStripsTo(int index, int listPlace) {
    while (slotOfPlane(index) < 0) {
        const int before = stripScroll;
        if (listPlace <= stripScroll) scrollStripsUp();
        else scrollStripsDown();
        if (stripScroll == before) break;
    }
}

}  // namespace

bool clickablePlane(const Plane& plane) { return listedPlane(plane); }

Rect planeHitBox(const Plane& plane, int cellPixels) {
    const RouteLeg& l = plane.legs[plane.leg];
    const int x = l.x * cellPixels, y = l.y * cellPixels;
    return {x - 4, y - 10, x + 14, y + 8};
}

bool selectPlaneAt(int x, int y) {
    // A shift that has ended keeps its planes until the next, but nothing may select them.
    if (!running) return false;
    if (panelEditTime != 0 && gameTime < panelEditTime + PANEL_HOLD_SECONDS) return false;
    int hit = -1, listPlace = 0;
    for (int i = 0; i < airspace.planeCount; ++i) {
        const Plane& plane = airspace.planes[size_t(i)];
        if (!clickablePlane(plane)) continue;
        ++listPlace;
        if (planeHitBox(plane, radarGeometry.cellPixels).contains({x, y})) {
            hit = i;
            break;
        }
    }
    if (hit < 0) return false;
    Plane& plane = airspace.planes[size_t(hit)];
    if (plane.selected) return true;

    playSoundFile("snd/select.snd");
    scrollStripsTo(hit, listPlace);
    lightRow(-1);
    deselectAll();
    plane.selected = 1;
    lightRow(slotOfPlane(hit));
    if (radarWindow) wm::invalidateRect(radarWindow);
    refreshFlightStrips();
    selectIntoPanel(&plane);
    return true;
}

bool setRadarCursor() {
    wm::setCursor(handCursor());
    return true;
}

bool radarMouseMessage(unsigned msg, intptr_t lparam, intptr_t& result) {
    result = 0;
    switch (msg) {
        case wm::WM_SETCURSOR: result = setRadarCursor() ? 1 : 0; return true;
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK:
            // Through the queue, after whatever waits there already.
            if (running) {
                panelEditTime = 0;
                if (radarWindow) wm::postMessage(radarWindow, UM_RADAR_SELECT, 0, lparam & 0xFFFFFFFF);
            }
            return true;
        case wm::WM_RBUTTONDOWN:
        case wm::WM_RBUTTONDBLCLK: {
            const Point p = wm::makePoint(lparam);
            openPlaneMenu(p.x, p.y);
            return true;
        }
        case UM_RADAR_SELECT:
            selectPlaneAt(int(lparam & 0xFFFF), int((lparam >> 16) & 0xFFFF));
            return true;
        default: return false;
    }
}

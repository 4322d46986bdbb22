#include "control/control_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "control/orders.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"
#include "sim/gametime.h"

namespace {

const char* const PANEL_CLASS = "Vesk_CTRL";

constexpr Colour ORANGE = rgb(255, 159, 82);
constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);
constexpr Colour HOLD_BLUE = rgb(81, 220, 255);
constexpr Colour RUNWAY_YELLOW = rgb(220, 220, 0);
constexpr Colour UNAVAILABLE_RED = rgb(200, 0, 0);

// The speed buttons: where a click counts, and the larger area that shows the hand.
struct SpeedButton {
    int speed;
    Rect click, cursor;
    int markerTop;  // the marker fills (95, top) - (101, top + 5)
};
constexpr SpeedButton SPEED_BUTTONS[3] = {
    {1, {93, 11, 102, 20}, {93, 11, 103, 21}, 13},
    {0, {93, 31, 102, 40}, {93, 31, 103, 41}, 33},
    {-1, {93, 51, 102, 60}, {93, 51, 103, 61}, 53},
};

// The compass's hit rectangles in the order they are tested: the thin straight bars lie
// inside the diagonal quadrants, so they go first.
struct CompassHit {
    int heading;
    Rect area;
};
constexpr CompassHit COMPASS_HITS[8] = {
    {0, {43, 9, 50, 33}},    {90, {48, 31, 75, 39}},  {180, {43, 36, 50, 64}}, {270, {20, 31, 46, 39}},
    {315, {17, 5, 38, 32}},  {45, {38, 5, 77, 32}},   {135, {38, 32, 77, 65}}, {225, {17, 32, 38, 65}},
};

// The needle of each heading: up to three one-pixel lines, end point left out. A line
// from (0, 0) to (0, 0) is no line.
struct Segment {
    Point from, to;
};
constexpr Segment NEEDLES[8][3] = {
    {{{46, 9}, {46, 33}}, {{47, 9}, {47, 33}}, {}},
    {{{66, 15}, {48, 33}}, {{66, 16}, {48, 34}}, {{66, 17}, {49, 34}}},
    {{{48, 34}, {75, 34}}, {{48, 35}, {75, 35}}, {{48, 36}, {75, 36}}},
    {{{49, 36}, {68, 55}}, {{48, 36}, {68, 56}}, {{48, 37}, {67, 56}}},
    {{{46, 36}, {46, 64}}, {{47, 36}, {47, 64}}, {}},
    {{{47, 36}, {27, 56}}, {{46, 36}, {26, 56}}, {{45, 36}, {26, 55}}},
    {{{20, 34}, {46, 34}}, {{20, 35}, {46, 35}}, {{20, 36}, {46, 36}}},
    {{{29, 16}, {47, 34}}, {{28, 16}, {46, 34}}, {{28, 17}, {46, 35}}},
};

wm::WindowId panelWindow = 0;
bool classRegistered = false;
plat::FontPtr panelFont;
Bitmap panelPicture;    // the panel's artwork, copied from the backdrop
Bitmap offscreen;       // where each paint is composed before it goes to the window
int lastRepaintTime = 0;

// Leg `i` of the plane's route, kept inside the route's slots whatever the index says.
const RouteLeg& legAt(const Plane& plane, int i) { return plane.legs[std::clamp(i, 0, LEG_SLOTS - 1)]; }

// The short name of map object `index`, or "" for an index the airport does not have.
std::string objectName(int index) {
    if (!airspace.objects || index < 0 || index >= airspace.objectCount) return {};
    const char* name = airspace.objects[index].name;
    return std::string(name, strnlen(name, sizeof airspace.objects[index].name));
}

bool objectIsRunway(int index) {
    return airspace.objects && index >= 0 && index < airspace.objectCount && airspace.objects[index].isRunway;
}

// "descend 3000 ft", "up to 7000 ft" or "5000 ft": where the route ends in height.
std::string altitudePart(const RouteLeg& now, const RouteLeg& last) {
    char text[32];
    if (last.alt < now.alt) std::snprintf(text, sizeof text, "descend %d000 ft", last.alt);
    else if (last.alt > now.alt) std::snprintf(text, sizeof text, "up to %d000 ft", last.alt);
    else std::snprintf(text, sizeof text, "%d000 ft", last.alt);
    return text;
}

// The plane the panel may change: selected and airborne (clicks and the cursor ask this).
bool panelTakesOrders() { return selectedPlane && selectedPlane->state == AIRBORNE; }

void drawLine(plat::DrawContext& dc, Point from, Point to) {
    dc.moveTo(from.x, from.y);
    dc.lineTo(to.x, to.y);
}

// The VOR button pushed in, and the chosen target's name (or "hold") beside the arrows.
void drawTargetMode(plat::DrawContext& dc) {
    dc.setPen(plat::Pen::solid(BLACK));
    dc.setBrush(plat::Brush::solid(ORANGE));
    dc.ellipse(5, 77, 15, 87);
    dc.moveTo(16, 75);
    dc.lineTo(3, 75);
    dc.lineTo(3, 89);
    dc.setPen(plat::Pen::solid(WHITE));
    dc.moveTo(17, 75);
    dc.lineTo(17, 89);
    dc.lineTo(3, 89);

    dc.setBkColour(BLACK);
    if (PendingOrder.hold) {
        dc.setTextColour(HOLD_BLUE);
        dc.textOut(52, 76, "hold");
    } else {
        dc.setTextColour(objectIsRunway(PendingOrder.target) ? RUNWAY_YELLOW : ORANGE);
        dc.textOut(52, 76, objectName(PendingOrder.target));
    }
    dc.setTextColour(ORANGE);
}

void drawNeedle(plat::DrawContext& dc, int heading) {
    if (heading < 0 || heading % 45 != 0 || heading >= 360) return;
    dc.setPen(plat::Pen::solid(ORANGE));
    for (const Segment& s : NEEDLES[heading / 45])
        if (!(s.from == s.to)) drawLine(dc, s.from, s.to);
}

// The chosen altitude on the column and the chosen speed, with a heavy's unavailable speeds red.
void drawMarkers(plat::DrawContext& dc, const Plane& plane) {
    dc.setPen(plat::Pen::solid(ORANGE));
    const int y = 93 - 9 * PendingOrder.alt;
    for (int row = 0; row < 3; ++row) drawLine(dc, {113, y + row}, {150, y + row});
    for (const SpeedButton& b : SPEED_BUTTONS)
        if (b.speed == PendingOrder.speed) dc.fillRect({95, b.markerTop, 101, b.markerTop + 5}, ORANGE);
    if (plane.heavy) {
        dc.fillRect({95, 53, 101, 58}, UNAVAILABLE_RED);
        dc.fillRect({95, 13, 101, 18}, UNAVAILABLE_RED);
    }
}

void paintPanel(wm::WindowId w) {
    plat::DrawContext off(offscreen);
    off.bitBlt(0, 0, CONTROL_PANEL_WIDTH, CONTROL_PANEL_HEIGHT, panelPicture, 0, 0);
    off.setFont(panelFont);
    off.setTextColour(ORANGE);
    off.setBkColour(BLACK);
    off.setBkMode(plat::OPAQUE);
    if (const Plane* plane = selectedPlane) {
        off.intersectClipRect(PANEL_STATUS);
        off.textOut(PANEL_STATUS.left, PANEL_STATUS.top, controlPanelStatus(*plane));
        off.clearClip();
        if (PendingOrder.target != -1) drawTargetMode(off);
        else if (plane->state == AIRBORNE) drawNeedle(off, PendingOrder.heading);
        if (plane->state == AIRBORNE) drawMarkers(off, *plane);
    }
    plat::DrawContext dc = wm::beginPaint(w);
    dc.bitBlt(0, 0, CONTROL_PANEL_WIDTH, CONTROL_PANEL_HEIGHT, offscreen, 0, 0);
    wm::endPaint(w);
}

void repaintPanel() {
    if (panelWindow) wm::invalidateRect(panelWindow);
}

// The status line is refreshed one game second after each simulation step, once.
bool repaintDue() { return running && selectedPlane && gameTime != lastRepaintTime && gameTime % 15 == 1; }

// A click at `p`: the first control under it changes the pending order.
void clickPanel(Point p) {
    panelEditTime = gameTime;
    if (!panelTakesOrders()) return;
    if (PANEL_COMPASS.contains(p)) {
        const int heading = compassHeadingAt(p);
        if (heading >= 0) setPendingHeading(heading);
        repaintPanel();
        return;
    }
    if (PANEL_ALTITUDE.contains(p)) {
        setPendingAltitude(10 - std::min(p.y / 9, 9));
        return;
    }
    for (const SpeedButton& b : SPEED_BUTTONS)
        if (b.click.contains(p)) {
            setPendingSpeed(b.speed);
            return;
        }
    if (PANEL_VOR_BUTTON.contains(p)) toggleTargetMode();
    else if (PANEL_VOR_UP.contains(p)) stepPendingTarget(false);
    else if (PANEL_VOR_DOWN.contains(p)) stepPendingTarget(true);
}

intptr_t panelProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintPanel(w); return 0;
        case wm::WM_ERASEBKGND: return 1;
        case wm::WM_SETCURSOR:
            wm::setCursor(panelPointReacts(wm::screenToClient(w, wm::cursorPos())) ? handCursor() : arrowCursor());
            return 1;
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK: clickPanel(wm::makePoint(lp)); return 0;
        case wm::WM_DESTROY:
            if (w == panelWindow) panelWindow = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

// The selected plane's current leg, or none.
const RouteLeg* selectedLeg() { return selectedPlane ? &legAt(*selectedPlane, selectedPlane->leg) : nullptr; }

}  // namespace

bool createControlPanel(wm::WindowId main) {
    if (!classRegistered) {
        // No class cursor: the panel answers the cursor question itself.
        if (!wm::registerClass({PANEL_CLASS, panelProc, nullptr, false})) return false;
        classRegistered = true;
    }
    const Rect place = screenLayout().controlPanel;
    panelWindow = wm::createWindow(PANEL_CLASS, "", wm::WS_CHILD | wm::WS_VISIBLE, place, main, ID_CONTROL_PANEL);
    if (!panelWindow) return false;
    panelFont = plat::Font::create({"Arial", -11, 0, plat::FW_NORMAL, false, false, 0x22});
    panelPicture = Bitmap(CONTROL_PANEL_WIDTH, CONTROL_PANEL_HEIGHT, 0);
    plat::DrawContext copy(panelPicture);
    copy.bitBlt(0, 0, CONTROL_PANEL_WIDTH, CONTROL_PANEL_HEIGHT, backdrop, place.left, place.top);
    offscreen = Bitmap(CONTROL_PANEL_WIDTH, CONTROL_PANEL_HEIGHT, 0);
    selectedPlane = nullptr;
    lastRepaintTime = 0;
    setIdleTask(IDLE_CONTROL_PANEL, controlPanelTask, controlPanelDue);
    return true;
}

void destroyControlPanel() {
    setIdleTask(IDLE_CONTROL_PANEL, nullptr);
    if (panelWindow && wm::isWindow(panelWindow)) wm::destroyWindow(panelWindow);
    panelWindow = 0;
    panelFont.reset();
    panelPicture = Bitmap();
    offscreen = Bitmap();
    if (classRegistered) {
        wm::unregisterClass(PANEL_CLASS);
        classRegistered = false;
    }
}

int controlPanelTask() {
    if (!repaintDue()) return 0;
    lastRepaintTime = gameTime;
    repaintPanel();
    return 1;
}

uint32_t controlPanelDue() { return repaintDue() ? 0 : IDLE_NEVER; }

std::string controlPanelStatus(const Plane& plane) {
    char text[96];
    const char* callSign = plane.callSign;
    if (plane.state == ROLLING || plane.state == CLEARED) {
        std::snprintf(text, sizeof text, "%.8s: Takeoff in progress", callSign);
        return text;
    }
    if (plane.state == WAITING) {
        std::snprintf(text, sizeof text, "%.8s: Waiting for takeoff", callSign);
        return text;
    }
    const RouteLeg& now = legAt(plane, plane.leg);
    const RouteLeg& last = legAt(plane, plane.legCount - 1);
    if (now.hold) {
        // The full stop of ". up to" comes right after the word pattern.
        if (last.alt < now.alt) std::snprintf(text, sizeof text, "Holding pattern, descend %d000 ft", last.alt);
        else if (last.alt > now.alt) std::snprintf(text, sizeof text, "Holding pattern. up to %d000 ft", last.alt);
        else std::snprintf(text, sizeof text, "Holding pattern at %d000 ft", last.alt);
        return text;
    }
    if (now.target == -1) {
        if (last.heading == now.heading) std::snprintf(text, sizeof text, "%.8s: %d\xB0, ", callSign, last.heading);
        else std::snprintf(text, sizeof text, "%.8s: Turn %d\xB0, ", callSign, last.heading);
    } else {
        std::snprintf(text, sizeof text, "Direct to %s, ", objectName(now.target).c_str());
    }
    return text + altitudePart(now, last);
}

int compassHeadingAt(Point p) {
    for (const CompassHit& hit : COMPASS_HITS)
        if (hit.area.contains(p)) return hit.heading;
    return -1;
}

bool panelPointReacts(Point p) {
    if (!panelTakesOrders()) return false;
    const bool headingMode = PendingOrder.target == -1;
    if (headingMode && PANEL_COMPASS.contains(p)) return true;
    if (PANEL_ALTITUDE.contains(p) || PANEL_VOR_BUTTON.contains(p)) return true;
    if (!headingMode && (PANEL_VOR_UP.contains(p) || PANEL_VOR_DOWN.contains(p))) return true;
    for (const SpeedButton& b : SPEED_BUTTONS)
        if (b.cursor.contains(p)) return true;
    return false;
}

int queryLegHeading() {
    const RouteLeg* leg = selectedLeg();
    return leg && leg->target == -1 ? leg->heading : -1;
}

int queryLegAltitude() {
    const RouteLeg* leg = selectedLeg();
    return leg ? leg->alt : -1;
}

int queryLegSpeed() {
    const RouteLeg* leg = selectedLeg();
    return leg ? leg->speed : -1;
}

int queryLegTarget() {
    const RouteLeg* leg = selectedLeg();
    if (!leg) return -2;
    if (leg->hold) return -1;
    return leg->target != -1 ? leg->target : -2;
}

void registerControlPanel() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerChildDisplay({"control panel", createControlPanel, destroyControlPanel});
}

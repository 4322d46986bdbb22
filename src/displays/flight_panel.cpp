/*
 * Shows a window of the plane list as text rows, in two separate stages. A refresh chooses plane
 * indices for the rows, sorts them and invalidates the window; the later paint turns those indices
 * into text and colours from the airspace as it stands at that moment. Because planes can change
 * between the two, the paint checks each index again. Painting also has a side effect: it works
 * out which row should be lit and updates the selectors when they differ. The scroll position and
 * the airspace's list count decide which part of the list is visible.
 */
#include "displays/flight_panel.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "control/orders.h"
#include "displays/palette.h"
#include "platform/drawing/font.h"
#include "sim/airport.h"
#include "support/util.h"

// Written out in full because entries left out would become 0, which is a valid plane index.
int slotPlane[MAX_STRIP_ROWS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int stripScroll = 0;

namespace {

const char* const PANEL_CLASS = "Vesk_PANEL";

// Where the rows stand: each row is two lines, 37 pixels a row.
constexpr int ROW_PITCH = 37;
constexpr int LINE1_TOP = 2;
// Row i adds 37 * i to both tops, so row 2 has its lines at 76 and 90.
constexpr int LINE2_TOP = 16;

constexpr Colour NEAR_MISS_RED = rgb(255, 0, 0);
constexpr Colour SUCCESS_GREEN = rgb(0, 220, 0);
constexpr Colour ANNOUNCED_GREY = rgb(164, 164, 164);

wm::WindowId panelWindow = 0;
plat::FontPtr stripFont;
Bitmap stripBitmap;
bool classRegistered = false;

// Rows the screen has, never more than the arrays hold.
int rows() { return std::clamp(slotCount, 0, MAX_STRIP_ROWS); }

// Without erase is enough for a refresh, as the paint copies a complete picture over the client
// area.
void repaintPanel(bool erase) {
    if (panelWindow) wm::invalidateRect(panelWindow, nullptr, erase);
}

// The row the selectors show lit, or -1 when none is.
int litRow() {
    for (int i = 0; i < MAX_STRIP_ROWS; ++i)
        if (slotLit[i]) return i;
    return -1;
}

// A plane with a row comes before an empty row; of two planes the later due comes first.
bool rowBefore(int a, int b) {
    // False when a is empty, also when both are, which keeps this a valid ordering for the sort
    // and sends the empty rows to the end.
    if (a < 0 || b < 0) return a >= 0 && b < 0;
    return airspace.planes[size_t(a)].schedTime > airspace.planes[size_t(b)].schedTime;
}

intptr_t panelProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintFlightPanel(w); return 0;
        case wm::WM_DESTROY:
            if (w == panelWindow) panelWindow = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

// The two halves of an airborne plane's second line: "270\xB0  (direct) " and "  7000 ft".
std::string headingText(const RouteLeg& l) {
    char text[32];
    // The space after \xB0 also ends the hex escape, which would otherwise take in any hex digits
    // that follow.
    std::snprintf(text, sizeof text, "%d\xB0 %s", l.heading, l.target != -1 ? " (direct) " : " ");
    return text;
}

std::string altitudeText(const RouteLeg& l) {
    char text[32];
    // The leg holds its altitude in thousands of feet: 7 becomes "7000 ft".
    std::snprintf(text, sizeof text, "  %d ft", l.alt * 1000);
    return text;
}

}  // namespace

bool createFlightPanel(wm::WindowId main) {
    if (!classRegistered) {
        // The flag outlives a failed window creation below, so another attempt does not register
        // the class twice.
        classRegistered = wm::registerClass({PANEL_CLASS, panelProc, arrowCursor(), false});
        if (!classRegistered) return false;
    }
    const Rect place = screenLayout().flightPanel;
    panelWindow = wm::createWindow(PANEL_CLASS, PANEL_CLASS, wm::WS_CHILD | wm::WS_VISIBLE, place, main, ID_FLIGHT_PANEL);
    if (!panelWindow) return false;
    stripFont = plat::Font::create("Arial", -11, plat::FW_NORMAL, false, plat::VARIABLE_PITCH | plat::FF_SWISS);
    stripBitmap = Bitmap(place.width(), place.height(), pixelOf(STRIP_GROUND));
    std::fill(std::begin(slotPlane), std::end(slotPlane), -1);
    stripScroll = 0;
    airspace.stripListCount = 0;
    return true;
}

void destroyFlightPanel() {
    if (panelWindow && wm::isWindow(panelWindow)) wm::destroyWindow(panelWindow);
    panelWindow = 0;
    stripFont.reset();
    stripBitmap = Bitmap();
    // The flag is cleared only when the class really went; otherwise the next creation goes on
    // using the class that is still registered.
    if (classRegistered && wm::unregisterClass(PANEL_CLASS)) classRegistered = false;
}

void clearFlightStrips() {
    // With the count at 0, scrollStripsDown finds nothing further to scroll to.
    airspace.stripListCount = 0;
    stripScroll = 0;
    std::fill(std::begin(slotPlane), std::end(slotPlane), -1);
    repaintPanel(true);
}

void clearStripsAndSelection() {
    clearFlightStrips();
    deselectAll();
    // Row -1 puts the selectors out, the same value composeFlightPanel passes when no row lights.
    lightRow(-1);
    clearPanelPlane();
}

bool listedPlane(const Plane& plane) { return (plane.inPlay && plane.startTime) || plane.announced; }

void refreshFlightStrips() {
    if (!running) return;
    const int count = airspace.stripListCount, shown = rows();
    // Pulls the scroll back when the list has shrunk: 20 planes in 14 rows with scroll 9 would
    // reach 23, so the scroll becomes 6 and the last row is used.
    if (count > shown && stripScroll + shown > count) stripScroll = count - shown;
    if (count <= shown) stripScroll = 0;

    std::fill(std::begin(slotPlane), std::end(slotPlane), -1);
    int skipped = 0, filled = 0;
    // Skipping goes by plane order, not by due time. With 16 listed planes, 14 rows and scroll 2,
    // the first two listed planes are left out and only the other 14 are sorted among themselves.
    for (int i = 0; i < airspace.planeCount && filled < shown; ++i) {
        if (!listedPlane(airspace.planes[size_t(i)])) continue;
        if (skipped < stripScroll) {
            ++skipped;
            continue;
        }
        slotPlane[filled++] = i;
    }
    // Stable: planes due at the same time keep their list order.
    std::stable_sort(slotPlane, slotPlane + shown, rowBefore);
    repaintPanel(false);
}

bool scrollStripsUp() {
    if (stripScroll > 0 && running) {
        --stripScroll;
        refreshFlightStrips();
        return true;
    }
    refreshFlightStrips();
    return false;
}

bool scrollStripsDown() {
    // With 14 rows and 16 planes this allows scrolls 0 and 1 to grow; at 2 the test is 16 < 16 and
    // the list is at its end.
    if (running && rows() + stripScroll < airspace.stripListCount) {
        ++stripScroll;
        refreshFlightStrips();
        return true;
    }
    refreshFlightStrips();
    return false;
}

int planeInSlot(int row) { return row >= 0 && row < rows() ? slotPlane[row] : -1; }

// Needs a real plane index: -1 would match the first empty row.
int slotOfPlane(int index) {
    for (int i = 0; i < rows(); ++i)
        if (slotPlane[i] == index) return i;
    return -1;
}

std::string stripLine1(const Plane& plane, const Airspace& world) {
    MapObject origin, dest;
    getObject(world, plane.origin, origin);
    getObject(world, plane.dest, dest);
    const char* destMark = dest.isRunway ? "*" : " ";
    char text[64];
    // A plane with origin -1 gets the short form, and the origin's name is not read.
    if (plane.origin != -1)
        std::snprintf(text, sizeof text, "  %s%c to %s%s", origin.name, '*', dest.name, destMark);
    else
        std::snprintf(text, sizeof text, "  to  %s%s", dest.name, destMark);
    // The call sign stands first and unchanged, because composeFlightPanel splits the line at its
    // length.
    return std::string(plane.callSign) + text;
}

// The order of the tests matters: an announced plane shows its due time whatever its state, and
// legs is indexed only for an airborne plane, whose leg must then be a valid index.
std::string stripLine2(const Plane& plane) {
    if (plane.announced) return "Arrives at: " + formatMinSec(plane.schedTime);
    if (plane.state != AIRBORNE) return plane.state == WAITING ? "Request Takeoff" : "Takeoff in progress";
    return headingText(plane.legs[plane.leg]) + altitudeText(plane.legs[plane.leg]);
}

// The first match wins, in the same order for both palettes: mark 2, mark 1, selected, announced,
// plain. A selected plane with a mark therefore shows the mark's colour.
Colour stripColour(const Plane& plane, const Airspace& world) {
    if (ColourSafe) {
        if (plane.mark == 2) return safe::NEAR_MISS;
        if (plane.mark == 1) return safe::SUCCESS;
        if (plane.selected) return safe::SELECTED;
        return plane.announced ? safe::ANNOUNCED : safe::PLANE;
    }
    if (plane.mark == 2) return NEAR_MISS_RED;
    if (plane.mark == 1) return SUCCESS_GREEN;
    if (plane.selected) return world.selectedColour;
    if (plane.announced) return ANNOUNCED_GREY;
    return world.planeColour;
}

// Selection lights the row whatever the mark; being announced does so only while the mark is
// neither 1 nor 2.
bool stripLightsSelector(const Plane& plane) { return plane.selected || (plane.mark != 2 && plane.mark != 1 && plane.announced); }

void composeFlightPanel(plat::DrawContext& dc, const Rect& area) {
    dc.setFont(stripFont);
    dc.setBkColour(STRIP_GROUND);
    dc.setBkMode(plat::OPAQUE);
    dc.fillRect(area, STRIP_GROUND);
    if (!running) return;
    // In this mode text starts at the current position and moves it on, so the 0, 0 given to
    // textOut is ignored. moveTo places each line and the second piece continues where the first
    // ended.
    const unsigned oldAlign = dc.setTextAlign(plat::TA_UPDATECP);
    int lit = -1;
    for (int i = 0; i < rows(); ++i) {
        // planeCount may have dropped since the rows were last filled, so a stale index is passed
        // over.
        if (slotPlane[i] < 0 || slotPlane[i] >= airspace.planeCount) continue;
        const Plane& plane = airspace.planes[size_t(slotPlane[i])];
        dc.setTextColour(stripColour(plane, airspace));
        // Rows from the top: of several that light, the lowest stays lit.
        if (stripLightsSelector(plane)) lit = i;
        const std::string line1 = stripLine1(plane, airspace);
        const size_t callSignLength = std::string(plane.callSign).size();
        dc.moveTo(0, LINE1_TOP + ROW_PITCH * i);
        dc.textOut(0, 0, std::string_view(line1).substr(0, callSignLength));
        dc.textOut(0, 0, std::string_view(line1).substr(callSignLength));
        dc.moveTo(0, LINE2_TOP + ROW_PITCH * i);
        if (plane.announced || plane.state != AIRBORNE) {
            dc.textOut(0, 0, stripLine2(plane));
        } else {
            // The heading and the altitude are two outputs, one after the other.
            dc.textOut(0, 0, headingText(plane.legs[plane.leg]));
            dc.textOut(0, 0, altitudeText(plane.legs[plane.leg]));
        }
    }
    // The context belongs to the caller, so its alignment is put back.
    dc.setTextAlign(oldAlign);
    // The selectors show the selected plane's row, and go out when it is not shown. Only
    // a change is repainted.
    const bool alone = lit < 0 ? litRow() < 0 : std::count(slotLit, slotLit + MAX_STRIP_ROWS, 1) == 1 && slotLit[lit];
    // With row 3 wanted but rows 3 and 5 lit, the count is 2 and row 3 is lit afresh; with only
    // row 3 lit, nothing is called.
    if (!alone) lightRow(lit);
}

void paintFlightPanel(wm::WindowId window) {
    const Rect area = wm::clientRect(window);
    if (stripBitmap.width != area.width() || stripBitmap.height != area.height())
        stripBitmap = Bitmap(area.width(), area.height(), pixelOf(STRIP_GROUND));
    {
        // The block ends this drawing context before the bitmap is used as the source of the copy.
        plat::DrawContext off(stripBitmap);
        composeFlightPanel(off, area);
    }
    plat::DrawContext dc = wm::beginPaint(window);
    dc.bitBlt(0, 0, area.width(), area.height(), stripBitmap, 0, 0);
    wm::endPaint(window);
}

void registerFlightPanel() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerChildDisplay({"flight panel", createFlightPanel, destroyFlightPanel});
}

/*
 * Drives two small child windows from one idle task of the main loop. While a shift runs, each
 * pass may advance game time and step the sweep, then only invalidates the window concerned; the
 * drawing follows when the paint message arrives and reads the shared game time, sweep position
 * and dot list. The dots are filled separately and have no repaint of their own, so they appear
 * with the next sweep step. Set-up puts the idle task in place last and shut-down removes it
 * first, so it runs only between the two.
 */
#include "displays/clock.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"
#include "platform/drawing/region.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

int sweepPos = SWEEP_UP;
// Entries after the first with x = -1 are leftovers and are not read.
ScopeDot scopeDots[SCOPE_DOTS] = {{-1, -1, 0}};

namespace {

const char* const CLOCK_CLASS = "Vesk_CLOCK";
const char* const SCOPE_CLASS = "Vesk_SCOPE";

// The scope's pens, brightest (the sweep itself) to dimmest (the end of its trail).
constexpr Colour SWEEP_PENS[6] = {rgb(0, 255, 0), rgb(0, 225, 0), rgb(0, 195, 0),
                                  rgb(0, 165, 0), rgb(0, 135, 0), rgb(0, 105, 0)};
constexpr Colour CLOCK_RED = rgb(220, 0, 0);
constexpr Rect SCOPE_ON_BACKDROP = {215, 14, 245, 44};

wm::WindowId clockWindow = 0;
wm::WindowId scopeWindow = 0;
bool classesRegistered = false;
plat::FontPtr clockFont;
Bitmap scopeBackground;
plat::Region scopeRegion;
// At a clock reading of 0 the test gives 0 - (-81) = 81 > 80, so the first sweep step is due at
// once.
int32_t lastSweepTime = -81;
Point sweepEnd = sweepBorderPoint(SWEEP_UP);

int32_t nowMs() { return static_cast<int32_t>(plat::clockMs()); }

// Milliseconds until a period that started at `since` has passed by more than `period`.
uint32_t dueAfter(int32_t since, int period) {
    // The extra 1 matches the strict "more than" test in clockTask: with since 1000 and period 80,
    // a reading of 1050 gives 31 ms, and at 1081 the wait is 0 just as 81 > 80 holds.
    const int32_t wait = since + period + 1 - nowMs();
    return wait > 0 ? static_cast<uint32_t>(wait) : 0;
}

void paintClock(wm::WindowId w) {
    Rect client = wm::clientRect(w);
    Bitmap picture(client.width(), client.height(), 0);
    plat::DrawContext off(picture);
    if (running) {
        off.setFont(clockFont);
        off.setTextColour(CLOCK_RED);
        off.setBkColour(rgb(0, 0, 0));
        off.setBkMode(plat::OPAQUE);
        off.textOut(8, 0, clockText(gameTime));
    }
    plat::DrawContext dc = wm::beginPaint(w);
    dc.bitBlt(0, 0, picture.width, picture.height, picture, 0, 0);
    wm::endPaint(w);
}

// Composes off screen in layers: background, dots, then the sweep over them. The clip region is
// selected after the background, so it limits only the dots and lines.
void paintScope(wm::WindowId w) {
    Bitmap picture(SCOPE_SIZE, SCOPE_SIZE, 0);
    plat::DrawContext off(picture);
    off.bitBlt(0, 0, SCOPE_SIZE, SCOPE_SIZE, scopeBackground, 0, 0);
    if (running) {
        off.selectClipRegion(scopeRegion);
        for (const ScopeDot& dot : scopeDots) {
            // A full list of 32 has no end mark; there the loop stops at the end of the array.
            if (dot.x == -1) break;
            off.setPixel(dot.x, dot.y, dot.selected ? airspace.selectedColour : airspace.planeColour);
        }
        off.setPen(plat::Pen::solid(SWEEP_PENS[0]));
        off.moveTo(15, 15);
        off.lineTo(sweepEnd.x, sweepEnd.y);
        // The trail: every second position behind the sweep, fading.
        for (int i = 1; i <= 5; ++i) {
            // The remainder of a negative number is negative in C++, hence the added turn:
            // sweepPos 3 with i = 5 gives -7, then 113.
            Point end = sweepBorderPoint(((sweepPos - 2 * i) % SWEEP_POSITIONS + SWEEP_POSITIONS) % SWEEP_POSITIONS);
            off.setPen(plat::Pen::solid(SWEEP_PENS[i]));
            off.moveTo(15, 15);
            off.lineTo(end.x, end.y);
        }
    }
    plat::DrawContext dc = wm::beginPaint(w);
    dc.bitBlt(0, 0, SCOPE_SIZE, SCOPE_SIZE, picture, 0, 0);
    wm::endPaint(w);
}

intptr_t clockProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintClock(w); return 0;
        // Claims the erase as done, because the paint covers the whole client area and a separate
        // erase would flicker.
        case wm::WM_ERASEBKGND: return 1;
        case wm::WM_SETCURSOR:
            // A click means something only while a shift runs.
            wm::setCursor(running ? handCursor() : arrowCursor());
            return 1;
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK: skipAhead(); return 0;
        case wm::WM_DESTROY:
            // Forgets the id once the window is gone, so repaint and the shut-down do not use a
            // dead one.
            if (w == clockWindow) clockWindow = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

intptr_t scopeProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintScope(w); return 0;
        case wm::WM_ERASEBKGND: return 1;
        case wm::WM_DESTROY:
            if (w == scopeWindow) scopeWindow = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

void repaint(wm::WindowId w) {
    if (w) wm::invalidateRect(w);
}

}  // namespace

// Quarter points: 15 is {15, 0}, 45 is {30, 15}, 75 is {15, 30} and 105 is {0, 15}. There is no
// range check, so callers wrap p into 0..119 first.
Point sweepBorderPoint(int p) {
    if (p < 30) return {p, 0};
    if (p < 60) return {30, p - 30};
    if (p < 90) return {90 - p, 30};
    return {0, 120 - p};
}

std::string clockText(int seconds) {
    char text[32];
    // Minutes are not split into hours: 3725 seconds gives "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

bool createClockAndScope(wm::WindowId main) {
    if (!classesRegistered) {
        // The clock answers the cursor question itself; the scope keeps the arrow.
        if (!wm::registerClass({CLOCK_CLASS, clockProc, nullptr, false})) return false;
        if (!wm::registerClass({SCOPE_CLASS, scopeProc, arrowCursor(), false})) {
            // Takes the first class back, so that classesRegistered being false means neither is
            // registered and a later call can start afresh.
            wm::unregisterClass(CLOCK_CLASS);
            return false;
        }
        classesRegistered = true;
    }
    const Layout& layout = screenLayout();
    clockWindow = wm::createWindow(CLOCK_CLASS, "", wm::WS_CHILD | wm::WS_VISIBLE, layout.clock, main, ID_CLOCK);
    scopeWindow = wm::createWindow(SCOPE_CLASS, "", wm::WS_CHILD | wm::WS_VISIBLE, layout.scope, main, ID_SCOPE);
    if (!clockWindow || !scopeWindow) return false;

    clockFont = plat::Font::create({"Arial", -14, 0, plat::FW_NORMAL, false, false, 0x22});
    scopeBackground = Bitmap(SCOPE_SIZE, SCOPE_SIZE, 0);
    plat::DrawContext copy(scopeBackground);
    // Taken once, here, so the backdrop must already hold its picture.
    copy.bitBlt(0, 0, SCOPE_SIZE, SCOPE_SIZE, backdrop, SCOPE_ON_BACKDROP.left, SCOPE_ON_BACKDROP.top);
    scopeRegion = plat::Region::ellipse({4, 4, 28, 28});
    scopeDots[0] = {-1, -1, 0};
    lastSweepTime = -81;
    setIdleTask(IDLE_CLOCK, clockTask, clockDue);
    return true;
}

void destroyClockAndScope() {
    setIdleTask(IDLE_CLOCK, nullptr);
    if (clockWindow && wm::isWindow(clockWindow)) wm::destroyWindow(clockWindow);
    if (scopeWindow && wm::isWindow(scopeWindow)) wm::destroyWindow(scopeWindow);
    clockWindow = scopeWindow = 0;
    clockFont.reset();
    scopeBackground = Bitmap();
    scopeRegion = plat::Region();
    if (classesRegistered) {
        wm::unregisterClass(CLOCK_CLASS);
        wm::unregisterClass(SCOPE_CLASS);
        classesRegistered = false;
    }
}

int clockTask() {
    if (!running) return 0;
    if (advanceGameTime() && gameTime % 5 == 0) repaint(clockWindow);
    const int32_t now = nowMs();
    // A late pass still moves the sweep one step, since the time restarts from now and missed
    // steps are not made up.
    if (now - lastSweepTime > 80) {
        lastSweepTime = now;
        sweepPos = (sweepPos + 1) % SWEEP_POSITIONS;
        sweepEnd = sweepBorderPoint(sweepPos);
        repaint(scopeWindow);
    }
    // Busy while the shift runs; clockDue tells the loop how long it may sleep.
    return 1;
}

uint32_t clockDue() {
    if (!running) return IDLE_NEVER;
    // The nearer deadline wins: a tick due in 51 ms and a sweep step due in 31 ms give 31.
    return std::min(dueAfter(lastTickTime, 400), dueAfter(lastSweepTime, 80));
}

void clockAfterSkip() {
    repaint(clockWindow);
    sweepPos = SWEEP_UP;
}

void clockShowTime() { repaint(clockWindow); }

void clockAfterReset() {
    // An end mark in the first entry empties the whole list for paintScope.
    scopeDots[0] = {-1, -1, 0};
    repaint(clockWindow);
    repaint(scopeWindow);
}

void computeScopeDots() {
    int count = 0;
    const int planes = std::min<int>(airspace.planeCount, int(airspace.planes.size()));
    for (int i = 0; i < planes && count < SCOPE_DOTS; ++i) {
        const Plane& plane = airspace.planes[i];
        if (plane.startTime == 0 || plane.state != AIRBORNE || !plane.inPlay) continue;
        // Checked before the leg is used as an index into legs.
        if (plane.leg < 0 || plane.leg >= LEG_SLOTS) continue;
        const RouteLeg& cell = plane.legs[plane.leg];
        // Maps the grid onto the ellipse's 4..28 square: 0 gives 4 and GRID_CELLS gives 28.
        // Multiplying before the integer division keeps the positions in between.
        scopeDots[count++] = {4 + 24 * cell.x / GRID_CELLS, 4 + 24 * cell.y / GRID_CELLS, plane.selected};
    }
    if (count < SCOPE_DOTS) scopeDots[count] = {-1, -1, 0};
}

void registerClockAndScope() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerChildDisplay({"clock and scope", createClockAndScope, destroyClockAndScope});
}

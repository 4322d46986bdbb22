// The radar window: its measures, its class and procedure, the drawing objects it keeps
// for the whole run, and its place among the screen's child displays.
#include <string>

#include "app/game.h"
#include "app/loop.h"
#include "app/screen.h"
#include "radar/radar.h"
#include "sim/airport.h"
#include "app/gfx/dib.h"

RadarGeometry radarGeometry;
wm::WindowId radarWindow = 0;
plat::FontPtr tagFont;
plat::FontPtr pauseFont;
// Working picture for blinkNewPlanes, which builds a plane's box here and copies it to the screen.
// Full frames skip it: paintRadar composes them in the screen picture.
Bitmap radarFrame;
// In the window's own coordinates; the clip for frames, blinking tags and the sweep line, and the
// area invalidated for each new frame.
plat::Region scopeRegion;
Bitmap cloudPictures[16];
std::optional<Bitmap> radarBackground;
std::optional<plat::Pen> routePen;

namespace {

const char* const RADAR_CLASS = "Vesk_Radar";

intptr_t radarProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintRadar(w); return 0;
        // The frame covers the whole window: nothing to erase first.
        case wm::WM_ERASEBKGND: return 1;
        default: {
            // The mouse handler sees every other message first; only when it returns false does
            // the default procedure get it.
            intptr_t result = 0;
            if (radarMouseMessage(msg, lp, result)) return result;
            return wm::defaultWindowProc(w, msg, wp, lp);
        }
    }
}

// Flag 0 lets radarIdle go on to its once-a-second work; the -1 that paintRadar passes stops it
// after the sweep step.
int radarIdleTask() { return radarIdle(0); }

}  // namespace

// Only a width of exactly 1024 gets the large radar; any other width gets the small one, whose
// scope is 508 by 505 pixels inside a 539-pixel square window.
RadarGeometry radarGeometryFor(int width) {
    RadarGeometry g;
    g.gridCells = GRID_CELLS;
    g.cornerCut = CORNER_CUT;
    if (width == 1024) {
        g.left = 70, g.top = 70, g.width = 686, g.height = 686;
        g.scopeRect = {0, 0, 686, 686};
        g.cellPixels = CELL_PIXELS_1024;
        g.symbolSize = 16, g.mapFontPoints = 7;
        g.scoreX = 316, g.scoreY = 668;
    } else {
        g.left = 16, g.top = 61, g.width = 539, g.height = 539;
        g.scopeRect = {27, 15, 535, 520};
        g.cellPixels = CELL_PIXELS_800;
        g.symbolSize = 12, g.mapFontPoints = 6;
        g.scoreX = 253, g.scoreY = 507;
    }
    return g;
}

// The geometry must be set first, since the window, radarFrame and scopeRegion all take their
// sizes from it. On failure no fonts, pictures or idle task have been set up.
bool createRadarWindow(wm::WindowId parent) {
    radarGeometry = radarGeometryFor(screenWidth);
    const RadarGeometry& g = radarGeometry;

    wm::WindowClass cls;
    cls.name = RADAR_CLASS;
    cls.proc = radarProc;
    wm::registerClass(cls);  // already there when the screen is built a second time
    radarWindow = wm::createWindow(RADAR_CLASS, RADAR_CLASS, wm::WS_CHILD, {g.left, g.top, g.left + g.width, g.top + g.height},
                                   parent, ID_RADAR);
    if (!radarWindow) return false;

    const int swiss = plat::VARIABLE_PITCH | plat::FF_SWISS;
    tagFont = plat::Font::create("Small Fonts", 10, plat::FW_NORMAL, false, swiss);
    // As large as the window, so a box has the same coordinates here and on the radar.
    radarFrame = Bitmap(g.width, g.height);
    scopeRegion = plat::Region::ellipse(g.scopeRect);
    pauseFont = plat::Font::create("Arial", -40, plat::FW_BOLD, false, swiss);
    // A picture that fails to load leaves an empty bitmap in its slot, so the storm numbers still
    // match the array.
    for (int i = 0; i < 16; ++i)
        cloudPictures[i] = loadBitmapResource(("CLOUD" + std::to_string(i)).c_str()).value_or(Bitmap());
    // While these are empty, frames are drawn without the background copy and without routes.
    radarBackground.reset();
    routePen.reset();
    setIdleTask(IDLE_RADAR, radarIdleTask, radarIdleDue);
    return true;
}

void destroyRadarWindow() {
    // The idle task goes first, so it cannot run while the window and drawing objects are being
    // taken down.
    setIdleTask(IDLE_RADAR, nullptr);
    if (radarWindow && wm::isWindow(radarWindow)) wm::destroyWindow(radarWindow);
    radarWindow = 0;
    tagFont.reset();
    pauseFont.reset();
    radarBackground.reset();
    radarFrame = Bitmap();
    scopeRegion = plat::Region();
    routePen.reset();
    for (Bitmap& cloud : cloudPictures) cloud = Bitmap();
    wm::unregisterClass(RADAR_CLASS);
}

void registerRadarDisplay() {
    static bool registered = false;
    // A second call must not add the radar to the child displays twice.
    if (registered) return;
    registered = true;
    registerChildDisplay({"radar", createRadarWindow, destroyRadarWindow});
}

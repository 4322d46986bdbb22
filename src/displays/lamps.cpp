/*
 * Shows three lamp windows, at most one of them lit and blinking. setLamp changes the `on` flags
 * in a shared table and asks for a repaint; lampTask, timed by lampDue, flips one blink phase
 * shared by the lamps while one is lit and a shift runs. Painting picks each picture from the
 * flag, the phase and the colour setting. createLamps has to run first, because it loads the
 * pictures and the clip region that painting uses; destroyLamps gives them up again.
 */
#include "displays/lamps.h"

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "displays/palette.h"
#include "media/sound.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/region.h"
#include "platform/windows/clock.h"
#include "app/gfx/dib.h"

namespace {

constexpr int LAMP_SIZE = 28;

// One lamp: its window, class, pictures and whether it is lit.
struct Lamp {
    const char* className;
    int id;
    int darkPicture, brightPicture;
    // Points to the Layout member holding this lamp's rectangle, so the same loop can place and
    // paint each lamp.
    Rect Layout::*place;
    wm::WindowId window = 0;
    Bitmap dark, bright;
    Bitmap safeBright;  // the bright picture in the colour-blind-safe colour
    bool on = false;
};

// The order matters: an entry's index is its LampState value and also the lamp number passed to
// safeLampColour.
Lamp lamps[3] = {
    {"Vesk_LAMPGREEN", ID_GREEN_LAMP, 105, 106, &Layout::lampGreen, 0, {}, {}, {}, false},
    {"Vesk_LAMPYELLOW", ID_YELLOW_LAMP, 111, 112, &Layout::lampYellow, 0, {}, {}, {}, false},
    {"Vesk_LAMPRED", ID_RED_LAMP, 109, 110, &Layout::lampRed, 0, {}, {}, {}, false},
};
plat::Region lampRegion;
bool blinkPhase = false;
int32_t lastBlinkTime = 0;
bool classesRegistered = false;

int32_t nowMs() { return static_cast<int32_t>(plat::clockMs()); }

Lamp* lampOf(wm::WindowId w) {
    for (Lamp& lamp : lamps)
        if (lamp.window == w) return &lamp;
    return nullptr;
}

bool anyLampOn() { return lamps[0].on || lamps[1].on || lamps[2].on; }

void repaint(const Lamp& lamp) {
    if (lamp.window) wm::invalidateRect(lamp.window);
}

void repaintAll() {
    for (const Lamp& lamp : lamps) repaint(lamp);
}

// The lamp's picture over the backdrop under it, cut round by the lamp's ellipse.
void paintLamp(wm::WindowId w) {
    Lamp* lamp = lampOf(w);
    Bitmap picture(LAMP_SIZE, LAMP_SIZE, 0);
    plat::DrawContext off(picture);
    if (lamp) {
        const Rect place = screenLayout().*(lamp->place);
        off.bitBlt(0, 0, LAMP_SIZE, LAMP_SIZE, backdrop, place.left, place.top);
        off.selectClipRegion(lampRegion);
        // A lamp that is out, or lit but in the dark half of the blink, shows the dark picture.
        // ColourSafe is read at each paint, so a changed setting needs no reloading.
        const Bitmap& face = !(lamp->on && blinkPhase) ? lamp->dark : ColourSafe ? lamp->safeBright : lamp->bright;
        off.bitBlt(0, 0, LAMP_SIZE, LAMP_SIZE, face, 0, 0);
    }
    plat::DrawContext dc = wm::beginPaint(w);
    dc.bitBlt(0, 0, LAMP_SIZE, LAMP_SIZE, picture, 0, 0);
    wm::endPaint(w);
}

intptr_t lampProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintLamp(w); return 0;
        // Reports the erase as done: paintLamp covers the whole square in one copy, and erasing
        // first would only add flicker.
        case wm::WM_ERASEBKGND: return 1;
        case wm::WM_DESTROY:
            if (Lamp* lamp = lampOf(w)) lamp->window = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

// Lights lamp `index` alone; true if that changed anything.
bool lightAlone(int index) {
    // With at most one lamp lit, finding this one on means the others are already out.
    if (lamps[index].on) return false;
    for (int i = 0; i < 3; ++i) lamps[i].on = i == index;
    return true;
}

}  // namespace

bool createLamps(wm::WindowId main) {
    if (!classesRegistered) {
        for (const Lamp& lamp : lamps)
            if (!wm::registerClass({lamp.className, lampProc, arrowCursor(), false})) return false;
        classesRegistered = true;
    }
    lampRegion = plat::Region::ellipse({1, 1, 27, 27});
    blinkPhase = false;
    lastBlinkTime = 0;
    const Layout& layout = screenLayout();
    for (Lamp& lamp : lamps) {
        lamp.dark = loadBitmapResource(lamp.darkPicture).value_or(Bitmap());
        lamp.bright = loadBitmapResource(lamp.brightPicture).value_or(Bitmap());
        // The pointer difference is the lamp's index: the red entry gives 2 and so gets NEAR_MISS.
        lamp.safeBright = tintedLamp(lamp.bright, safeLampColour(int(&lamp - lamps)));
        lamp.on = false;
        lamp.window = wm::createWindow(lamp.className, "", wm::WS_CHILD | wm::WS_VISIBLE, layout.*(lamp.place), main,
                                       lamp.id);
        if (!lamp.window) return false;
    }
    setIdleTask(IDLE_LAMPS, lampTask, lampDue);
    return true;
}

void destroyLamps() {
    setIdleTask(IDLE_LAMPS, nullptr);
    for (Lamp& lamp : lamps) {
        if (lamp.window && wm::isWindow(lamp.window)) wm::destroyWindow(lamp.window);
        lamp.window = 0;
        lamp.dark = Bitmap();
        lamp.bright = Bitmap();
        lamp.safeBright = Bitmap();
        lamp.on = false;
    }
    lampRegion = plat::Region();
    if (classesRegistered) {
        // Has to follow the loop above, since a window class cannot be unregistered while a window
        // of it exists.
        for (const Lamp& lamp : lamps) wm::unregisterClass(lamp.className);
        classesRegistered = false;
    }
}

std::function<void(int)> lampObserver;

void setLamp(int state) {
    bool changed = false;
    switch (state) {
        case LAMP_GREEN: changed = lightAlone(0); break;
        case LAMP_YELLOW:
            changed = lightAlone(1);
            if (changed) playSoundFile("snd/yellow.snd");
            break;
        case LAMP_RED:
            changed = lightAlone(2);
            if (changed) playSoundFile("snd/red.snd");
            break;
        case LAMPS_OUT:
            changed = anyLampOn();
            for (Lamp& lamp : lamps) lamp.on = false;
            break;
        default: return;
    }
    // Repeating the current state ends here, with no repaint and no call to the observer.
    if (!changed) return;
    repaintAll();
    if (lampObserver) lampObserver(state);
}

bool lampIsOn(int state) {
    if (state >= 0 && state < 3) return lamps[state].on;
    return state == LAMPS_OUT;
}

// Unlike setLamp(LAMPS_OUT), this does not tell lampObserver, and it repaints even if the lamps
// were already out.
void lampsOff() {
    for (Lamp& lamp : lamps) lamp.on = false;
    repaintAll();
}

int lampTask() {
    if (!running || !anyLampOn()) return 0;
    const int32_t now = nowMs();
    if (now - lastBlinkTime <= 400) return 1;
    lastBlinkTime = now;
    blinkPhase = !blinkPhase;
    // Only the lit lamp looks different after a phase change, and there is at most one, so the
    // loop stops at it.
    for (const Lamp& lamp : lamps)
        if (lamp.on) {
            repaint(lamp);
            break;
        }
    return 1;
}

uint32_t lampDue() {
    if (!running || !anyLampOn()) return IDLE_NEVER;
    // The 401 matches lampTask, which toggles only after more than 400 ms. With the last blink at
    // 1000 and the clock at 1300 the wait is 101; at 1401 the difference is 401 and the lamp
    // toggles.
    const int32_t wait = lastBlinkTime + 401 - nowMs();
    return wait > 0 ? static_cast<uint32_t>(wait) : 0;
}

bool lampBlinkPhase() { return blinkPhase; }

void registerLamps() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerChildDisplay({"lamps", createLamps, destroyLamps});
}

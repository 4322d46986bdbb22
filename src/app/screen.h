#pragma once
// The game screen: the backdrop picture every window copies its background from, the
// flight-strip row selectors, and the set-up that turns the bare main window into the screen.
#include <functional>
#include <vector>

#include "platform/drawing/surface.h"
#include "platform/windows/window.h"

// The whole console picture of the game's size (grf/bkgnd8.grf or grf/bkgnd10.grf).
extern Bitmap backdrop;
// The row selector bitmaps: lit (107) and unlit (108).
extern Bitmap selectorLit;
extern Bitmap selectorUnlit;
// Flight-strip rows on the screen: 10 at 800 x 600, 14 at 1024 x 768.
extern int slotCount;

// A child display of the game screen: made at set-up in the order registered, freed at
// shut-down. Each display's own module registers itself once it exists.
struct ChildDisplay {
    const char* name;
    std::function<bool(wm::WindowId main)> create;  // false: the screen cannot be built
    std::function<void()> release;
};
void registerChildDisplay(ChildDisplay display);

// The handler of UM_SETUP_SCREEN: display mode, backdrop, selectors, child windows,
// then shows the main window; the idle music starts once that picture has reached the
// screen. On a failure it shows what the player must know, says why on standard error and
// destroys the main window, which ends the program with START_FAILED.
void setupScreen(wm::WindowId main);

// True from the end of a successful setupScreen until releaseScreen: start-up is over.
bool screenIsUp();

// The main window's timer that starts the idle music after the first present.
constexpr uintptr_t IDLE_MUSIC_TIMER = 1;
// The main window's WM_TIMER for IDLE_MUSIC_TIMER: starts the idle music once the screen
// picture has been presented since setupScreen, else waits for the next tick.
void idleMusicTimer(wm::WindowId main);

// The exit code of a start that failed.
constexpr int START_FAILED = 1;

// Frees the backdrop, the selectors and every child display (shut-down).
void releaseScreen();

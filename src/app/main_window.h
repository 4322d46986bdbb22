#pragma once
// The main window Vesk_ATC: the game screen behind every display, its File, Options, Help
// and EXEC buttons, the flight-strip row selectors, the hot spots it answers itself, and
// the window procedure that routes commands, activation and the private messages.
#include <functional>

#include "app/game.h"
#include "app/layout.h"
#include "platform/drawing/font.h"
#include "platform/windows/window.h"

// Class name of the main window.
extern const char* const MAIN_WINDOW_CLASS;

// Font of the main window's buttons: Arial, 11 px character height.
extern plat::FontPtr uiFont;

// One per flight-strip row: 1 while the row's selector is lit (its plane is selected).
extern int slotLit[MAX_STRIP_ROWS];

// What the flight-strip rows hold and do. The flight panel and the plane selection fill
// these in when they exist; until then the rows select nothing and do not scroll.
struct StripActions {
    std::function<bool(int row)> selectable;  // the row's plane may be selected (in play, not only announced)
    std::function<void(int row)> select;      // select the row's plane
    std::function<void(int rows)> scroll;     // scroll the strips by rows (-1 up, 1 down)
};
StripActions& stripActions();

// Makes the main window with its buttons, the sound system and the music window, for the
// resolution chosen at start-up (screenWidth x screenHeight). Hidden until the screen is
// set up. False when the window or the sound system cannot be made. Called once by start-up.
bool createMainWindow();

// Forgets what createMainWindow made besides the window itself: the font, the cursors,
// the class. Called by shut-down after the window is gone.
void releaseMainWindow();

// Lights the selector of `row` alone (-1: none) and repaints the selectors that changed.
// Called by the flight panel and the radar's selection.
void lightRow(int row);

// Minimizes the main window, leaving full screen first; full screen comes back when the
// window is active again. The Minimize command and the boss key.
void leaveFullScreenAndMinimize();

// The window procedure of Vesk_ATC.
intptr_t mainWindowProc(wm::WindowId w, unsigned msg, uintptr_t wparam, intptr_t lparam);

// The cursors: 129 the arrow, 126 the pointing hand over what reacts to a click. Made from
// the program's cursor resources (a plain stand-in when one cannot be read).
wm::Cursor arrowCursor();
wm::Cursor handCursor();

// The cursor the main window shows at a client point: the hand over the system box, a
// selectable row selector or a scroll arrow while a shift runs, else the arrow.
wm::Cursor cursorAt(Point client);

#pragma once
// The game's chief header: the private window messages and the ids of the screen's
// windows. The shared globals are in support/globals.h and support/options.h.
#include "support/globals.h"
#include "platform/windows/window.h"
#include "support/options.h"

// Private messages, all posted to the main window except UM_RADAR_SELECT.
enum : unsigned {
    UM_RADAR_SELECT = 1524,  // select the plane at the packed point (to the radar window)
    UM_SETUP_SCREEN = 1525,  // build the game screen
    UM_GAME_OVER = 1527,     // wparam 0: the shift is finished; -1: two planes collided
    UM_SHOW_RESULT = 1529,   // the final ticker line has scrolled past: record the score
    UM_SPLASH_SHOW = 1534,   // start the splash show (to the splash window)
};

// The screen's windows and buttons, by control id.
enum : int {
    ID_FILE_BUTTON = 500,
    ID_OPTIONS_BUTTON = 501,
    ID_TICKER = 503,
    ID_CLOCK = 504,
    ID_FLIGHT_PANEL = 505,
    ID_EXEC_BUTTON = 506,
    ID_CONTROL_PANEL = 507,
    ID_GREEN_LAMP = 508,
    ID_YELLOW_LAMP = 509,
    ID_RED_LAMP = 510,
    ID_RADAR = 511,
    ID_SCOPE = 512,
    ID_MUSIC_WINDOW = 513,
    ID_HELP_BUTTON = 32651,
};

// The main window (0 before it exists and after it is gone).
extern wm::WindowId mainWindow;

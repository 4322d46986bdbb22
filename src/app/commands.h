#pragma once
// The commands of the main window: every menu item, accelerator key and button arrives
// here as a numbered command. Also pausing, the end of a shift and the score at its end.
#include <functional>

struct Plane;

#include "platform/controls/menu.h"

// Command ids.
enum : int {
    CMD_HEADING_45 = 3,
    CMD_FILE_MENU = 500,
    CMD_OPTIONS_MENU = 501,
    CMD_EXEC = 506,
    CMD_NEW_GAME = 4001,
    CMD_END_GAME = 4002,
    CMD_EXIT = 4003,
    CMD_SYSTEM_GRAYED = 4004,
    CMD_MINIMIZE = 4005,
    CMD_SCHEDULE = 4006,
    CMD_AUTO_SELECT = 4010,
    CMD_BOSS_KEY = 4013,
    CMD_PAUSE = 4014,
    CMD_ABOUT = 4015,
    CMD_GRID = 4016,
    CMD_MUSIC = 4018,
    CMD_EFFECTS = 4020,
    CMD_VOICES = 4022,
    CMD_RES_800 = 4024,
    CMD_RES_1024 = 4025,
    CMD_KEYPAD_HEADING_0 = 4026,    // keypad 8; 4027..4032 keypad 6, 3, 2, 1, 4, 7
    CMD_KEYPAD_HEADING_315 = 4032,
    CMD_TOGGLE_TARGET = 4033,       // keypad 5
    CMD_NEXT_PLANE = 4034,          // Down
    CMD_PREVIOUS_PLANE = 4035,      // Up
    CMD_TARGET_BACK = 4036,         // keypad /
    CMD_TARGET_ON = 4037,           // keypad *
    CMD_ALTITUDE_UP = 4038,         // keypad - raises
    CMD_ALTITUDE_DOWN = 4039,       // keypad + lowers
    CMD_SPEED_SLOW = 4040,          // S; N 4041 normal, F 4042 fast
    CMD_SPEED_FAST = 4042,
    CMD_SKIP_AHEAD = 4043,
    CMD_HINT = 4044,                // H: the computer controller's next order, composed
    CMD_MAP_DETAILS = 4045,
    CMD_ROUTES = 4046,
    CMD_RADAR_SWEEP = 4048,
    CMD_FULL_SCREEN = 4051,
    CMD_HI_SCORES = 4052,
    CMD_DEMO_HELP = 4109,
    CMD_COLOUR_SAFE = 4110,
    CMD_SPOKEN_ORDERS = 4118,  // after the debrief's 4117
    CMD_HELP_MENU = 32651,
};

// Runs command `id`. Called by the main window for every command message; ids it does
// not know do nothing. After the File, Options, Help and EXEC buttons the keyboard focus
// goes back to the main window, where the accelerators are read.
void dispatchCommand(int id);

// Pauses (1) or resumes (0) the running shift: music, the window title, the radar. Does
// nothing while no shift runs or when already in that state.
void setPaused(int flag);

// Ends the shift: running 0, the screen repainted, the displays emptied, the radar hidden.
void endShift();

// The handler of UM_SHOW_RESULT: the final line has scrolled past.
void showResult();

// The menus as they open from the buttons, marked for the present state (the tests look).
ui::Menu fileMenuNow();
ui::Menu optionsMenuNow();

// The steps of the start and end of a shift and of its result that the displays own. The
// table holds the program's own from its first use; a test puts a recorder in place of a
// step and gets the program's back with resetShiftHooks(). Every step is always set.
struct ShiftHooks {
    std::function<void()> clearTicker;        // empty the radio line
    std::function<void()> clearStrips;        // empty the flight strips, letting go of the selection
    std::function<void()> clearPanelPlane;    // the control panel forgets its plane
    std::function<void()> lampsOff;           // all alert lamps out
    std::function<void()> rebuildRadar;       // the radar background from the airport picture, shown
    std::function<void()> clearTickerReport;  // the ticker stops waiting to report its last line
    std::function<void()> offerScore;         // the final score into the table, the celebration or the table
    std::function<void(int result)> gameOver; // the step that ended the shift: the memo or the final line
    std::function<void(const Plane& first, const Plane& second)> pressRelease;  // the memo after a collision
    std::function<void(int rank)> newHighScore;  // the celebration of a new entry, then the table
};
ShiftHooks& shiftHooks();
// Puts the program's own steps back in every entry.
void resetShiftHooks();

// The accelerator table 103 as loaded at start-up.
const ui::AcceleratorTable& mainAccelerators();

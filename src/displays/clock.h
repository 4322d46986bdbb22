#pragma once
// The game clock and the mini scope beside it. The clock shows game time in minutes and
// seconds and, clicked, jumps ahead to the next simulation step; the scope is a small
// round radar with a turning green sweep and one dot per airborne plane. The clock's idle
// task is also what advances game time.
#include <cstdint>
#include <string>

#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"

// Sweep positions round the scope's border; one step every 81 ms or more.
constexpr int SWEEP_POSITIONS = 120;
// Where the sweep stands after a skip (straight up).
constexpr int SWEEP_UP = 15;
// Most planes the scope shows.
constexpr int SCOPE_DOTS = 32;
// Size of the scope window.
constexpr int SCOPE_SIZE = 30;

// One plane on the scope, in scope pixels; x = y = -1 ends the list.
struct ScopeDot {
    int x, y;
    int selected;
};

// Where the sweep stands (0..119) and the dots it shows.
extern int sweepPos;
extern ScopeDot scopeDots[SCOPE_DOTS];

// The border point of sweep position `p` (0..119) on the 30 x 30 scope: the top edge
// left to right from 0, then down the right edge, along the bottom and up the left.
Point sweepBorderPoint(int p);

// The clock's text for `seconds` of game time: "mm:ss".
std::string clockText(int seconds);

// Makes the clock (Vesk_CLOCK, id 504) and scope (Vesk_SCOPE, id 512) windows on `main`
// with the clock font, the scope's background from the backdrop, its region and six pens,
// and puts the clock task in place. Called by the screen set-up after the ticker. False if
// either window cannot be made.
bool createClockAndScope(wm::WindowId main);
// Destroys both windows and what they hold, takes the clock task away (shut-down).
void destroyClockAndScope();

// Idle task 1 of the main loop: advances game time, repaints the clock at every fifth
// game second and steps the scope sweep every 81 ms. Reports work whenever a shift runs.
int clockTask();
// Milliseconds until the next game second or sweep step (never while no shift runs).
uint32_t clockDue();

// Game time has jumped ahead (the clock click, Space): the clock shows the new time at
// once and the sweep points straight up. Called through the rules' outward calls.
void clockAfterSkip();
// Game time moved on besides the clock's own ticks (a replay at 2x..8x): the clock shows it.
void clockShowTime();
// Game time went back to 0 (end of shift): the scope forgets its dots, clock and scope
// are repainted. Called through the rules' outward calls.
void clockAfterReset();

// Fills the scope's dots from the planes that are airborne and in play, in plane order,
// at most 32. Called by the radar's idle task every 5 game seconds.
void computeScopeDots();

// Puts the clock and scope on the list of the screen's child displays (once). Called by
// start-up before the screen is set up, after registerTicker.
void registerClockAndScope();

#pragma once
#include <cstdint>
// Game time: the game seconds since the shift started, one per 400 ms of real time.

// Game seconds since the current shift started.
extern int gameTime;

// Millisecond clock value at the last tick (starts at NO_TICK_YET so the first call ticks).
extern int lastTickTime;
constexpr int NO_TICK_YET = -401;

// Adds one game second when more than 400 ms have passed since the last one; the
// lateness of a tick is not made up. Called by the clock task on every idle pass while a
// shift runs. True when it ticked.
bool advanceGameTime();

// Jumps to the next multiple of 15, strictly later (the clock click and the Space key).
// Does nothing when no shift is running.
void skipAhead();

// Sets game time back to 0 (the end of a shift).
void resetClock();

// Milliseconds of the platform clock until game time reaches `t` at the clock's pace (0 when it
// has). A tick that is already late is counted a whole game second away: the clock task, which
// runs first in every pass, brings it. The simulation's idle task asks, so the loop can sleep.
uint32_t msUntilGameTime(int t);

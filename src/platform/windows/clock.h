#pragma once
// The millisecond clock every timing of the game is measured with. Monotonic; under
// the headless backend it is a virtual clock that only the test moves.
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start; wraps like a 32-bit counter.
uint32_t clockMs();

// Switches to the virtual clock, starting at `startMs` (tests and the headless backend).
void useVirtualClock(uint32_t startMs = 0);
// True while the virtual clock is in use.
bool clockIsVirtual();
// Moves the virtual clock forward.
void advanceClock(uint32_t ms);

// Milliseconds since the machine started (the system's monotonic clock), wrapping like a
// 32-bit counter. Unlike clockMs it is not reset when the program starts, so start-up seeds
// the random generator from it. Real time even under the virtual clock, unless pinned.
uint32_t bootClockMs();
// Fixes what bootClockMs answers (tests that need a known seed); unpinBootClock goes back to
// the system's clock.
void pinBootClock(uint32_t ms);
void unpinBootClock();

// Seconds since 1970 by the wall clock (the memo's date), unless pinned: a test that looks at
// a dated screen pins the day.
int64_t calendarSeconds();
void pinCalendar(int64_t seconds);
void unpinCalendar();

// Blocks for up to `ms` real milliseconds (moves the virtual clock instead when it is in use).
void sleepMs(uint32_t ms);

}  // namespace plat

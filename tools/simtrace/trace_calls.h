#pragma once
// The trace tool's side of the outward calls: each call is written down as a JSON
// object for the step line, and the lamps and the clock are simulated.
#include <cstdint>
#include <string>
#include <vector>

struct TraceWorld {
    std::vector<std::string> calls;  // JSON objects since the last takeCalls
    int lampState = 3;               // the lit lamp, 3 all out
    uint32_t clock = 0;              // the millisecond clock the game time reads
    int voices = 0;                  // installed voices the shift hands out
};

extern TraceWorld traceWorld;

// The calls written down so far, as a JSON array; forgets them.
std::string takeCalls();

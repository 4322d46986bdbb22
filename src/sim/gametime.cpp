#include "sim/gametime.h"

#include <cstdint>

#include "sim/outward.h"
#include "support/globals.h"

int gameTime = 0;
int lastTickTime = -401;

bool advanceGameTime() {
    const auto now = static_cast<int32_t>(outward::clockMs());
    // Measured as a signed difference so the clock's 32-bit wrap keeps time running.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastTickTime));
    if (elapsed <= 400) return false;
    lastTickTime = now;
    ++gameTime;
    return true;
}

void skipAhead() {
    if (!running) return;
    gameTime = gameTime / 15 * 15 + 15;
    outward::clockSkipped();
}

void resetClock() {
    gameTime = 0;
    outward::clockReset();
}

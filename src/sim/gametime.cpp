#include "sim/gametime.h"

#include <cstdint>

#include "sim/outward.h"
#include "support/globals.h"

int gameTime = 0;
int lastTickTime = NO_TICK_YET;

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

uint32_t msUntilGameTime(int t) {
    if (gameTime >= t) return 0;
    constexpr int64_t TICK_MS = 401;  // a tick comes once more than 400 ms have passed
    const auto since = static_cast<int32_t>(outward::clockMs() - static_cast<uint32_t>(lastTickTime));
    const int64_t toNextTick = since >= 0 && since < TICK_MS ? TICK_MS - since : TICK_MS;
    const int64_t ms = toNextTick + (int64_t(t) - gameTime - 1) * TICK_MS;
    return ms < int64_t(UINT32_MAX) ? static_cast<uint32_t>(ms) : UINT32_MAX - 1;
}

void resetClock() {
    gameTime = 0;
    outward::clockReset();
}

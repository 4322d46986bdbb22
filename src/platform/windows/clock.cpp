#include "platform/windows/clock.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {
bool virtualClock = false;
uint32_t virtualNow = 0;
const auto realStart = std::chrono::steady_clock::now();
}  // namespace

uint32_t clockMs() {
    if (virtualClock) return virtualNow;
    auto elapsed = std::chrono::steady_clock::now() - realStart;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void useVirtualClock(uint32_t startMs) {
    virtualClock = true;
    virtualNow = startMs;
}

bool clockIsVirtual() { return virtualClock; }

void advanceClock(uint32_t ms) { virtualNow += ms; }

void sleepMs(uint32_t ms) {
    if (virtualClock) {
        virtualNow += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat

/*
 * Gives the program its time from three independent sources: a millisecond counter, the time since
 * boot and the calendar. After useVirtualClock the counter moves only when advanceClock or sleepMs
 * adds to it, and nothing here switches back to real time. The boot clock and the calendar ignore
 * that switch; each has a pin of its own that overrides the system's answer until it is removed.
 */
#include "platform/windows/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace plat {
namespace {
bool virtualClock = false;
uint32_t virtualNow = 0;
const auto realStart = std::chrono::steady_clock::now();
bool bootPinned = false;
uint32_t bootPin = 0;
bool calendarPinned = false;
int64_t calendarPin = 0;
}  // namespace

uint32_t bootClockMs() {
    if (bootPinned) return bootPin;
    // CLOCK_BOOTTIME also counts the time the machine slept; either is "since boot".
    timespec t{};
    if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
    // The sum is made in 64 bits and cut to 32 only at the end, so it wraps cleanly: 5 s and
    // 250000000 ns give 5250.
    return static_cast<uint32_t>(uint64_t(t.tv_sec) * 1000u + uint64_t(t.tv_nsec) / 1000000u);
}

void pinBootClock(uint32_t ms) {
    bootPinned = true;
    bootPin = ms;
}

void unpinBootClock() { bootPinned = false; }

int64_t calendarSeconds() { return calendarPinned ? calendarPin : int64_t(::time(nullptr)); }

void pinCalendar(int64_t seconds) {
    calendarPinned = true;
    calendarPin = seconds;
}

void unpinCalendar() { calendarPinned = false; }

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

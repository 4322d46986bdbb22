#pragma once
// Attract mode: on the idle screen, after a minute without input (or at once with --demo),
// the computer controller plays a Normal shift on a random airport with the real displays,
// read-backs and music, under a small "DEMO" caption. Any key or click ends it and brings
// the idle screen back; nothing of it is recorded.
#include <cstdint>

// [Options] AttractMode: 1 the demo starts by itself on the idle screen, 0 never.
extern int AttractMode;

// How long the idle screen waits for input before the demo starts, milliseconds.
constexpr uint32_t DEMO_AFTER_IDLE_MS = 60000;

// Puts the demo's watch in place: the simulation's idle task with the controller's turn
// before each step and the idle timer, and the input watcher. `atOnce` (--demo) starts
// the demo as soon as the game screen is there. Called by start-up.
void setUpAttractMode(bool atOnce);

// True while the demo plays.
bool demoRunning();

// Ends the demo (nothing happens when none plays): the shift goes, the idle music comes
// back. Called by the first key or click, and when the demo's shift is about to end.
void stopDemo();

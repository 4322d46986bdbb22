#pragma once
// The three alert lamps, green, yellow and red: at most one is lit, and a lit lamp blinks.
// Lighting yellow or red also sounds its warning.
#include <cstdint>
#include <functional>

#include "platform/windows/window.h"

// Lamp states of setLamp and lampIsOn.
enum LampState : int { LAMP_GREEN = 0, LAMP_YELLOW = 1, LAMP_RED = 2, LAMPS_OUT = 3 };

// Makes the three lamp windows (ids 508, 509, 510) on `main` with their pictures and
// region, all out, and puts the blink task in place. Called by the screen set-up after
// the control panel. False if a window cannot be made.
bool createLamps(wm::WindowId main);
// Destroys the windows and their pictures, takes the blink task away (shut-down).
void destroyLamps();

// Lights one lamp alone (0 green, 1 yellow, 2 red) or puts all out (3); yellow and red
// play snd/yellow.snd and snd/red.snd. Does nothing when the lamps already show that.
// Called by the radar after each frame with the planes' marks, by the rules when a plane
// is lost, and by New Game with 3.
void setLamp(int state);
// When set, told of each state setLamp changes the lamps to. Only the whole-shift tests
// set it, to compare the lamps with the rules.
extern std::function<void(int state)> lampObserver;
// True when lamp `state` (0, 1, 2) is lit; always true for 3, false for anything else.
// The rules ask it before a pilot speaks, so a lit lamp keeps the radio from repeating.
bool lampIsOn(int state);
// Puts every lamp out without a sound (the end of a shift).
void lampsOff();

// Idle task 4 of the main loop: toggles the lit lamp between bright and dark every 400 ms
// while a shift runs. Reports work while a lamp is lit.
int lampTask();
// Milliseconds until the next blink (never while no lamp is lit or no shift runs).
uint32_t lampDue();

// Whether the lit lamp shows bright now, for the tests and the screenshots.
bool lampBlinkPhase();

// Puts the lamps on the list of the screen's child displays (once). Called by start-up
// before the screen is set up, after the flight and control panels.
void registerLamps();

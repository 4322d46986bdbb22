#pragma once
// The New Game dialog (114): skill level, controller name, airport and the two bonus
// options, with what it hands to the New Game command.
#include "platform/windows/window.h"

// What the New Game dialog hands to the New Game command: complete only after OK.
struct GameSetup {
    int skill = 1;              // 0 Easy, 1 Normal, 2 Moderate, 3 Hard, 4 Custom
    char name[32] = {};         // controller name, capitalised, at most 31 characters
    char airportName[32] = {};  // display name of the chosen airport
    char airportFile[64] = {};  // its file name within the apt folder
};

// The one record the New Game command fills.
extern GameSetup gameSetup;

// Longest controller name the dialog takes.
constexpr int NAME_CHARS = 31;

// Runs the New Game dialog over `owner`: builds the airport catalogue, reads and writes
// the [Game] keys, sets StormTrak, DirectEntry, AirportSelect and the Custom options.
// Returns IDOK with `setup` filled, or IDCANCEL (also when there is no airport at all,
// after message 36). Called by the New Game command.
int runNewGameDialog(wm::WindowId owner, GameSetup& setup);

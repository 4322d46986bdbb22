#pragma once
// Reading and writing the options file (the globals are in support/options.h).
#include <string>

// Puts every option back to its default (CustomBonus from CustomPlanes and CustomSched).
void resetOptions();

// Reads the 20 [Options] keys into their globals in one pass over the file; a missing file
// or key gives the default. Called once at start-up, before the resolution is chosen.
void readOptions(const std::string& iniPath);

// Plays this run windowed (1) or full screen (0) whatever the file says, keeping the file's
// Windowed for writeOptions unless the player changes it during the run; -1 ends it.
// Called by startUp after readOptions for --windowed and --fullscreen.
void setWindowedForRun(int windowed);

// Writes the 20 [Options] keys the game keeps (SingleSound is only ever read), leaving
// every other line of the file as it was. Called once at shut-down; a failure is ignored.
bool writeOptions(const std::string& iniPath);

#pragma once
// Start-up, the main loop and shut-down.
#include <string>
#include <vector>

#include "platform/windows/display.h"

// Paths derived at start-up.
extern std::string iniPath;  // the options file, named after the executable
// True when the command line asked to start without the opening splash.
extern bool skipSplash;

// How a run starts: the real display, or the headless one for the tests.
struct StartOptions {
    display::Backend backend = display::Backend::Sdl;
    std::string exePath;      // empty: the running executable
    std::string commandLine;  // the arguments joined by single blanks
};

// Everything up to the main loop: single-instance guard, paths, options, resolution,
// main window, random seed, splash or UM_SETUP_SCREEN. Returns false when the program
// must not go on (another copy runs, or start-up failed: then shutDown has run).
// `exitCode` gets the code to return then.
bool startUp(const StartOptions& options, int& exitCode);

// The exit sequence: options written, main window destroyed, everything released.
void shutDown();

// The whole program from the command line. Returns the process exit code.
int quorvanMain(int argc, char** argv);

#pragma once
// Start-up, the main loop and shut-down.
#include <string>
#include <vector>

#include "platform/windows/display.h"

// Paths derived at start-up.
extern std::string iniPath;  // the options file: beside the executable, or the player's own (app/paths.h)
// True when the command line asked to start without the opening splash.
extern bool skipSplash;

// How a run starts: the real display, or the headless one for the tests.
struct StartOptions {
    display::Backend backend = display::Backend::Sdl;
    std::string exePath;      // empty: the running executable
    std::string commandLine;  // the arguments joined by single blanks
    bool noSplash = false;    // --nosplash (the command line may also say "/NOSPLASH")
    int windowed = -1;        // -1: the saved option; 1: --windowed; 0: --fullscreen
    std::string dataFolder;   // --data DIR; empty: found from the executable
};

// Everything up to the main loop: single-instance guard, paths, options, resolution,
// main window, random seed, splash or UM_SETUP_SCREEN. Returns false when the program
// must not go on: another copy runs (`exitCode` 0, nothing said or written), or start-up
// failed (`exitCode` START_FAILED, the reason on standard error, shutDown has run).
bool startUp(const StartOptions& options, int& exitCode);

// The exit sequence: options written, main window destroyed, everything released.
void shutDown();

// The exit code of a command line the game does not understand (usage on standard error).
constexpr int USAGE_ERROR = 2;

// The whole program from the command line. Returns the process exit code: 0 after Exit or
// when another copy runs, USAGE_ERROR for an unknown option, START_FAILED when the start failed, 128 + the signal after a
// SIGTERM, SIGINT or SIGHUP.
int quorvanMain(int argc, char** argv);

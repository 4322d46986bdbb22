#pragma once
// Start-up, the main loop and shut-down.

// The whole program: single-instance guard, paths, options, main window, loop, shut-down.
// Returns the process exit code.
int quorvanMain(int argc, char** argv);

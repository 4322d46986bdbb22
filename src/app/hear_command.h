#pragma once
// `quorvan --hear FILE.wav [--airport FILE.apt]`: one recorded utterance heard without a
// screen, the order printed in the trace's orders form without the time, or SAY AGAIN.

// Runs the command for the arguments after the program name; the exit code (0 heard, 2
// for a bad command line, a file that cannot be read or no speech model). Called by
// quorvanMain when the first argument is --hear.
int hearCommand(int argc, char** argv);

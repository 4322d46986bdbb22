/*
 * Defines the program-wide state with its values before start-up.
 */
#include "support/globals.h"

int running = 0;
int paused = 0;
int screenWidth = 800;
int screenHeight = 600;
int desktopWidth = 0;
int desktopHeight = 0;
int displayBpp = 32;

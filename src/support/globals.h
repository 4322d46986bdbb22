#pragma once
// Program-wide state shared by the game's parts.

extern int running;        // 1 while a shift is in progress (also while paused)
extern int paused;         // 1 while the running shift is paused
extern int screenWidth;    // the game's resolution: 800 x 600 or 1024 x 768
extern int screenHeight;
extern int desktopWidth;   // the display's size when the program started
extern int desktopHeight;
extern int displayBpp;     // colour depth of the display (at least 16)

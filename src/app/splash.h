#pragma once
// The opening show: a copy of the desktop covers the screen while the scroll sound plays,
// slides down like a curtain to uncover the splash picture, the fade music plays, and the
// game screen is set up when the splash window goes. Two desktop-sized popups make it: the
// slide window (Vesk_SLIDE, on top) with the desktop copy and the splash window
// (Vesk_SPLASH) behind it with grf/splash.grf.
#include <cstddef>
#include <cstdint>

#include "platform/drawing/surface.h"
#include "platform/windows/window.h"

// Class names (and titles) of the two windows of the show.
extern const char* const SLIDE_WINDOW_CLASS;
extern const char* const SPLASH_WINDOW_CLASS;

// The splash state: the two windows (0 once gone), who hears UM_SETUP_SCREEN when the splash
// window goes, the desktop copy and the splash picture, and whether clicks on the slide count yet.
extern wm::WindowId slideWindow;
extern wm::WindowId splashWindow;
extern wm::WindowId splashNotifyWindow;
extern Bitmap desktopCopy;
extern Bitmap splashPicture;
extern bool slideArmed;

// Colour of the plain desktop slid away when no picture of the real one can be had.
constexpr Pixel PLAIN_DESKTOP = 0x1C2430;

// Takes the picture of the desktop from the display, before the program shows any window of
// its own; where none can be had the show slides a plain dark desktop. Called by start-up
// right after the display is open, when the splash will be shown.
void keepDesktopPicture();

// Starts the show: checks its three files, makes both windows (desktop-sized, the slide on
// top showing the desktop copy) and posts UM_SPLASH_SHOW to the splash window. False when a
// file is missing or a window cannot be made; start-up then ends the program. Called by
// start-up without "/NOSPLASH", after it has set splashNotifyWindow.
bool startSplash();

// Forgets whatever the show left (windows, pictures, classes). Called at shut-down.
void releaseSplash();

// Length of the still phase for a desktop width: 9 s from 1024 pixels, 13 s from 800, else 17 s.
uint32_t stillPhaseMs(int desktopWidth);

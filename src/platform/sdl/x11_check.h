#pragma once
// A question for the X server that SDL cannot answer, kept apart from SDL's headers (X11's
// macros clash with the game's names).

namespace display::detail {

// True when an X window manager runs on the display SDL uses ($DISPLAY). Without one, SDL's
// full-screen request waits ~100 ms for an answer that never comes (Xvfb, kiosks), so the SDL
// backend covers the desktop with a bare window instead. Asked when full screen is made.
bool x11WindowManagerRuns();

}  // namespace display::detail

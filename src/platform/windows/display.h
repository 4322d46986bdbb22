#pragma once
// The display: which backend shows the screen picture and feeds input, the desktop's size,
// full screen or windowed, and presenting the picture. The program picks the SDL backend,
// the tests the headless one.
#include <string>

#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

namespace display {

enum class Backend { Sdl, Headless };

// A width and height in pixels.
struct Size {
    int width = 0, height = 0;
    friend bool operator==(Size, Size) = default;
};

// Starts a backend: SDL video (false, with the reason on standard error and in lastError(), when
// it cannot start) or the headless one (also switches to the virtual clock). Called first at start-up.
bool openDisplay(Backend backend);
// The backend in use (Headless until openDisplay succeeded with Sdl).
Backend backend();
// True after openDisplay succeeded.
bool displayOpen();
// Why the last openDisplay or initDisplay failed.
std::string lastError();

// The desktop's size in pixels, known once the display is open (start-up chooses the resolution by it).
Size desktopSize();
// The desktop's colour depth in bits per pixel.
int displayDepth();

// Takes a picture of the whole desktop as it looks now, desktopSize() large: under SDL on X11
// from the X server's root window. False where none can be had (Wayland, other drivers, the
// headless backend). Start-up calls it for the splash before the game shows any window.
bool captureDesktop(Surface& out);

// Makes the game's screen: a screen picture of width x height (wm::screen()) and, under SDL, the
// window that shows it, full screen (a borderless desktop-sized window, picture scaled with its
// aspect kept) or windowed (a window of the game's size, scaled up on a dense screen). The real
// display mode is never changed. Called once the resolution is chosen; may be called again.
bool initDisplay(int width, int height, bool fullScreen);
// Switches between full screen and windowed.
bool setFullScreen(bool fullScreen);
bool isFullScreen();
// Minimizes or restores the program's window (the game's minimize command and the desktop's).
void minimizeWindow();
void restoreWindow();
bool isMinimized();
// The title of the program's window on the desktop.
void setWindowTitle(const std::string& title);
// The icon of the program's window.
void setWindowIcon(const Surface& icon);

// Shows the screen picture's changed rectangles if any, at most once per display refresh (a call
// between refreshes leaves them for the next one). Called from the main loop and by wm::waitMessage.
// Returns true if it showed something.
bool present();
// How many times present() showed something since the screen was made.
int presentCount();
// Milliseconds until present() may show again (0: now).
int msUntilPresent();

// Reads new input into the window system; called by wm::peekMessage. Never blocks.
void pollEvents();
// Blocks for input for at most timeoutMs (-1: for ever); returns true if input may be there.
// Called by wm::waitMessage when the queue is empty.
bool waitEvents(int timeoutMs);

// Draws the screen picture the way the last present showed it and reads the result back at the
// window's size (SDL: the renderer's output; headless: the picture itself). Tests call it.
bool readBack(Surface& out);

// Closes the program's window and the backend. Called at shut-down.
void closeDisplay();

}  // namespace display

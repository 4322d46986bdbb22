#pragma once
// The headless backend's controls for tests: injected keys, text and mouse, the desktop it
// pretends to have, a hook that runs whenever the program would wait, and the screen picture.
#include <functional>
#include <string>

#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

namespace headless {

// Mouse buttons for the injection calls.
enum Button { LEFT = 0, RIGHT = 1, MIDDLE = 2 };

// Presses and releases a virtual key (Alt, Shift, Control too; hold them around other keys).
void keyDown(int vk);
void keyUp(int vk);
// Presses and releases a key (keyDown + keyUp), typing `typed` with it when not 0.
void pressKey(int vk, char typed = 0);
// Types Windows-1252 text: each character a key press that types it.
void typeText(const std::string& cp1252);
// Moves the mouse to a screen point (game pixels).
void mouseMove(int x, int y);
// Presses or releases a button at a screen point (moving the mouse there first).
void mouseDown(int x, int y, Button button = LEFT);
void mouseUp(int x, int y, Button button = LEFT);
// A click (down and up) and a double click (two clicks at once on the clock).
void click(int x, int y, Button button = LEFT);
void doubleClick(int x, int y, Button button = LEFT);
// The desktop's focus given to or taken from the program, and its close button.
void setAppActive(bool active);
void requestClose();

// What the pretend desktop is: its size and colour depth (before start-up reads them).
void setDesktop(int width, int height, int depth = 32);

// Called whenever wm::waitMessage finds nothing to do: the test injects input here or advances the
// clock. Without a hook, a wait for ever with no timer posts the quit (nothing could ever wake it).
void setWaitHook(std::function<void()> hook);

// The screen picture and one of its pixels.
const Surface& screenSurface();
Pixel screenPixel(int x, int y);
// Writes the screen picture as a PNG file; false on failure.
bool saveScreenPng(const std::string& path);
// How many times present() showed something since the display was made.
int presentCount();

}  // namespace headless

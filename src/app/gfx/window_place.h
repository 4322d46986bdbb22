#pragma once
// Placing windows on the game screen.
#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"

// Centres a window on `target` (null: the whole game screen) without changing its size
// or its place in the stack. A window that does not fit is pushed back to x or y 0,
// never to the target's own left or top.
void centreWindow(wm::WindowId window, const Rect* target = nullptr);

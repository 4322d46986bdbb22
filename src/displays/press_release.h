#pragma once
// The press release after a collision: the authority's memo over the whole screen, blaming
// the controller, closable by a key or a click once it has stood for a second.
#include <array>
#include <ctime>
#include <string>

#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"

struct Plane;

// Opens the memo for the collision of `hit` (the plane that was there) and `moving`; returns
// at once. Called by the end of a shift after a collision, through its press-release step.
void showPressRelease(const Plane& hit, const Plane& moving);

// The memo window (0 while none is open).
wm::WindowId pressReleaseWindow();

// Where the white sheet stands on a screen of the given size.
Rect memoSheetRect(int screenW, int screenH);

// The three texts of the memo as they are drawn: the date line, the report, the paragraph on
// the controller. Called by the painting (and the tests).
std::array<std::string, 3> pressReleaseTexts(const Plane& hit, const Plane& moving, const std::tm& today);

// A date as "Monday, March 05, 2001": English names whatever the user's locale says.
std::string formatMemoDate(const std::tm& date);

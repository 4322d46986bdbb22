#pragma once
// The colours that tell the planes' states apart, and the colour-blind-safe set the player can
// choose instead (Options menu, ColourSafe in the options file). The safe set keeps every pair
// that must differ well apart for red-blind, green-blind and blue-blind eyes as well as for
// normal ones: white planes, an amber selection, sky blue for success, vermilion for a near
// miss, yellow for a warning.
#include <cstddef>

#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

// 1: the colour-blind-safe colours are used. Read from and written to the options file.
extern int ColourSafe;

namespace safe {
constexpr Colour PLANE = rgb(255, 255, 255);
constexpr Colour SELECTED = rgb(255, 200, 40);
constexpr Colour SUCCESS = rgb(86, 180, 233);
constexpr Colour NEAR_MISS = rgb(213, 94, 0);
constexpr Colour ANNOUNCED = rgb(140, 140, 140);
constexpr Colour WARNING = rgb(240, 228, 66);
}  // namespace safe

// The ring round a plane with event mark `mark` (-1 warning, 1 success, 2 near miss; black for
// none). Asked by the radar for every marked plane it draws.
Colour ringColour(int mark);

// The colour a lit lamp shows in the safe set: 0 the green lamp, 1 the yellow, 2 the red.
// The lamps tint their bright pictures with it.
Colour safeLampColour(int lamp);

// `bright` tinted to `colour`: each pixel keeps its lightness, the hue becomes the colour's.
// Called by the lamps when they load their pictures.
Bitmap tintedLamp(const Bitmap& bright, Colour colour);

#pragma once
// Small routines shared by every part of the game.
#include <string>

// "%02d:%02d" of seconds / 60 and seconds mod 60: 125 -> "02:05", 3600 -> "60:00".
std::string formatMinSec(int seconds);

// a / b, or 0 when b is 0 (truncating toward zero).
int divOrZero(int a, int b);
// a mod b with the sign of a, or 0 when b is 0.
int modOrZero(int a, int b);

// A point of the source rectangle mapped linearly into the destination rectangle;
// a zero-wide (or zero-high) source maps to the destination's middle on that axis.
struct MappedPoint {
    int x, y;
};
MappedPoint mapPoint(int dstLeft, int dstTop, int dstRight, int dstBottom, int srcLeft, int srcTop,
                     int srcRight, int srcBottom, int x, int y);

// The program folder (the executable's folder, ending in "/"): set once at start-up.
extern std::string programFolder;

// programFolder followed by the relative path ("snd/select.snd"). A "\" in the relative
// path is taken as "/".
std::string dataPath(const std::string& relative);

#pragma once
// The celebration of a new high score: a black screen with the congratulations picture and the
// fireworks video in its right part, its soundtrack with it; then the table with the new entry.
#include "platform/drawing/geometry.h"
#include "platform/video/video.h"
#include "platform/windows/window.h"

// Opens the celebration for the entry at `rank` (0 to 9); returns at once. The window closes
// when the video ends, or on a key or click once it has stood five seconds; the table then
// opens with the rank highlighted. Called by the result of a finished shift.
void showNewHighScore(int rank);

// The celebration window (0 while none is open), and the video playing in it (0: none).
wm::WindowId highScoreVideoWindow();
plat::VideoId highScoreVideo();

// Where the 600 x 240 picture stands, and the video's top-left corner, on a screen of that size.
Rect highScorePictureRect(int screenW, int screenH);
Point highScoreVideoCorner(int screenW, int screenH);

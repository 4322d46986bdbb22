#pragma once
// The high-score table: recording the result of a finished shift in hiscore.dat, and the
// whole-screen table window (dialog 155) with its picture, its striped navy frame, the ten
// lines and the Delete Scores button.
#include <cstdint>

#include "platform/drawing/geometry.h"

// Offers a finished shift's score to the table, with the controller's name and the loaded
// airport's name. The rank 0..9 the entry got, or -1 when it did not enter (a score of 0, a
// score not above the lowest of a full table, a missing or damaged file, which is reported).
// Called by the result of a shift when its final line has scrolled past.
int recordHighScore(uint16_t score, const char* controllerName);

// Shows the table modally over the main window until OK, the line `highlightRank` in red
// (-1: none), with the table music; afterwards the idle music when no shift runs. Called by
// the Show Hi Scores command and after a shift's result (from the new-high-score video).
void showHighScores(int highlightRank);

// The top-left of the 689 x 600 table picture, centred on the game screen.
Point highScorePictureCorner();

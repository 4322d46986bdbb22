#pragma once
// The two ends of a shift the rules can bring: every plane is down or out (the final
// score is queued on the ticker and recorded once it has scrolled past), or two planes
// collided (the circles, the authority's music and the press release).

// The handler of UM_GAME_OVER: `result` 0 the shift is finished, -1 two planes collided.
// Called by the main window.
void onGameOver(int result);

// Records the final score of a finished shift and shows the table (the entry in red when
// it got in). Called by the UM_SHOW_RESULT handler after the shift has ended.
void offerFinalScore();

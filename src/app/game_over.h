#pragma once
// The two ends of a shift the rules can bring: every plane is down or out (the final
// score is queued on the ticker and recorded once it has scrolled past), or two planes
// collided (the circles, the authority's music and the press release).

// The command that shows the debrief of the shift that has just ended.
enum : int { CMD_SHOW_DEBRIEF = 4117 };

// The handler of UM_GAME_OVER: `result` 0 the shift is finished, -1 two planes collided.
// Called by the main window.
void onGameOver(int result);

// Records the final score of a finished shift and shows the table (the entry in red when
// it got in); a replayed shift's score is not recorded again. Called by the UM_SHOW_RESULT handler after the shift has ended.
void offerFinalScore();

// The shift's own closing screens are gone (the table after the result, the memo after a
// collision): the debrief follows, unless the option Debrief is 0. Called by the table's
// callers and the memo.
void shiftScreensClosed();

// Shows the debrief noted when the shift ended, and replays the shift from the line the
// player chose there. Command CMD_SHOW_DEBRIEF.
void showPendingDebrief();

#pragma once
// The single-instance guard: only one copy of the game runs for a user at a time.

// Takes the guard "QRVN_MUTEX" (an advisory lock in the user's runtime folder) for the
// life of the process. False when another copy holds it: that copy must exit at once
// without writing anything.
bool takeInstanceGuard();

// Lets the guard go (at exit, and between runs in tests).
void releaseInstanceGuard();

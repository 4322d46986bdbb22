#pragma once
// The single-instance guard: only one copy of the game runs for a user at a time.
#include <string>

// The folder the guard's lock file lives in: the user's runtime folder (XDG_RUNTIME_DIR) when
// only the user can write there, else the user's own cache folder (XDG_CACHE_HOME or ~/.cache,
// then "quorvan" in it, made with mode 0700). A folder that is a link, owned by someone else, or
// writable by the group or others is refused. Empty when no such place exists.
std::string instanceGuardFolder();

// Takes the guard "QRVN_MUTEX" (an advisory lock in instanceGuardFolder) for the life of the
// process, and listens beside it for a later start knocking (the game's window then comes to
// the front). False when another copy holds it: this one has knocked on it and must exit at
// once without writing anything. With no safe place for the lock it says so on standard error and answers true:
// the game then runs without a guard rather than not at all.
bool takeInstanceGuard();

// Lets the guard go (at exit, and between runs in tests).
void releaseInstanceGuard();

// Knocks on the running copy: one byte into the pipe "QRVN_KNOCK" it listens to, which brings
// its window to the front. False when no copy listens. Called by takeInstanceGuard when the
// guard is held; the tests call it too.
bool knockOnRunningCopy();

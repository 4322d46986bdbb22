#pragma once
// The quit signals: SIGTERM, SIGINT and SIGHUP end the game at once, whatever window or loop
// is open. The handler only notes the signal (and wakes a backend blocked in its wait); the
// message queue turns it into the quit, which every modal and nested loop gives way to and the
// outermost loop takes, so shut-down runs as after Exit and the options are written.
#include <functional>

namespace wm {

// Catches SIGTERM, SIGINT and SIGHUP from now on. Called once by start-up.
void catchQuitSignals();
// Gives the three signals back their default action. Called at the end of shut-down.
void releaseQuitSignals();

// The signal caught and not yet taken (0: none). Asked by the queue's wait.
int caughtQuitSignal();
// Takes the caught signal (0: none), so that it is acted on once. peekMessage calls it and
// posts the quit with code 128 + the signal.
int takeQuitSignal();

// Called on a thread of its own when a signal arrives, to wake a backend blocked in its wait
// (the SDL backend pushes an event). Null: nothing to wake. Set by the backend when it opens.
void setQuitSignalWaker(std::function<void()> waker);

}  // namespace wm

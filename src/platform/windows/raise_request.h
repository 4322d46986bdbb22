#pragma once
// A request to bring the game's window to the front, made from outside the game's loop (a
// second start of the game knocks on the running one). The request is only noted and the
// backend's wait woken; the backend acts on it in its next poll, on the game's own thread.
#include <functional>

namespace wm {

// Asks for the game's window to come to the front. Safe from any thread. Called by the
// single-copy guard's watcher when a second start knocks.
void requestRaise();

// Takes the request: true once for each time one was made since. The SDL backend asks in
// every poll of its events; tests ask to see that a knock arrived.
bool takeRaiseRequest();

// Called (on the requesting thread) to wake a backend blocked in its wait. Null: nothing to
// wake. Set by the backend when it opens.
void setRaiseWaker(std::function<void()> waker);

}  // namespace wm

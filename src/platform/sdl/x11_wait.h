#pragma once
// Waiting for the game's input on the X connection itself. SDL's own wait asks the X library
// a dozen times over on every wake, each a read on the connection; a running shift wakes the
// loop some 250 times a second (the sweep, the ticker), so the SDL backend waits here instead:
// one poll of the connection and of a wake-up counter the other threads can bump.
// Kept apart from SDL's headers (X11's macros clash with the game's names).
struct SDL_Window;

namespace display::detail {

// Takes the X connection of SDL's window; false (and the SDL backend keeps SDL's wait) when
// the window is not on X11 or no wake-up counter can be made. Called once the window exists.
bool x11WaitAttach(SDL_Window* window);
// Forgets the connection; called before the window goes.
void x11WaitDetach();
// True while attached.
bool x11WaitAttached();
// Sends what the X library holds back, then blocks until the X connection has input (or the
// X library already holds some), a wake came, or timeoutMs passed (-1: for ever). True when
// woken by input or a wake. Called by the SDL backend's wait.
bool x11WaitForInput(int timeoutMs);
// True when the X connection has input waiting or the X library holds some already (a poll
// that does not wait, no read). The SDL backend asks SDL for input only then, or now and then.
bool x11InputWaiting();
// Ends a wait from any thread (the quit signal's watcher, a second start of the game).
void x11WaitWake();

}  // namespace display::detail

#pragma once
// Choose Airport (dialog 115): the usable airports of the catalogue in a list.
#include "platform/windows/window.h"

// Shows the names of the airport catalogue (built by the New Game dialog) and lets the
// player pick one. Returns the chosen entry's index, or -1 for Cancel or no choice.
// Called by the New Game dialog's "&Choose..." button, with the main window as owner.
int runChooseAirportDialog(wm::WindowId owner);

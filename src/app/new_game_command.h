#pragma once
#include <string>

// The New Game command: from the dialog to a running shift.

// Ends a running shift (after message 5), runs the New Game dialog, loads the chosen
// airport, builds the shift, welcomes the controller on the ticker and starts the game
// music. Called by dispatchCommand for "&New Game...".
void newGameCommand();

// Loads `airportFile` (in the apt folder) with the options as they stand, builds a shift
// of `skill`, welcomes the controller named in the airspace and starts the game music,
// with no dialog. False when the airport cannot be loaded. The demo starts its shifts so.
bool startShiftAt(const std::string& airportFile, int skill);

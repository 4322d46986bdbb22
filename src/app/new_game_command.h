#pragma once
// The New Game command: from the dialog to a running shift.

// Ends a running shift (after message 5), runs the New Game dialog, loads the chosen
// airport, builds the shift, welcomes the controller on the ticker and starts the game
// music. Called by dispatchCommand for "&New Game...".
void newGameCommand();

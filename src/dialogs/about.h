#pragma once
// The two boxes of the Help menu: About (133), the about picture with the version in its
// corner, and Demo Help (157), four paragraphs on how to play.

// Shows the About box modally over the main window until OK. Called by the About command.
void showAbout();

// Shows the help dialog modally over the main window until OK or its close box. Called by
// the Demo Help command.
void showHelp();

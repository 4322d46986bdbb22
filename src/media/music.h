#pragma once
// The background music: one MIDI piece from the mci folder at a time, played once or looped. The
// hidden Vesk_MIDI window gets the player's end-of-piece notice and starts a looped piece again.
// The option Music switches all of it.
#include <string>

#include "platform/sound/music.h"
#include "platform/windows/window.h"

// Class and title of the hidden music window, and its child id under the main window.
extern const char* const MUSIC_WINDOW_CLASS;
constexpr int MUSIC_WINDOW_ID = 513;

// The music state: the piece playing (0: none), whether it loops, and its path for the restart.
extern plat::MidiId pieceDevice;
extern int loopFlag;
extern std::string piecePath;
// The hidden Vesk_MIDI window (0 before initMusic and after it is destroyed).
extern wm::WindowId musicWindow;

// Makes the hidden Vesk_MIDI window as child 513 of the main window. True when it exists (the
// caller ignores it). Called while the main window is made, right after initSound.
bool initMusic(wm::WindowId mainWindow);
// Forgets the window class. Called at the program's tear-down, after the main window is gone.
void shutDownMusic();
// Stops what plays and starts `relativePath` (from the program folder), looped when `loop` is 1.
// Does nothing and answers false while Music is 0; false too when the piece cannot be played.
bool playMusic(const std::string& relativePath, int loop);
// Stops the piece, if any; its notice, should one still come, is ignored.
void stopMusic();
// True from a successful playMusic until the piece ends or is stopped.
bool isMusicPlaying();

// After the Music option was flipped: off stops the music; on plays the game piece once while a
// shift runs, else the idle piece once. Called by the Music menu command.
void musicOptionChanged(bool shiftRunning);

/*
 * Plays one piece at a time through a single device handle, with a hidden window receiving the
 * end-of-piece notice. playMusic closes the old piece before opening the next, and the window
 * procedure either lets a finished piece end or passes the stored path back to playMusic.
 * initMusic has to run first, so that notices have a window to go to.
 */
#include "media/music.h"

#include "support/options.h"
#include "support/util.h"

const char* const MUSIC_WINDOW_CLASS = "Vesk_MIDI";

plat::MidiId pieceDevice = 0;
int loopFlag = 0;
std::string piecePath;
wm::WindowId musicWindow = 0;

namespace {

// The music window's only jobs: the end of a piece, and silence when it goes.
intptr_t musicWindowProc(wm::WindowId w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case plat::MM_MCINOTIFY:
        // Notices of stopped or replaced pieces change nothing.
        if (wparam != plat::MCI_NOTIFY_SUCCESSFUL || pieceDevice == 0 || lparam != pieceDevice) return 0;
        // Closed by hand because stopMusic would also clear loopFlag, which the next test still
        // needs.
        plat::closeMidi(pieceDevice);
        pieceDevice = 0;
        if (loopFlag) playMusic(piecePath, 1);
        return 0;
    case wm::WM_DESTROY:
        stopMusic();
        musicWindow = 0;
        return 0;
    default:
        return wm::defaultWindowProc(w, msg, wparam, lparam);
    }
}

}  // namespace

bool initMusic(wm::WindowId mainWindow) {
    pieceDevice = 0;
    loopFlag = 0;
    // Already known from an earlier run of the window: the class stays as it was.
    wm::registerClass({MUSIC_WINDOW_CLASS, musicWindowProc, nullptr, false});
    musicWindow = wm::createWindow(MUSIC_WINDOW_CLASS, MUSIC_WINDOW_CLASS, wm::WS_CHILD, Rect{0, 0, 0, 0},
                                   mainWindow, MUSIC_WINDOW_ID);
    return musicWindow != 0;
}

void shutDownMusic() {
    stopMusic();
    wm::unregisterClass(MUSIC_WINDOW_CLASS);
}

bool playMusic(const std::string& relativePath, int loop) {
    if (!Music) return false;
    // Has to come before loopFlag is set, since stopping a piece resets it to 0.
    stopMusic();
    loopFlag = loop;
    piecePath = relativePath;
    plat::MidiId piece = plat::openMidi(dataPath(relativePath));
    if (!piece) return false;
    // Stored before playing starts, so that stopMusic can close the piece if playMidi fails.
    pieceDevice = piece;
    if (!plat::playMidi(piece, musicWindow)) {
        stopMusic();
        return false;
    }
    return true;
}

void stopMusic() {
    if (!pieceDevice) return;
    plat::closeMidi(pieceDevice);
    pieceDevice = 0;
    loopFlag = 0;
}

bool isMusicPlaying() { return pieceDevice != 0; }

void musicOptionChanged(bool shiftRunning) {
    if (!Music) {
        stopMusic();
        return;
    }
    playMusic(shiftRunning ? "mci/game.mci" : "mci/idle.mci", 0);
}

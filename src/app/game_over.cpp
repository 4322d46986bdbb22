/*
 * Closes a shift in one of two ways. A collision ends it at once through endShift and hands copies
 * of both planes to the press release. A finished shift only queues its score line and marks the
 * result as pending; offerFinalScore records the score later, when showResult calls it.
 */
#include "app/game_over.h"

#include <algorithm>
#include <string>

#include "app/commands.h"
#include "app/game.h"
#include "dialogs/hiscores.h"
#include "displays/ticker.h"
#include "media/music.h"
#include "media/sound.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "support/messages.h"

void onGameOver(int result) {
    running = 0;
    if (mainWindow) wm::setCapture(mainWindow);
    stopMusic();
    ShiftHooks& hooks = shiftHooks();
    if (result < 0) {
        stopAllSounds();
        clearTicker();
        playSoundFile("snd/collide.snd");
        // Copies: endShift below may clear what the rules point at.
        Plane first = airspace.collidedA ? *airspace.collidedA : Plane{};
        Plane second = airspace.collidedB ? *airspace.collidedB : Plane{};
        if (airspace.collidedA) collisionEffect(first);
        playMusic("mci/faa.mci", 0);
        endShift();
        if (hooks.pressRelease) hooks.pressRelease(first, second);
        return;
    }
    clearTicker();
    if (hooks.clearStrips) hooks.clearStrips();
    postTicker(formatMessage(30, {long(airspace.score), long(airspace.possibleScore)}), TICKER_INFO);
    setResultPending(true);
}

void offerFinalScore() {
    // The score is recorded in 16 bits: -50 becomes 0 and 70000 becomes 65535, where the cast
    // alone would wrap them around.
    const int score = std::clamp(airspace.score, 0, 65535);
    const int rank = recordHighScore(static_cast<uint16_t>(score), airspace.controllerName);
    ShiftHooks& hooks = shiftHooks();
    if (rank >= 0 && hooks.newHighScore) {
        hooks.newHighScore(rank);  // the celebration, which shows the table after it
        return;
    }
    showHighScores(rank);
}

#include "app/game_over.h"

#include <algorithm>
#include <string>

#include "app/commands.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/replay_log.h"
#include "dialogs/debrief.h"
#include "dialogs/hiscores.h"
#include "displays/ticker.h"
#include "media/music.h"
#include "media/sound.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "support/messages.h"

namespace {

// The debrief of the shift that has just ended, until it is shown.
struct PendingDebrief {
    bool on = false;
    DebriefShift shift;
    bool haveLog = false;
    ShiftLog log;
};
PendingDebrief pending;

// The shift that ended was a replay: its score was recorded when it was played.
bool replayEnded = false;

void noteDebrief() {
    pending = PendingDebrief{};
    if (!Debrief) return;  // nothing to show: the log is not read again
    pending.on = true;
    pending.shift = debriefOf(airspace);
    pending.haveLog = endedShiftLog(pending.log);
}

}  // namespace

void onGameOver(int result) {
    noteDebrief();  // before the end of the shift clears what it names
    replayEnded = replayRunning();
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
        hooks.pressRelease(first, second);
        return;
    }
    clearTicker();
    hooks.clearStrips();
    postTicker(formatMessage(30, {long(airspace.score), long(airspace.possibleScore)}), TICKER_INFO);
    setResultPending(true);
}

void offerFinalScore() {
    const int score = std::clamp(airspace.score, 0, 65535);
    const int rank = replayEnded ? -1 : recordHighScore(static_cast<uint16_t>(score), airspace.controllerName);
    if (rank >= 0) {
        shiftHooks().newHighScore(rank);  // the celebration, which shows the table after it
        return;
    }
    showHighScores(rank);
    shiftScreensClosed();
}

void shiftScreensClosed() {
    if (!pending.on) return;
    if (!mainWindow) {
        pending = PendingDebrief{};
        return;
    }
    wm::postMessage(mainWindow, wm::WM_COMMAND, wm::makeWParam(CMD_SHOW_DEBRIEF, 0), 0);
}

void showPendingDebrief() {
    if (!pending.on) return;
    const PendingDebrief shown = std::move(pending);
    pending = PendingDebrief{};
    if (running) return;  // a new shift came first: this one's debrief is past
    const int lineTime = showDebrief(shown.shift, shown.haveLog);
    if (lineTime >= 0 && shown.haveLog) replayShiftFromLine(shown.log, lineTime);
}

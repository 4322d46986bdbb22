#include "app/new_game_command.h"

#include <string>

#include "app/commands.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/shift_settings.h"
#include "app/spoken_orders.h"
#include "dialogs/new_game.h"
#include "media/music.h"
#include "media/sound.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/outward.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

// The ticker kind of the welcome line: information.
constexpr int TICKER_INFORMATION = 13;
// The lamp state with every lamp out.
constexpr int LAMPS_OUT = 3;

// Everything the new shift needs once its airport is loaded.
void startShift(int skill) {
    shiftHooks().rebuildRadar();  // composing the background also shows the radar
    newShift(airspace, skill);
    spokenOrdersNewShift();
    const int first = firstArrivalTime(airspace);
    running = 1;
    setPaused(0);
    outward::setLamp(LAMPS_OUT);
    outward::postTicker(formatMessage(31, {std::string(airspace.controllerName), long(first / 60), long(first % 60)}),
                        TICKER_INFORMATION);
}

}  // namespace

void newGameCommand() {
    if (running) {
        if (showNumberedMessage(5, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL) return;
        stopMusic();
        endShift();
        playMusic("mci/idle.mci", 0);
    }
    if (runNewGameDialog(mainWindow, gameSetup) != IDOK) return;

    // The rules read the options as they stand at the start of the shift.
    airspace.settings = shiftSettings();
    noteShiftSeed();
    if (loadAirport(airspace, dataPath(std::string("apt/") + gameSetup.airportFile))) {
        startShift(gameSetup.skill);
        beginShiftLog();  // a shift of the player's own (the demo's are not kept)
    }

    // Even after a failed load: the previous shift's end may have left sounds, the capture
    // and another cursor behind.
    stopAllSounds();
    playMusic("mci/game.mci", 1);
    wm::releaseCapture();
    wm::setCursor(nullptr);
}

bool startShiftAt(const std::string& airportFile, int skill) {
    airspace.settings = shiftSettings();
    if (!loadAirport(airspace, dataPath("apt/" + airportFile))) return false;
    startShift(skill);
    stopAllSounds();
    playMusic("mci/game.mci", 1);
    return true;
}

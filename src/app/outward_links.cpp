// What the rules of the game ask of the world outside sim/, linked to the program's
// displays and devices. A display that is not on the screen yet answers as an empty
// one would: the ticker takes no line, no lamp is lit, nothing is selected.
#include <optional>
#include <utility>

#include "app/game.h"
#include "app/replay_log.h"
#include "displays/clock.h"
#include "displays/flight_panel.h"
#include "displays/lamps.h"
#include "displays/ticker.h"
#include "media/sound.h"
#include "media/voice.h"
#include "platform/windows/clock.h"
#include "sim/outward.h"
#include "support/random.h"
#include "app/gfx/dib.h"
#include "app/gfx/image.h"

// The airport's picture as the radar background will show it.
Bitmap airportPicture;

namespace outward {

// While a log is played silently (a resume, a check before a replay) the rules reach no
// display or speaker.
bool radioHeard() { return !silentOutward; }

bool postTicker(const std::string& text, int kind) { return silentOutward || ::postTicker(text, kind); }

void playPhrase(const std::string& phrase, int voice, int speakerTag, bool noise) {
    if (silentOutward) return;
    // The static before a voice draws from a stream of its own, so the shift's random
    // numbers are the rules' alone and a logged shift plays back the same with or without sound.
    static Random voiceStream{gameRandom().state};
    std::swap(gameRandom().state, voiceStream.state);
    ::playPhrase(phrase.c_str(), voice, speakerTag, noise);
    std::swap(gameRandom().state, voiceStream.state);
}

bool lampIsOn(int lamp) { return !silentOutward && ::lampIsOn(lamp); }

void setLamp(int state) {
    if (!silentOutward) ::setLamp(state);
}

void radarSelect(uint32_t packedPoint) {
    if (silentOutward) return;
    wm::WindowId radar = mainWindow ? wm::childById(mainWindow, ID_RADAR) : 0;
    if (radar) wm::postMessage(radar, UM_RADAR_SELECT, 0, static_cast<intptr_t>(packedPoint));
}

void refreshFlightStrips() {
    if (!silentOutward) ::refreshFlightStrips();
}

void shiftOver(int result, const Plane*, const Plane*) {
    if (mainWindow && !silentOutward) wm::postMessage(mainWindow, UM_GAME_OVER, static_cast<uintptr_t>(result), 0);
}

void decodeAirportPicture(const uint8_t* bytes, uint32_t size) {
    if (silentOutward) return;
    RgbImage image;
    airportPicture = Bitmap();
    if (readImageMemory(image, bytes, size, 1) == 0) imageToBitmap(image, airportPicture);
}

void cloudPictureSize(int index, int& width, int& height) {
    static std::optional<Bitmap> clouds[16];
    static bool loaded[16] = {};
    width = height = 0;
    if (index < 0 || index >= 16) return;
    if (!loaded[index]) {
        clouds[index] = loadBitmapResource(("CLOUD" + std::to_string(index)).c_str());
        loaded[index] = true;
    }
    if (clouds[index]) {
        width = clouds[index]->width;
        height = clouds[index]->height;
    }
}

int voiceCount() { return loggedVoices >= 0 ? loggedVoices : ::voiceCount; }

uint32_t clockMs() { return plat::clockMs(); }

void clockSkipped() {
    if (!silentOutward) clockAfterSkip();
}

void clockReset() {
    if (!silentOutward) clockAfterReset();
}

}  // namespace outward

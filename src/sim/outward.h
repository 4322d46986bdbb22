#pragma once
// Everything the rules of the game ask of the world outside sim/: the radio ticker, the
// pilots' voices, the alert lamps, the radar, the flight strips, the clock display, the
// sound system's voice count and the end of a shift. Each call is declared here and
// defined elsewhere: the program links them to the real displays and devices, the tests
// to a recorder, the trace tool to its own printer.
#include <cstdint>
#include <string>

struct Plane;

namespace outward {

// Queues one radio line with its colour kind (10 good news, 11 fault, 12 emergency,
// 13 information). False when the ticker refused it; the rules go on regardless.
bool postTicker(const std::string& text, int kind);

// False when nobody hears the radio (a headless run with no ticker and no speakers): the
// rules then build no radio line and no phrase, but draw their random numbers as ever.
bool radioHeard();

// Speaks a pilot phrase (one clip code per byte) in `voice` with `speakerTag`; `noise`
// puts a burst of radio static in front. Called for every radio message with a voice.
void playPhrase(const std::string& phrase, int voice, int speakerTag, bool noise);

// True while alert lamp `lamp` (0 green, 1 yellow, 2 red) is lit. Asked before a voice
// is played, so that a lit lamp keeps the radio quiet.
bool lampIsOn(int lamp);

// Lights the lamps to `state` (0 green, 1 yellow, 2 red, 3 all out); yellow and red
// also sound their alarm. Called when a plane is lost.
void setLamp(int state);

// Asks the radar to select the plane at the packed point (x in the low 16 bits, y in the
// high 16 bits, radar pixels). Called when a plane enters and AutoSelect is on.
void radarSelect(uint32_t packedPoint);

// Redraws the flight strips from the planes' present state. Called after each step that
// leaves planes listed.
void refreshFlightStrips();

// The shift is over: 0 when no plane is left (the bonus has been added), -1 when two
// planes collided (`collidedA` the plane that was there, `collidedB` the one that moved
// into it). Called once by the simulation task, which then stops stepping.
void shiftOver(int result, const Plane* collidedA, const Plane* collidedB);

// Hands the airport's embedded JPEG picture to the radar background's decoder. Called by
// loadAirport with bytes inside the loaded file; decode errors are not reported.
void decodeAirportPicture(const uint8_t* bytes, uint32_t size);

// Width and height in radar pixels of cloud picture `index` (0..15); 0 x 0 when the
// picture is missing. Asked while a shift's storms are placed.
void cloudPictureSize(int index, int& width, int& height);

// Number of installed pilot voices (0 when there is no sound or no voice folder). Asked
// once per new shift.
int voiceCount();

// The platform's millisecond clock; wraps like a 32-bit counter. Read by the game clock.
uint32_t clockMs();

// The game clock jumped ahead to the next step: repaint the clock, scope sweep to 15.
void clockSkipped();

// The game clock was set back to 0: empty the scope's dots and repaint clock and scope.
void clockReset();

}  // namespace outward

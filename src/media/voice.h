#pragma once
// Pilot voice phrases: a sentence is a short zero-terminated byte string whose every byte picks
// one recorded clip. Spoken in the plane's own voice folder, after a burst of radio noise, as one
// sound of the sound system.
#include <cstddef>
#include <string>

// Room for a callsign and a message, with its terminating zero.
constexpr size_t VOICE_PHRASE_SIZE = 32;
// A phrase: clip codes 32 to 92, zero-terminated.
using VoicePhrase = char[VOICE_PHRASE_SIZE];

// Clip codes run from FIRST_CLIP_CODE to LAST_CLIP_CODE; CLIP_COUNT names, 15 characters at most.
constexpr int FIRST_CLIP_CODE = 32;
constexpr int LAST_CLIP_CODE = 92;
constexpr int CLIP_COUNT = LAST_CLIP_CODE - FIRST_CLIP_CODE + 1;
using ClipTable = char[CLIP_COUNT][16];
// The clip file of each code, indexed by code minus 32 ("roger.snd" for '4').
extern const ClipTable clipTable;

// Digit 1 to 9: '<' (one) to 'D' (nine).
char digitCode(int digit);
// Altitude 1 to 10 thousand feet: '\'' (1k) to '0' (10k).
char altitudeCode(int thousands);
// Airline 0 to 15 of the airline list: 'M' (united) to '\\' (cessna).
char airlineCode(int airline);
// Heading in degrees: 45 'F' to 315 'L' in steps of 45; 0 and every other value 'E' (turn0).
char headingCode(int degrees);

// Appends one code and keeps the phrase zero-terminated; returns the length it had. A full phrase
// is left as it is. Called by whoever builds a radio message onto a callsign.
size_t appendCode(VoicePhrase& phrase, char code);

// Speaks a phrase in voice folder `voice` (or the SingleSound folder when that option is not -1),
// tagged `speaker`, after 1 to 8 bursts of snd/pnoise.snd when `noise` is set. All or nothing: a
// clip that cannot be loaded (its message is shown) plays nothing of the phrase. False when nothing
// could be played, or Voice is off, or there is no device; true when it started or the speaker was
// still talking. Called by the simulation's radio events and by the executed orders.
// With Voice off the phrase is shown as a caption on the radio line instead.
bool playPhrase(const char* phrase, int voice, int speaker, bool noise);

// What a phrase says, as the player reads it ("United 123, descending to 5,000."); empty when
// a byte names no clip. playPhrase shows it when the voices are off.
std::string phraseCaption(const char* phrase);

#pragma once
// The ear before the recogniser: an utterance as the microphone gave it, made the same for
// every speaker and set: the mains hum taken out, then brought to one level, loud or quiet
// as it was said. The steady hiss is left to the recogniser's own noise removal, which
// tracks it frame by frame in its filter bank: taking it out here first, by the spectrum,
// lost a third more orders in heavy hiss.
#include <cstdint>
#include <vector>

#include "voiceorders/recogniser.h"

// Below this, Hz, there is hum and rumble and no speech.
constexpr double HUM_HZ = 100;
// The level an utterance is brought to: its loudest tenth of a percent at this peak.
constexpr int SPEECH_PEAK = 16000;
// A quiet utterance is lifted at most this much, so that silence stays silence.
constexpr double MOST_GAIN = 40;

// 16 kHz mono samples without what lies below HUM_HZ (two second-order sections). The
// band of the speech itself is all kept: the recogniser's model was made from speech of
// the whole band, and without the hiss of /s/ "six" sounds like "two".
std::vector<int16_t> withoutHum(const std::vector<int16_t>& samples);
// How far the words stand above the steady hiss, in dB: the mean power of the loudest half
// of 20 ms moments against that of the quietest fifth. 60 for a silent background, 0 for
// too short an utterance or one that is all hiss.
double signalToHiss(const std::vector<int16_t>& samples);

// A voice through a radio or a telephone headset keeps nothing between these, Hz: the
// radio band ends at 3.4 kHz. A microphone's holds some tenths of a thousandth of its sound
// there at the least (of the voices of the utterance sets), one through the radio band a
// few ten-millionths at the most, from the hiss.
constexpr double NARROW_BAND_FROM_HZ = 3600;
constexpr double NARROW_BAND_TO_HZ = 4000;
constexpr double NARROW_BAND_SHARE = 1e-5;

// The band the voice of 16 kHz mono samples came through: Narrow when less than
// NARROW_BAND_SHARE of the sound lies between NARROW_BAND_FROM_HZ and NARROW_BAND_TO_HZ
// (by 32 ms windows, each smoothed at its ends so that the loud low band spills nothing
// into the high one).
VoiceBand bandOf(const std::vector<int16_t>& samples);

// The samples scaled so that their loudest tenth of a percent peaks at SPEECH_PEAK (lifted
// at most MOST_GAIN times).
std::vector<int16_t> levelled(const std::vector<int16_t>& samples);

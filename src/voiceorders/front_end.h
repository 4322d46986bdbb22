#pragma once
// The ear before the recogniser: an utterance as the radio or the microphone gave it, made
// the same for every speaker and set: the radio's band kept and the hum and hiss outside it
// dropped, then brought to one level, loud or quiet as it was said.
#include <cstdint>
#include <vector>

// The radio band the orders are heard in, Hz.
constexpr double RADIO_LOW_HZ = 250;
constexpr double RADIO_HIGH_HZ = 3600;
// The level an utterance is brought to: its loudest tenth of a percent at this peak.
constexpr int SPEECH_PEAK = 16000;
// A quiet utterance is lifted at most this much, so that silence stays silence.
constexpr double MOST_GAIN = 40;

// 16 kHz mono samples through the radio band (two second-order sections each side).
std::vector<int16_t> radioBand(const std::vector<int16_t>& samples);
// The radio's steady hiss taken out: its spectrum is learnt from the quietest moments of
// the utterance itself (the mean spectrum of its quietest fifth of moments) and each band of
// every moment kept by how far it stands above that hiss. `strength` scales how much is
// taken; `floor` is the least of a band that is kept.
std::vector<int16_t> withoutHiss(const std::vector<int16_t>& samples, double strength, double floor);

// The samples scaled so that their loudest tenth of a percent peaks at SPEECH_PEAK (lifted
// at most MOST_GAIN times).
std::vector<int16_t> levelled(const std::vector<int16_t>& samples);

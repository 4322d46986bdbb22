#pragma once
// Recorded utterances: a WAV file read into the 16 kHz mono samples the recogniser hears.
#include <cstdint>
#include <string>
#include <vector>

// Reads a 16-bit PCM WAV file of any rate and channel count into 16 kHz mono (channels
// mixed, rate converted linearly). False, with the reason in `why`, for a file that is
// missing or not such a WAV. Used by --hear, simtrace --spoken, the tests and the file
// source of the capture.
bool readWav(const std::string& path, std::vector<int16_t>& samples, std::string& why);

// The same from the bytes of a whole file.
bool decodeWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, std::string& why);

// Converts interleaved 16-bit samples of `rate` and `channels` to 16 kHz mono.
std::vector<int16_t> toSpeechRate(const int16_t* samples, size_t frames, int rate, int channels);

#pragma once
// The real recording device behind platform/sound/capture.h. Only capture.cpp uses it.
#include <cstdint>
#include <string>
#include <vector>

namespace plat::capture_device {

// Opens the default recording device at 16 kHz mono 16-bit, paused; `error` gets the reason
// when there is none (SDL's dummy driver counts as none: it only ever records silence).
bool open(std::string& error);
void close();
// Empties what was gathered and starts recording.
void start();
// Pauses recording and gives what was gathered since start.
std::vector<int16_t> stop();

}  // namespace plat::capture_device

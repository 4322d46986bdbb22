#pragma once
// The real sound device behind platform/audio.h: SDL2_mixer channels fed with sounds converted
// once to the device format. Only audio.cpp and music.cpp use it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/audio.h"

namespace plat::device {

// Opens SDL's audio and the mixer with MIXER_CHANNELS channels; `error` gets SDL's reason.
AudioOpen open(std::string& error);
// Halts everything and closes the mixer and SDL's audio.
void close();
// The format the device was opened with.
DeviceFormat format();

// One sound held in the device's format.
struct Sound;
// Converts the samples once (SDL_BuildAudioCVT); null when the conversion or memory fails.
Sound* makeSound(const uint8_t* samples, size_t length);
// Halts the sound if it plays and frees it.
void freeSound(Sound* sound);
// Plays from the kept position (from the start when it had ended); `channel` is a fixed channel
// or -1 for the first free one among the shared channels. False when none is free.
bool play(Sound* sound, int channel = -1);
void stop(Sound* sound);
bool playing(Sound* sound);
size_t positionSamples(Sound* sound);
size_t lengthSamples(const Sound* sound);
uint64_t latencyUs(const Sound* sound);

// The channel kept for the message-box beeps; the shared channels are the ones below it.
constexpr int BEEP_CHANNEL = MIXER_CHANNELS - 1;

}  // namespace plat::device

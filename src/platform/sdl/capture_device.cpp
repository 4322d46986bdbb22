// The SDL recording device of platform/sound/capture.h: SDL converts whatever the microphone
// gives to 16 kHz mono S16 and calls us on its audio thread with each block; the blocks are
// gathered under the device's lock, up to the longest utterance kept.
#include "platform/sdl/capture_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sound/capture.h"

namespace plat::capture_device {
namespace {

SDL_AudioDeviceID device = 0;
std::vector<int16_t> gathered;  // touched by SDL's thread only under the device lock

void gather(void*, Uint8* stream, int len) {
    const size_t samples = static_cast<size_t>(len) / sizeof(int16_t);
    const size_t room = CAPTURE_MAX_SAMPLES - std::min(CAPTURE_MAX_SAMPLES, gathered.size());
    const size_t take = std::min(samples, room);
    const size_t at = gathered.size();
    gathered.resize(at + take);
    std::memcpy(gathered.data() + at, stream, take * sizeof(int16_t));
}

}  // namespace

bool open(std::string& error) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        error = "no recording device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = CAPTURE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // 32 ms blocks
    want.callback = gather;
    gathered.reserve(CAPTURE_MAX_SAMPLES);
    // No changes allowed: SDL converts the microphone's own format to ours.
    device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        if (error.empty()) error = "no recording device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    error.clear();
    return true;
}

void close() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    gathered.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void start() {
    if (device == 0) return;
    SDL_LockAudioDevice(device);
    gathered.clear();
    SDL_UnlockAudioDevice(device);
    SDL_PauseAudioDevice(device, 0);
}

std::vector<int16_t> stop() {
    if (device == 0) return {};
    SDL_PauseAudioDevice(device, 1);
    SDL_LockAudioDevice(device);
    std::vector<int16_t> out;
    out.swap(gathered);
    SDL_UnlockAudioDevice(device);
    gathered.reserve(CAPTURE_MAX_SAMPLES);
    return out;
}

}  // namespace plat::capture_device

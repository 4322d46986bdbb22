// The SDL2_mixer device of platform/audio.h.
// Implements: opening the default output (44.1 kHz 16-bit stereo asked, whatever the device gives
// taken), sounds converted once from 8001 Hz unsigned 8-bit mono with SDL_BuildAudioCVT (SDL's
// audio streams lose samples on large puts), play from a kept position, stop keeping it, the
// is-playing question, and the time until the mixer first takes a sound's samples.
// Leaves out: volume, panning, looping (the game never asks for them).
#include "platform/sdl/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace plat::device {

struct Sound {
    std::vector<uint8_t> data;  // the converted samples, whole frames
    size_t sourceLength = 0;    // samples at 8001 Hz
    Mix_Chunk chunk{};          // points into `data` from the position it was started at
    int channel = -1;           // channel of the last play
    size_t startByte = 0;       // where in `data` the last play started
    size_t keptByte = 0;        // position kept by stop
    std::atomic<size_t> mixed{0};           // bytes the mixer has taken since the last play
    std::atomic<uint64_t> firstMixCount{0}; // performance counter when it first took some
    uint64_t playCount = 0;                 // performance counter at the last play
    bool halted = false;                    // stopped since the last play
};

namespace {

bool isOpen = false;
DeviceFormat opened;
SDL_AudioCVT toDevice{};
Sound* owners[MIXER_CHANNELS] = {};  // the sound each channel was last started with

// Runs on the mixer's thread for every block it takes from a channel: counts what was taken so a
// stopped sound knows where it stands, and stamps the first block for the latency measure.
void countMixed(int, void*, int len, void* udata) {
    auto* s = static_cast<Sound*>(udata);
    if (s->mixed.load(std::memory_order_relaxed) == 0) {
        s->firstMixCount.store(SDL_GetPerformanceCounter(), std::memory_order_relaxed);
    }
    s->mixed.fetch_add(static_cast<size_t>(len), std::memory_order_relaxed);
}

size_t bytesToSamples(size_t bytes) {
    if (opened.frameBytes == 0 || opened.rate == 0) return 0;
    uint64_t frames = bytes / static_cast<size_t>(opened.frameBytes);
    return static_cast<size_t>(frames * SOUND_RATE / static_cast<uint64_t>(opened.rate));
}

// Where the sound stands now in `data`, from the mixer's count.
size_t currentByte(const Sound* s) {
    size_t at = s->startByte + s->mixed.load(std::memory_order_relaxed);
    size_t frame = static_cast<size_t>(opened.frameBytes);
    return at - at % frame;
}

bool channelHas(int channel, const Sound* s) {
    return channel >= 0 && owners[channel] == s && Mix_Playing(channel) != 0;
}

// The mixer runs a block or more ahead of the loudspeaker, so a sound whose last samples have been
// mixed is still heard until its length has passed since its first block.
bool stillHeard(const Sound* s) {
    uint64_t first = s->firstMixCount.load(std::memory_order_relaxed);
    if (s->halted || first == 0 || opened.rate == 0) return false;
    uint64_t frames = (s->data.size() - s->startByte) / static_cast<size_t>(opened.frameBytes);
    uint64_t end = first + frames * SDL_GetPerformanceFrequency() / static_cast<uint64_t>(opened.rate);
    return SDL_GetPerformanceCounter() < end;
}

}  // namespace

AudioOpen open(std::string& error) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        Mix_Quit();
        return AudioOpen::NoDevice;
    }
    // Blocks of 512 frames (11.6 ms at 44.1 kHz) mix a click within a block or so of the call.
    // A driver that runs ahead of the clock (SDL's dummy one) is evened out by stillHeard.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 512, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Mix_Quit();
        bool busy = error.find("busy") != std::string::npos || error.find("Busy") != std::string::npos;
        return busy ? AudioOpen::DeviceBusy : AudioOpen::NoDevice;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (Mix_AllocateChannels(MIXER_CHANNELS) != MIXER_CHANNELS ||
        SDL_BuildAudioCVT(&toDevice, AUDIO_U8, 1, SOUND_RATE, format, static_cast<Uint8>(channels), rate) < 0) {
        error = SDL_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Mix_Quit();
        return AudioOpen::NoDevice;
    }
    opened = {rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels};
    for (Sound*& o : owners) o = nullptr;
    isOpen = true;
    error.clear();
    return AudioOpen::Ok;
}

void close() {
    if (!isOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mix_Quit();
    for (Sound*& o : owners) o = nullptr;
    isOpen = false;
    opened = {};
}

DeviceFormat format() { return opened; }

Sound* makeSound(const uint8_t* samples, size_t length) {
    if (!isOpen || length == 0 || length > 0x7FFFFFFF / 64) return nullptr;
    auto* s = new (std::nothrow) Sound;
    if (!s) return nullptr;
    SDL_AudioCVT cvt = toDevice;
    cvt.len = static_cast<int>(length);
    try {
        s->data.resize(length * static_cast<size_t>(cvt.len_mult));
    } catch (const std::bad_alloc&) {
        delete s;
        return nullptr;
    }
    std::memcpy(s->data.data(), samples, length);
    cvt.buf = s->data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        delete s;
        return nullptr;
    }
    size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    converted -= converted % static_cast<size_t>(opened.frameBytes);
    if (converted == 0) {
        delete s;
        return nullptr;
    }
    s->data.resize(converted);
    s->sourceLength = length;
    return s;
}

void freeSound(Sound* s) {
    if (!s) return;
    stop(s);
    for (Sound*& o : owners) {
        if (o == s) o = nullptr;
    }
    delete s;
}

bool play(Sound* s, int channel) {
    if (!s || !isOpen) return false;
    if (playing(s)) return true;  // already sounding: carries on
    // A stop keeps its place; a sound that ran out starts again from the top.
    size_t from = s->keptByte < s->data.size() ? s->keptByte : 0;
    if (channel < 0) {
        for (int c = 0; c < BEEP_CHANNEL; ++c) {
            if (Mix_Playing(c) == 0) {
                channel = c;
                break;
            }
        }
        if (channel < 0) return false;
    } else if (Mix_Playing(channel) != 0) {
        Mix_HaltChannel(channel);
    }
    s->chunk.allocated = 0;
    s->chunk.abuf = s->data.data() + from;
    s->chunk.alen = static_cast<Uint32>(s->data.size() - from);
    s->chunk.volume = MIX_MAX_VOLUME;
    s->startByte = from;
    s->keptByte = 0;
    s->halted = false;
    s->mixed.store(0);
    s->firstMixCount.store(0);
    s->playCount = SDL_GetPerformanceCounter();
    // The counter goes on before the channel starts, so the mixer cannot take a block unseen.
    Mix_UnregisterAllEffects(channel);
    if (Mix_RegisterEffect(channel, countMixed, nullptr, s) == 0) return false;
    owners[channel] = s;
    if (Mix_PlayChannel(channel, &s->chunk, 0) < 0) {
        owners[channel] = nullptr;
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    s->channel = channel;
    return true;
}

void stop(Sound* s) {
    if (!s || !isOpen) return;
    bool mixing = channelHas(s->channel, s);
    if (stillHeard(s)) s->halted = true;
    if (!mixing) return;
    s->halted = true;
    Mix_HaltChannel(s->channel);  // under the mixer's lock: no block is taken after this
    size_t at = currentByte(s);
    s->keptByte = at >= s->data.size() ? 0 : at;
}

bool playing(Sound* s) { return s && isOpen && (channelHas(s->channel, s) || stillHeard(s)); }

size_t positionSamples(Sound* s) {
    if (!s) return 0;
    if (playing(s)) return bytesToSamples(currentByte(s));
    if (s->keptByte) return bytesToSamples(s->keptByte);
    return 0;
}

size_t lengthSamples(const Sound* s) { return s ? s->sourceLength : 0; }

uint64_t latencyUs(const Sound* s) {
    if (!s) return 0;
    uint64_t first = s->firstMixCount.load();
    if (first == 0 || first < s->playCount) return 0;
    return (first - s->playCount) * 1000000ull / SDL_GetPerformanceFrequency();
}

}  // namespace plat::device

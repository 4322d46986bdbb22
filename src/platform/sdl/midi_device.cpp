// The music of the real device (platform/sdl/midi_device.h).
// Implements: rendering a piece with the FluidSynth library on a thread, as fast as it goes,
// into 16-bit samples at the device's rate and channels; playing them through the mixer's music
// hook from the start, silence past the end (the window timer tells the end).
// Leaves out: a volume control (one fixed gain for all music), pausing, seeking; the synthesiser's own end report (worked out from the
// file instead) and the ring-out of the last notes past the piece's end.
#include "platform/sdl/midi_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "platform/sdl/audio_device.h"

namespace plat::mididevice {

struct Rendered {
    // Whole frames of the device's channels, allocated up front but left untouched (not zeroed),
    // so memory grows only as far as rendering has got.
    std::unique_ptr<int16_t[]> samples;
    int channels = 2;
    size_t totalFrames = 0;
    std::atomic<size_t> readyFrames{0};  // written by the render thread, read by the mixer's
    std::atomic<bool> cancel{false};
    size_t playFrame = 0;            // only the mixer's thread moves it while the piece plays
    std::thread worker;
};

namespace {

// The synthesiser's library starts a pool of threads per core (they spin a while) to load a
// SoundFont; one thread loads it as fast for the small fonts the game uses.
void oneOpenMpThread() {
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// The piece's samples, block by block, until its end or a cancel.
void renderPiece(Rendered* piece, std::vector<uint8_t> bytes, std::string font, int rate) {
    oneOpenMpThread();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", rate);
        fluid_settings_setnum(settings, "synth.gain", MUSIC_GAIN);
        // The player follows the samples rendered, not the wall clock: as fast as it goes.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        // Only the instruments the piece plays are read from the SoundFont.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings);
    }
    if (synth && fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) player = new_fluid_player(synth);
    if (player && fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        constexpr int BLOCK = 1024;
        int16_t stereo[2 * BLOCK];
        size_t at = 0;
        while (at < piece->totalFrames && !piece->cancel.load(std::memory_order_relaxed)) {
            const int n = static_cast<int>(std::min<size_t>(BLOCK, piece->totalFrames - at));
            // A piece whose player stops early (a cut file) goes on as silence.
            if (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING)
                fluid_synth_write_s16(synth, n, stereo, 0, 2, stereo, 1, 2);
            else
                std::memset(stereo, 0, sizeof stereo);
            int16_t* out = piece->samples.get() + at * size_t(piece->channels);
            for (int i = 0; i < n; ++i) {
                const int16_t l = stereo[2 * i], r = stereo[2 * i + 1];
                if (piece->channels == 1) {
                    out[i] = static_cast<int16_t>((l + r) / 2);
                } else {
                    out[size_t(i) * size_t(piece->channels)] = l;
                    out[size_t(i) * size_t(piece->channels) + 1] = r;
                }
            }
            at += size_t(n);
            piece->readyFrames.store(at, std::memory_order_release);
        }
    }
    if (player) {
        fluid_player_stop(player);
        delete_fluid_player(player);
    }
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    // The synthesiser's SoundFont and voices were this thread's: hand their memory back.
    malloc_trim(0);
}

// The mixer's music hook, on the audio thread: the rendered samples from the play position,
// silence where rendering has not got to or past the end.
void feed(void* udata, Uint8* stream, int len) {
    auto* piece = static_cast<Rendered*>(udata);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t frames = size_t(len) / (sizeof(int16_t) * size_t(piece->channels));
    const size_t ready = piece->readyFrames.load(std::memory_order_acquire);
    size_t n = 0;
    if (piece->playFrame < ready) {
        n = std::min(frames, ready - piece->playFrame);
        std::memcpy(out, piece->samples.get() + piece->playFrame * size_t(piece->channels),
                    n * size_t(piece->channels) * sizeof(int16_t));
        piece->playFrame += n;
    }
    std::memset(out + n * size_t(piece->channels), 0, size_t(len) - n * size_t(piece->channels) * sizeof(int16_t));
}

Rendered* playingNow = nullptr;

void quietLog() {
    static bool done = false;
    if (done) return;
    // The synthesiser speaks of every odd thing in a file or font on standard error.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    done = true;
}

}  // namespace

Rendered* render(const std::vector<uint8_t>& bytes, const std::string& font, uint64_t lengthMs) {
    const DeviceFormat f = device::format();
    // Only 16-bit samples are asked of the device; anything else plays no music.
    if (f.rate <= 0 || f.channels <= 0 || f.frameBytes != 2 * f.channels || font.empty()) return nullptr;
    quietLog();
    auto* piece = new (std::nothrow) Rendered;
    if (!piece) return nullptr;
    piece->channels = f.channels;
    piece->totalFrames = static_cast<size_t>(lengthMs * uint64_t(f.rate) / 1000);
    try {
        piece->samples.reset(new (std::nothrow) int16_t[piece->totalFrames * size_t(f.channels)]);
        if (!piece->samples) {
            delete piece;
            return nullptr;
        }
        piece->worker = std::thread(renderPiece, piece, bytes, font, f.rate);
    } catch (...) {
        delete piece;
        return nullptr;
    }
    return piece;
}

bool play(Rendered* piece) {
    if (!piece) return false;
    halt(nullptr);
    piece->playFrame = 0;  // the mixer is not reading it: no hook is set
    Mix_HookMusic(feed, piece);
    playingNow = piece;
    return true;
}

void halt(Rendered* piece) {
    if (!playingNow || (piece && piece != playingNow)) return;
    Mix_HookMusic(nullptr, nullptr);  // under the mixer's lock: feed is not running after this
    playingNow = nullptr;
}

void release(Rendered* piece) {
    if (!piece) return;
    halt(piece);
    piece->cancel.store(true);
    if (piece->worker.joinable()) piece->worker.join();
    delete piece;
}

size_t framesRendered(const Rendered* piece) { return piece ? piece->readyFrames.load() : 0; }
size_t framesTotal(const Rendered* piece) { return piece ? piece->totalFrames : 0; }

}  // namespace plat::mididevice

// What the player hears at once in a shift: the shift music, a pilot's read-back
// and an alarm, mixed as the sound device mixes them (plain sums at the device's
// rate). Nothing may clip, and the read-back must stand clear of the music.
#include <gtest/gtest.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data_files.h"
#include "media/voice.h"
#include "platform/sdl/midi_device.h"
#include "platform/sound/music.h"

namespace {

namespace fs = std::filesystem;
using qvdata::readAll;
using Wave = std::vector<float>;  // mono, full scale 1.0, at RATE

constexpr int RATE = 44100;

double dB(double x) { return 20 * std::log10(std::max(x, 1e-9)); }
double rms(const Wave& w, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, w.size());
    double sq = 0;
    for (std::size_t i = from; i < to; ++i) sq += double(w[i]) * w[i];
    return to > from ? std::sqrt(sq / double(to - from)) : 0;
}
double peak(const Wave& w) {
    float p = 0;
    for (float v : w) p = std::max(p, std::abs(v));
    return p;
}

// A piece as the game renders it: the system's SoundFont at the game's music gain;
// the louder of the two channels, unclamped, so clipping shows as a value past 1.
Wave renderMusic(const std::string& path) {
    Wave out;
    auto bytes = readAll(qvdata::dataDir() / path);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", RATE);
    fluid_settings_setnum(settings, "synth.gain", plat::mididevice::MUSIC_GAIN);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    if (fluid_synth_sfload(synth, plat::midiSoundFont().c_str(), 1) != FLUID_FAILED) player = new_fluid_player(synth);
    if (player && fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        float left[1024], right[1024];
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
            fluid_synth_write_float(synth, 1024, left, 0, 1, right, 0, 1);
            for (int i = 0; i < 1024; ++i) out.push_back(std::abs(left[i]) > std::abs(right[i]) ? left[i] : right[i]);
        }
    }
    if (player) delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

// 8-bit sound at 8001 Hz brought to the device's rate (linear steps between samples).
Wave deviceRate(const std::vector<std::uint8_t>& s) {
    Wave out;
    if (s.empty()) return out;
    const std::size_t n = s.size() * RATE / qvdata::SAMPLE_RATE;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        double at = double(i) * qvdata::SAMPLE_RATE / RATE;
        std::size_t k = std::min(std::size_t(at), s.size() - 1), k1 = std::min(k + 1, s.size() - 1);
        double f = at - double(k);
        out.push_back(float(((1 - f) * (s[k] - 128) + f * (s[k1] - 128)) / 128.0));
    }
    return out;
}

fs::path snd(const std::string& name) { return qvdata::dataDir() / "snd" / name; }

// A full read-back of one pilot: a long burst of static, then call sign and order.
std::vector<std::uint8_t> readBack(int voice) {
    std::vector<std::uint8_t> all;
    auto noise = readAll(snd("pnoise.snd"));
    for (int i = 0; i < 8; ++i) all.insert(all.end(), noise.begin(), noise.end());
    for (const char* clip : {"united.snd", "seven.snd", "four.snd", "heavy.snd", "turn270.snd", "climbing.snd", "9k.snd"}) {
        auto c = readAll(snd("pcm" + std::to_string(voice)) / clip);
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}

// The pilot's words alone: every clip of the voice, end to end.
Wave speech(int voice) {
    std::vector<std::uint8_t> all;
    for (const char* clip : clipTable) {
        auto c = readAll(snd("pcm" + std::to_string(voice)) / clip);
        all.insert(all.end(), c.begin(), c.end());
    }
    return deviceRate(all);
}

int voices() {
    int n = 0;
    while (n < 21 && fs::exists(snd("pcm" + std::to_string(n)))) ++n;
    return n;
}

// The start of the loudest stretch of `seconds` in the music: where a read-back is hardest to hear.
std::size_t loudest(const Wave& music, double seconds) {
    const std::size_t len = std::size_t(seconds * RATE), step = RATE / 10;
    std::size_t best = 0;
    double most = -1;
    for (std::size_t at = 0; at + len <= music.size(); at += step) {
        double r = rms(music, at, at + len);
        if (r > most) most = r, best = at;
    }
    return best;
}

const char* const EFFECTS[] = {"control.snd", "set.snd", "select.snd", "yellow.snd", "red.snd", "collide.snd", "scroll.snd"};

TEST(SoundMix, EveryPieceStaysBelowFullScale) {
    for (const char* piece : {"mci/idle.mci", "mci/game.mci", "mci/faa.mci", "mci/splash.mci", "mci/fade.mci"}) {
        Wave music = renderMusic(piece);
        ASSERT_GT(music.size(), std::size_t(RATE)) << piece << " did not render";
        std::printf("%-16s RMS %6.1f dBFS, peak %6.1f dBFS\n", piece, dB(rms(music)), dB(peak(music)));
        EXPECT_LT(peak(music), 1.0) << piece;
    }
}

// The loudest stretch of the shift music under the loudest pilot's read-back and
// every alarm, each alarm started at every tenth of a second along the read-back.
TEST(SoundMix, MusicReadBackAndAlarmTogetherDoNotClip) {
    Wave music = renderMusic("mci/game.mci");
    ASSERT_GT(music.size(), std::size_t(10 * RATE));
    int loudVoice = 0;
    double loudPeak = 0;
    for (int v = 0; v < voices(); ++v) {
        double p = peak(deviceRate(readBack(v)));
        if (p > loudPeak) loudPeak = p, loudVoice = v;
    }
    Wave words = deviceRate(readBack(loudVoice));
    const std::size_t at = loudest(music, double(words.size()) / RATE);
    ASSERT_LE(at + words.size(), music.size());
    for (const char* effect : EFFECTS) {
        Wave alarm = deviceRate(readAll(snd(effect)));
        double worst = 0;
        for (std::size_t offset = 0; offset < words.size(); offset += RATE / 10) {
            for (std::size_t i = 0; i < words.size(); ++i) {
                double sum = music[at + i] + words[i] + (i >= offset && i - offset < alarm.size() ? alarm[i - offset] : 0);
                worst = std::max(worst, std::abs(sum));
            }
        }
        std::printf("game music + pcm%d read-back + %-12s peak %6.1f dBFS (effect RMS %6.1f, peak %6.1f)\n",
                    loudVoice, effect, dB(worst), dB(rms(alarm)), dB(peak(alarm)));
        EXPECT_LT(worst, 1.0) << effect;
    }
}

// Every pilot at least 6 dB over the shift music where it is loudest.
TEST(SoundMix, EveryPilotStandsClearOfTheShiftMusic) {
    Wave music = renderMusic("mci/game.mci");
    ASSERT_GT(music.size(), std::size_t(10 * RATE));
    const std::size_t at = loudest(music, 3.0);
    const double under = dB(rms(music, at, at + 3 * RATE));
    std::printf("game music RMS %6.1f dBFS, loudest 3 s %6.1f dBFS\n", dB(rms(music)), under);
    ASSERT_GT(voices(), 0);
    for (int v = 0; v < voices(); ++v) {
        const double words = dB(rms(speech(v)));
        std::printf("pcm%-2d RMS %6.1f dBFS\n", v, words);
        EXPECT_GE(words - under, 6.0) << "pcm" << v;
    }
}

}  // namespace

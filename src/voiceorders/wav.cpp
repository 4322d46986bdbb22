/*
 * Turns WAV bytes into 16 kHz mono samples. A file is read whole, its chunks are walked until the
 * first data chunk, and that sound is mixed and resampled in one pass. Each refusal leaves the
 * samples empty or untouched and puts a reason in the caller's string.
 */
#include "voiceorders/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<int16_t> toSpeechRate(const int16_t* samples, size_t frames, int rate, int channels) {
    std::vector<int16_t> out;
    if (frames == 0 || rate <= 0 || channels <= 0) return out;
    auto mono = [&](size_t frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[frame * size_t(channels) + size_t(c)];
        return double(sum) / channels;
    };
    // The length keeps the duration: 4 frames at 8000 Hz give 8 samples. Sample 3 then falls at
    // 1.5, halfway between frames 1 and 2.
    const size_t count = size_t(double(frames) * 16000.0 / rate);
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = double(i) * rate / 16000.0;
        const size_t a = size_t(at);
        // The last frame has no successor, so it is blended with itself.
        const size_t b = a + 1 < frames ? a + 1 : a;
        const double f = at - double(a);
        out.push_back(int16_t(mono(a) * (1 - f) + mono(b) * f));
    }
    return out;
}

bool decodeWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, std::string& why) {
    samples.clear();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "not a WAV file";
        return false;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = le32(chunk + 4);
        const size_t body = at + 8;
        // Compared by subtraction, which cannot wrap: the loop condition keeps body within the
        // file.
        if (size > bytes.size() - body) {
            why = "a WAV chunk runs past the end of the file";
            return false;
        }
        // The 16 bytes asked for cover the fields read below, the last ending at chunk + 24.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = int(le32(chunk + 12));
            bits = le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Format must come before data: without it these fields are still 0 and the file is
            // refused. A rate too big for int turns negative and fails here too.
            if (format != 1 || bits != 16 || channels < 1 || channels > 8 || rate < 4000 || rate > 192000) {
                why = "only 16-bit PCM WAV files can be heard";
                return false;
            }
            // An incomplete last frame is dropped: 7 bytes of stereo make one frame.
            const size_t frames = size / (2 * size_t(channels));
            std::vector<int16_t> raw(frames * size_t(channels));
            for (size_t i = 0; i < raw.size(); ++i) raw[i] = int16_t(le16(bytes.data() + body + 2 * i));
            samples = toSpeechRate(raw.data(), frames, rate, channels);
            return true;
        }
        // Chunks are padded to even length, so one of 5 bytes is stepped over as 6.
        at = body + size + (size & 1);
    }
    why = "no sound in the WAV file";
    return false;
}

bool readWav(const std::string& path, std::vector<int16_t>& samples, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWav(bytes, samples, why);
}

#pragma once
// Small AVI files made on the spot: Motion-JPEG frames of one flat colour each, so a test can
// choose a video's length and rate, and see which frame is on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/image.h"
#include "platform/sdl/picture_codec.h"

namespace avi {

inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void fourcc(std::vector<uint8_t>& b, const char* f) { b.insert(b.end(), f, f + 4); }
// A chunk: its four-character code, its size and its bytes, padded to an even length.
inline void chunk(std::vector<uint8_t>& b, const char* f, const std::vector<uint8_t>& body) {
    fourcc(b, f);
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}
inline std::vector<uint8_t> list(const char* kind, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> l;
    fourcc(l, kind);
    l.insert(l.end(), body.begin(), body.end());
    return l;
}

// The colour of frame `i`: red rising, blue falling, green fixed.
inline uint32_t frameColour(int i, int frames) {
    const int red = frames > 1 ? 255 * i / (frames - 1) : 255;
    return uint32_t(red) << 16 | 0x80u << 8 | uint32_t(255 - red);
}

// An AVI of `frames` flat frames of w x h at `fps` frames a second.
inline std::vector<uint8_t> makeVideo(int frames, int fps, int w = 64, int h = 48) {
    std::vector<std::vector<uint8_t>> jpegs;
    for (int i = 0; i < frames; ++i) {
        plat::RgbImage img;
        img.width = w;
        img.height = h;
        const uint32_t c = frameColour(i, frames);
        for (int p = 0; p < w * h; ++p) img.pixels.insert(img.pixels.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        jpegs.push_back(plat::codec::encodeJpeg(img, 95));
    }
    std::vector<uint8_t> avih;
    for (uint32_t v : {uint32_t(1000000 / fps), 0u, 0u, 0x10u, uint32_t(frames), 0u, 1u, 0u, uint32_t(w), uint32_t(h), 0u,
                       0u, 0u, 0u})
        put32(avih, v);
    std::vector<uint8_t> strh;
    fourcc(strh, "vids");
    fourcc(strh, "MJPG");
    for (uint32_t v : {0u, 0u, 0u, 1u, uint32_t(fps), 0u, uint32_t(frames), 0u, 0xFFFFFFFFu, 0u}) put32(strh, v);
    for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(w), uint16_t(h)}) put16(strh, v);
    std::vector<uint8_t> strf;
    put32(strf, 40);
    put32(strf, uint32_t(w));
    put32(strf, uint32_t(h));
    put16(strf, 1);
    put16(strf, 24);
    fourcc(strf, "MJPG");
    for (uint32_t v : {uint32_t(w * h * 3), 0u, 0u, 0u, 0u}) put32(strf, v);

    std::vector<uint8_t> strl, hdrl, movi, idx;
    chunk(strl, "strh", strh);
    chunk(strl, "strf", strf);
    chunk(hdrl, "avih", avih);
    chunk(hdrl, "LIST", list("strl", strl));
    std::vector<uint8_t> frameChunks;
    for (const auto& j : jpegs) {
        fourcc(idx, "00dc");
        put32(idx, 0x10);
        put32(idx, uint32_t(4 + frameChunks.size()));  // from the "movi" code
        put32(idx, uint32_t(j.size()));
        chunk(frameChunks, "00dc", j);
    }
    std::vector<uint8_t> body;
    fourcc(body, "AVI ");
    chunk(body, "LIST", list("hdrl", hdrl));
    chunk(body, "LIST", list("movi", frameChunks));
    chunk(body, "idx1", idx);
    std::vector<uint8_t> file;
    chunk(file, "RIFF", body);
    return file;
}

}  // namespace avi

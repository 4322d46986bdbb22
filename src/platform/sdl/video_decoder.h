#pragma once
// The real video decoder behind platform/video/video.h: FFmpeg reading an AVI held whole in
// memory, decoding its first video stream frame by frame and scaling each frame into a 32-bit
// surface with one scaling context made when the file opens. Only video.cpp calls it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/drawing/surface.h"

namespace plat::codec {

// What the file says about its pictures.
struct VideoFormat {
    int width = 0, height = 0;
    double framesPerSecond = 0;  // the stream's own rate
    long frameCount = 0;         // from the header; 0 when the file does not say
};

class VideoDecoder {
public:
    // Opens `bytes` as an AVI with a decodable video stream of a sane size (at most
    // 4096 x 4096) and rate. Null when it is none of that; the bytes are copied.
    static std::unique_ptr<VideoDecoder> open(const uint8_t* bytes, size_t size);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const VideoFormat& format() const { return format_; }
    // Decodes the next frame into `out` (resized to the video's size). False at the end of the
    // stream or on a damaged frame that cannot be decoded; `damaged` tells the two apart.
    bool nextFrame(Surface& out, bool& damaged);

    struct Impl;

private:
    VideoDecoder() = default;
    VideoFormat format_;
    std::unique_ptr<Impl> impl_;
};

// How many bytes past the end of a row the scaler writes when it turns a width x height frame
// of `pixelFormat` (FFmpeg's name of it, "yuv420p") into our pixels: at most
// SCALER_ROW_SLACK, which the decoder leaves free after every row. 0 for an unknown format.
size_t scalerReachPastRows(int width, int height, const char* pixelFormat);
constexpr size_t SCALER_ROW_SLACK = 64;

}  // namespace plat::codec

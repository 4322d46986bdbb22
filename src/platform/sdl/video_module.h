#pragma once
// The table the video module hands the game: the decoder of video_decoder.h behind plain C
// calls, so that the game can load the module (and FFmpeg with it) only when a video plays.
// The game resolves VIDEO_MODULE_ENTRY alone and refuses a table of another version or size.
#include <cstddef>
#include <cstdint>

#include "platform/drawing/surface.h"

extern "C" {

// Raised whenever a call or its meaning changes.
constexpr int VIDEO_MODULE_VERSION = 1;

struct QvVideoFormat {
    int width, height;
    double framesPerSecond;
    long frameCount;
};

struct QvVideoModule {
    int version;        // VIDEO_MODULE_VERSION of the module's build
    size_t tableSize;   // sizeof(QvVideoModule) of the module's build
    // As VideoDecoder::open: null for bytes that are no playable video.
    void* (*open)(const uint8_t* bytes, size_t size);
    void (*close)(void* video);
    void (*format)(const void* video, QvVideoFormat* out);
    // As VideoDecoder::nextFrame; `damaged` is set to 0 or 1.
    int (*nextFrame)(void* video, Surface* out, int* damaged);
};

using QvVideoModuleEntry = const QvVideoModule* (*)();
}

#define VIDEO_MODULE_ENTRY "quorvan_video_module"
// The module's file name, looked for beside the executable and in its private library folder.
#define VIDEO_MODULE_FILE "quorvan-video.so"

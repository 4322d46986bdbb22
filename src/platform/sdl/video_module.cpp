// The video module's one exported call: the decoder's table. Everything else in the module
// is hidden, so a program that also links the decoder keeps its own copy apart.
#include "platform/sdl/video_module.h"

#include "platform/sdl/video_decoder.h"

namespace {

using plat::codec::VideoDecoder;

void* openVideo(const uint8_t* bytes, size_t size) { return VideoDecoder::open(bytes, size).release(); }

void closeVideo(void* video) { delete static_cast<VideoDecoder*>(video); }

void formatOf(const void* video, QvVideoFormat* out) {
    const plat::codec::VideoFormat& f = static_cast<const VideoDecoder*>(video)->format();
    *out = {f.width, f.height, f.framesPerSecond, f.frameCount};
}

int nextFrame(void* video, Surface* out, int* damaged) {
    bool broken = false;
    const bool ok = static_cast<VideoDecoder*>(video)->nextFrame(*out, broken);
    *damaged = broken ? 1 : 0;
    return ok ? 1 : 0;
}

const QvVideoModule table = {VIDEO_MODULE_VERSION, sizeof(QvVideoModule), openVideo, closeVideo, formatOf, nextFrame};

}  // namespace

extern "C" __attribute__((visibility("default"))) const QvVideoModule* quorvan_video_module() { return &table; }

// LIBS: qv_video_decoder
// The celebration video's reader: any bytes given as an AVI must be refused or decoded
// frame by frame to their end without reading or writing out of bounds.
#include <cstddef>
#include <cstdint>

#include "platform/sdl/video_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto video = plat::codec::VideoDecoder::open(data, size);
    if (!video) return 0;
    Surface frame;
    bool damaged = false;
    for (int i = 0; i < 64 && video->nextFrame(frame, damaged); ++i) {
        if (frame.width != video->format().width || frame.pixels.size() != size_t(frame.width) * frame.height)
            __builtin_trap();
    }
    return 0;
}

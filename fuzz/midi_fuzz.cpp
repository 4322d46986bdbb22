// LIBS: qv_platform
// Music files from anywhere: the timing reader must refuse what is broken without reading past
// the end, and what it accepts must have a length that can be waited for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sound/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::MidiTiming t = plat::readMidiTiming(data, size);
    if (t.valid && (!std::isfinite(t.lengthMs) || t.lengthMs < 0)) std::abort();
    return 0;
}

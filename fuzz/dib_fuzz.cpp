// LIBS: qv_game
// Packed bitmaps from anywhere: the reader takes a whole DIB or nothing, never reads past the
// block it is given, and what it takes has exactly its width times its height in pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/gfx/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the input's bytes, so a read past them is caught.
    const std::vector<uint8_t> block(data, data + size);
    const auto bitmap = makeBitmapFromDib(block.data(), block.size());
    if (!bitmap) return 0;
    if (bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() != size_t(bitmap->width) * size_t(bitmap->height))
        std::abort();
    return 0;
}

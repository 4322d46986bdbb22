// LIBS: qv_platform
// Pictures from anywhere, as every kind the game reads (JPEG, PNG, PCX, BMP, and "any"):
// each decode is refused or gives a picture no larger than the limit, with exactly three
// bytes a pixel, and the size read from the header is the size decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/drawing/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int type = plat::IMAGE_ANY; type <= plat::IMAGE_BMP; ++type) {
        plat::RgbImage image;
        const int result = plat::decodeImageMemory(data, size, type, image);
        if (result != plat::IMAGE_OK) {
            if (!image.empty()) std::abort();
            continue;
        }
        if (image.width <= 0 || image.height <= 0 || image.width > plat::IMAGE_MAX_SIDE ||
            image.height > plat::IMAGE_MAX_SIDE ||
            image.pixels.size() != size_t(image.width) * size_t(image.height) * 3)
            std::abort();
        uint32_t w = 0, h = 0;
        if (type != plat::IMAGE_ANY && (!plat::readImageSize(data, size, type, w, h) ||
                                        w != uint32_t(image.width) || h != uint32_t(image.height)))
            std::abort();
    }
    return 0;
}

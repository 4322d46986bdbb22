/*
 * Wraps the platform's decoders in fixed rules: both readers empty the image before anything else,
 * so a refused type leaves no old picture behind, and only the four known types reach a decoder.
 */
#include "app/gfx/image.h"

namespace {

bool knownType(int type) {
    return type == plat::IMAGE_JPEG || type == plat::IMAGE_PNG || type == plat::IMAGE_PCX ||
           type == plat::IMAGE_BMP;
}

}  // namespace

int readImageFile(RgbImage& image, const std::string& path, int type) {
    freeImage(image);
    if (!knownType(type)) return plat::IMAGE_ERR_TYPE;
    return plat::decodeImageFile(path, type, image);
}

int readImageMemory(RgbImage& image, const void* bytes, size_t count, int type) {
    freeImage(image);
    if (!knownType(type)) return plat::IMAGE_ERR_TYPE;
    return plat::decodeImageMemory(bytes, count, type, image);
}

int imageToBitmap(const RgbImage& image, Bitmap& out) {
    if (image.empty()) return -2;
    return plat::imageToSurface(image, out);
}

void freeImage(RgbImage& image) {
    // Swapping with an empty temporary releases the memory; clear() alone would keep the capacity.
    std::vector<uint8_t>().swap(image.pixels);
    image.width = 0;
    image.height = 0;
}

void clearImage(RgbImage& image) {
    // The pixels belong to whoever took them (moved out); what is left is dropped.
    image.pixels.clear();
    image.width = 0;
    image.height = 0;
}

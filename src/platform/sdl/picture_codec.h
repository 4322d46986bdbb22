#pragma once
// The real picture decoder and encoder behind platform/drawing/image.h: SDL2_image turning
// whole PNG, JPEG, BMP and PCX files into packed RGB and back. Only image.cpp calls it, and
// only after it has read the picture's size from its header and found it small enough, so
// nothing here guards against a header that lies about a huge picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/image.h"

namespace plat::codec {

// Decodes `size` bytes as `type` (IMAGE_JPEG, IMAGE_PNG, IMAGE_PCX or IMAGE_BMP) into packed
// RGB. Returns an IMAGE_ code; `out` is left empty on any error.
int decode(const uint8_t* data, size_t size, int type, RgbImage& out);

// Encodes packed RGB as a PNG, or as a JPEG of `quality` 1..100; empty on failure.
std::vector<uint8_t> encodePng(const RgbImage& image);
std::vector<uint8_t> encodeJpeg(const RgbImage& image, int quality);

}  // namespace plat::codec

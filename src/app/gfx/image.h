#pragma once
// The game's picture routines: every picture is read through these.
// Type codes: 1 JPEG, 2 PNG, 3 PCX, 4 BMP; any other code reads nothing.
#include <cstddef>
#include <string>

#include "platform/drawing/image.h"
#include "platform/drawing/surface.h"

using RgbImage = plat::RgbImage;

// Decodes the file as `type` into `image` (freeing what it held). 0 on success.
int readImageFile(RgbImage& image, const std::string& path, int type);

// Decodes `count` bytes at `bytes` as `type` into `image`. 0 on success.
int readImageMemory(RgbImage& image, const void* bytes, size_t count, int type);

// Turns a decoded picture into a bitmap of the screen's format: -2 when it has no pixels.
int imageToBitmap(const RgbImage& image, Bitmap& out);

// Frees the pixels and zeroes the size.
void freeImage(RgbImage& image);

// Forgets the pixels without freeing them: the caller has taken them over.
void clearImage(RgbImage& image);

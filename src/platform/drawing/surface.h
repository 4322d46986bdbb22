#pragma once
// A picture in memory: 32-bit pixels 0x00RRGGBB, row by row, top row first.
// The screen picture, off-screen buffers and loaded bitmaps are all Surfaces.
#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // width * height

    Surface() = default;
    Surface(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    Pixel* row(int y) { return pixels.data() + size_t(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + size_t(y) * width; }
    Pixel at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rect bounds() const { return {0, 0, width, height}; }
};

// A bitmap is an owned surface.
using Bitmap = Surface;

#pragma once
// Packed device-independent bitmaps: a header (40-byte info or 12-byte core form), a
// colour table and the pixel rows, as the program's bitmap resources are stored.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/drawing/surface.h"

// Number of colour-table entries: the colours-used field of a 40-byte header when set,
// else 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0.
uint16_t dibColourCount(const uint8_t* dib);

// Size of the colour table in bytes (4 per entry for the 40-byte header, 3 otherwise).
int dibColourTableSize(const uint8_t* dib);

// The first pixel row: after the header and the colour table.
const uint8_t* dibPixelBits(const uint8_t* dib);

// Decodes a packed DIB of `size` bytes (1, 4, 8 or 24 bits per pixel, uncompressed,
// bottom-up or top-down) into a bitmap. Empty when the block is not a whole DIB: no read
// ever goes past `size`.
std::optional<Bitmap> makeBitmapFromDib(const uint8_t* dib, size_t size);

// A bitmap resource embedded in the executable, by name ("CLOUD3") or number (105).
std::optional<Bitmap> loadBitmapResource(const char* name);
std::optional<Bitmap> loadBitmapResource(int number);

namespace plat {
class DrawContext;
}

// Copies the source rectangle of a bitmap onto the destination rectangle with a raster
// operation: a plain copy when the sizes match, else scaled to fit (nearest pixel).
void blitBitmap(plat::DrawContext& dc, Rect dst, const Bitmap& bitmap, Rect src, uint32_t rop);

// Draws the bitmap with its top-left at (x, y); pixels of the key colour leave the
// destination as it was. The bitmap itself is never changed.
void blitTransparent(plat::DrawContext& dc, const Bitmap& bitmap, int x, int y, Colour key);

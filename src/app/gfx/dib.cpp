/*
 * Decodes packed DIBs into bitmaps and draws them. The byte readers feed the header helpers, which
 * take no size and so need a complete header. makeBitmapFromDib checks the header, the dimensions
 * and the total size before it touches the table or the pixels, and loadBitmapResource passes
 * embedded data to it.
 */
#include "app/gfx/dib.h"

#include <string>

#include "platform/drawing/draw.h"
#include "resources/embedded.h"

namespace {

// Built from single bytes, so the data needs no alignment and the host's byte order does not
// matter. The top byte is made unsigned first, because it would otherwise be shifted into an int's
// sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Only a size of 40 selects the info form; any other header is read with the core form's offsets
// and 3-byte colours.
bool infoHeader(const uint8_t* dib) { return u32(dib) == 40; }
int bitCount(const uint8_t* dib) { return infoHeader(dib) ? u16(dib + 14) : u16(dib + 10); }

}  // namespace

uint16_t dibColourCount(const uint8_t* dib) {
    if (infoHeader(dib) && u32(dib + 32) != 0) return static_cast<uint16_t>(u32(dib + 32));
    switch (bitCount(dib)) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

int dibColourTableSize(const uint8_t* dib) {
    return dibColourCount(dib) * (infoHeader(dib) ? 4 : 3);
}

const uint8_t* dibPixelBits(const uint8_t* dib) {
    return dib + u32(dib) + dibColourTableSize(dib);
}

std::optional<Bitmap> makeBitmapFromDib(const uint8_t* dib, size_t size) {
    if (!dib || size < 12) return std::nullopt;
    uint32_t headerSize = u32(dib);
    bool info = headerSize == 40;
    if (info ? size < 40 : headerSize < 12 || headerSize > size) return std::nullopt;
    long width = info ? static_cast<int32_t>(u32(dib + 4)) : u16(dib + 4);
    long height = info ? static_cast<int32_t>(u32(dib + 8)) : u16(dib + 6);
    int bits = bitCount(dib);
    if (info && u32(dib + 16) != 0) return std::nullopt;  // compressed: not ours
    bool topDown = height < 0;
    if (topDown) height = -height;
    // The limit also keeps the size arithmetic small: 16384 pixels at 24 bits take 49152 bytes a
    // row, about 805 million for 16384 rows, which fits in 32 bits.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;

    size_t entries = dibColourCount(dib);
    size_t entrySize = info ? 4 : 3;
    size_t tableStart = headerSize;
    size_t pixelStart = tableStart + entries * entrySize;
    // Rows are padded to whole 4-byte units: 10 pixels at 4 bits are 40 bits, which take 8 bytes.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // pixelStart is compared first, so the subtraction cannot wrap below zero.
    if (pixelStart > size || stride * height > size - pixelStart) return std::nullopt;

    auto paletteColour = [&](size_t index) -> Pixel {
        // A pixel may name a colour beyond a shortened table; it becomes 0 instead of a read from
        // the pixel data.
        if (index >= entries) return 0;
        const uint8_t* e = dib + tableStart + index * entrySize;
        return (Pixel(e[2]) << 16) | (Pixel(e[1]) << 8) | e[0];
    };

    Bitmap out(static_cast<int>(width), static_cast<int>(height));
    for (long y = 0; y < height; ++y) {
        // Bottom-up rows are flipped: with a height of 100, output row 0 comes from stored row 99.
        const uint8_t* src = dib + pixelStart + stride * (topDown ? y : height - 1 - y);
        Pixel* dst = out.row(static_cast<int>(y));
        for (long x = 0; x < width; ++x) {
            switch (bits) {
                case 24:
                    dst[x] = (Pixel(src[x * 3 + 2]) << 16) | (Pixel(src[x * 3 + 1]) << 8) | src[x * 3];
                    break;
                case 8: dst[x] = paletteColour(src[x]); break;
                // The high half of the byte is the left pixel of the pair.
                case 4: dst[x] = paletteColour((src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
                // Bit 7 is leftmost: x 10 reads bit 5 of byte 1.
                case 1: dst[x] = paletteColour((src[x / 8] >> (7 - x % 8)) & 1); break;
            }
        }
    }
    return out;
}

std::optional<Bitmap> loadBitmapResource(const char* name) {
    const EmbeddedResource* r = findResource(name);
    if (!r) return std::nullopt;
    // A resource file keeps its 14-byte file header; the packed DIB follows it.
    if (r->size >= 14 && r->data[0] == 'B' && r->data[1] == 'M')
        return makeBitmapFromDib(r->data + 14, r->size - 14);
    return makeBitmapFromDib(r->data, r->size);
}

std::optional<Bitmap> loadBitmapResource(int number) {
    return loadBitmapResource(std::to_string(number).c_str());
}

void blitBitmap(plat::DrawContext& dc, Rect dst, const Bitmap& bitmap, Rect src, uint32_t rop) {
    if (dst.width() == src.width() && dst.height() == src.height())
        dc.bitBlt(dst.left, dst.top, dst.width(), dst.height(), bitmap, src.left, src.top, rop);
    else
        dc.stretchBlt(dst.left, dst.top, dst.width(), dst.height(), bitmap, src.left, src.top,
                      src.width(), src.height(), rop);
}

void blitTransparent(plat::DrawContext& dc, const Bitmap& bitmap, int x, int y, Colour key) {
    dc.transparentBlt(x, y, bitmap, key);
}

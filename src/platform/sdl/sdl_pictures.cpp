// Picture decoding and encoding through SDL2_image.
//
// Implements: PNG, JPEG, BMP and PCX from a memory block to packed 24-bit RGB, and PNG and
// JPEG encoding of packed RGB into memory. Leaves out: reading files (image.cpp reads them),
// checking the picture's size (image.cpp does that from the header first), animation, alpha
// (flattened away) and every other format SDL2_image knows.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/sdl/picture_codec.h"

namespace plat::codec {

namespace {

// Converts whatever SDL2_image gave into packed RGB; frees `s`.
int takeSurface(SDL_Surface* s, RgbImage& out) {
    if (!s) return IMAGE_ERR_DECODE;
    if (s->w <= 0 || s->h <= 0) {
        SDL_FreeSurface(s);
        return IMAGE_ERR_DECODE;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb) return IMAGE_ERR_DECODE;
    out.width = rgb->w;
    out.height = rgb->h;
    out.pixels.resize(size_t(rgb->w) * rgb->h * 3);
    const bool locked = SDL_MUSTLOCK(rgb) ? SDL_LockSurface(rgb) == 0 : true;
    if (locked) {
        const auto* src = static_cast<const uint8_t*>(rgb->pixels);
        for (int y = 0; y < rgb->h; ++y)
            std::memcpy(out.pixels.data() + size_t(y) * rgb->w * 3, src + ptrdiff_t(y) * rgb->pitch,
                        size_t(rgb->w) * 3);
        if (SDL_MUSTLOCK(rgb)) SDL_UnlockSurface(rgb);
    }
    SDL_FreeSurface(rgb);
    if (!locked) {
        out = {};
        return IMAGE_ERR_DECODE;
    }
    return IMAGE_OK;
}

// An SDL surface sharing the pixels of packed RGB data (no copy); freed by the caller. The
// encoders only read it.
SDL_Surface* wrapRgb(const RgbImage& img) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels.data()), img.width, img.height, 24,
                                              img.width * 3, SDL_PIXELFORMAT_RGB24);
}

// A write-only SDL stream appending to a byte vector.
SDL_RWops* vectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 off, int whence) -> Sint64 {
        // Encoders only ask where they are.
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && off == 0) return Sint64(v->size());
        return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        const auto* b = static_cast<const uint8_t*>(p);
        v->insert(v->end(), b, b + size * num);
        return num;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Runs an SDL2_image encoder over the pixels into a byte vector.
template <class Encode>
std::vector<uint8_t> encodeWith(const RgbImage& img, int initFlag, Encode encode) {
    std::vector<uint8_t> out;
    if (img.width <= 0 || img.height <= 0 || img.pixels.size() < size_t(img.width) * img.height * 3) return out;
    IMG_Init(initFlag);
    SDL_Surface* s = wrapRgb(img);
    SDL_RWops* rw = s ? vectorWriter(out) : nullptr;
    const bool ok = rw && encode(s, rw) == 0;  // the encoder closes the stream
    if (s) SDL_FreeSurface(s);
    if (!ok) out.clear();
    return out;
}

}  // namespace

int decode(const uint8_t* data, size_t size, int type, RgbImage& out) {
    out = {};
    if (!data || size == 0) return IMAGE_ERR_OPEN;
    if (size > size_t(INT32_MAX)) return IMAGE_ERR_TOO_LARGE;
    // The JPEG and PNG decoders load on first use; the others are built in.
    if (type == IMAGE_JPEG && !(IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG)) return IMAGE_ERR_LIBRARY;
    if (type == IMAGE_PNG && !(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) return IMAGE_ERR_LIBRARY;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return IMAGE_ERR_OPEN;
    SDL_Surface* s = nullptr;
    switch (type) {
        case IMAGE_JPEG:
            if (IMG_isJPG(rw)) s = IMG_LoadJPG_RW(rw);
            break;
        case IMAGE_PNG:
            if (IMG_isPNG(rw)) s = IMG_LoadPNG_RW(rw);
            break;
        case IMAGE_PCX:
            if (IMG_isPCX(rw)) s = IMG_LoadPCX_RW(rw);
            break;
        case IMAGE_BMP:
            if (IMG_isBMP(rw)) s = IMG_LoadBMP_RW(rw);
            break;
        default:
            break;
    }
    SDL_RWclose(rw);
    const int rc = takeSurface(s, out);
    if (rc != IMAGE_OK) out = {};
    return rc;
}

std::vector<uint8_t> encodePng(const RgbImage& image) {
    return encodeWith(image, IMG_INIT_PNG, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::vector<uint8_t> encodeJpeg(const RgbImage& image, int quality) {
    const int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    return encodeWith(image, IMG_INIT_JPG,
                      [q](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, q); });
}

}  // namespace plat::codec

// Picture decoding and encoding through SDL2_image.
//
// Implements: PNG, JPEG, BMP and PCX from memory or file to 24-bit RGB, conversion to and
// from Surfaces, PNG and JPEG encoding. Leaves out: animation, alpha (flattened away), and
// every other format SDL2_image knows (IMAGE_ANY accepts them, the typed calls do not).
#include "platform/drawing/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace plat {

namespace {

constexpr long long kMaxPixels = 64ll * 1024 * 1024;   // far beyond any picture of the game
constexpr size_t kMaxFileBytes = 512u * 1024 * 1024;

// A JPEG whose data stops early still "decodes" (the decoder pads it with grey), so a
// picture counts as whole only when an end-of-image marker follows its last scan.
bool jpegComplete(const uint8_t* d, size_t n) {
    size_t lastScan = 0;
    bool scan = false;
    for (size_t i = 0; i + 1 < n; ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xDA) lastScan = i, scan = true;
    if (!scan) return false;
    for (size_t i = lastScan + 2; i + 1 < n; ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xD9) return true;
    return false;
}

// Converts whatever SDL2_image gave into packed RGB; frees `s`.
int takeSurface(SDL_Surface* s, RgbImage& out) {
    if (!s) return IMAGE_ERR_DECODE;
    if (s->w <= 0 || s->h <= 0) {
        SDL_FreeSurface(s);
        return IMAGE_ERR_DECODE;
    }
    if ((long long)s->w * s->h > kMaxPixels) {
        SDL_FreeSurface(s);
        return IMAGE_ERR_TOO_LARGE;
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

// An SDL surface sharing the pixels of packed RGB data (no copy); freed by the caller.
SDL_Surface* wrapRgb(RgbImage& img) {
    return SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 24, img.width * 3,
                                              SDL_PIXELFORMAT_RGB24);
}

// A write-only SDL stream appending to a byte vector.
SDL_RWops* vectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size()); };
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

}  // namespace

int decodeImageMemory(const void* data, size_t size, int type, RgbImage& out) {
    out = {};
    if (type < IMAGE_ANY || type > IMAGE_BMP) return IMAGE_ERR_TYPE;
    if (!data || size == 0) return IMAGE_ERR_OPEN;
    if (size > kMaxFileBytes || size > size_t(INT32_MAX)) return IMAGE_ERR_TOO_LARGE;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The JPEG and PNG decoders load on first use; the others are built in.
    if (type == IMAGE_JPEG && !(IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG)) return IMAGE_ERR_LIBRARY;
    if (type == IMAGE_PNG && !(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) return IMAGE_ERR_LIBRARY;
    if (type == IMAGE_ANY) IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return IMAGE_ERR_OPEN;
    SDL_Surface* s = nullptr;
    switch (type) {
        case IMAGE_JPEG:
            if (IMG_isJPG(rw) && jpegComplete(bytes, size)) s = IMG_LoadJPG_RW(rw);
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
            if (!IMG_isJPG(rw) || jpegComplete(bytes, size)) s = IMG_Load_RW(rw, 0);
            break;
    }
    SDL_RWclose(rw);
    const int rc = takeSurface(s, out);
    if (rc != IMAGE_OK) out = {};
    return rc;
}

int decodeImageFile(const std::string& path, int type, RgbImage& out) {
    out = {};
    if (type < IMAGE_ANY || type > IMAGE_BMP) return IMAGE_ERR_TYPE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return IMAGE_ERR_OPEN;
    in.seekg(0, std::ios::end);
    const std::streamoff len = in.tellg();
    if (len <= 0) return IMAGE_ERR_OPEN;
    if (size_t(len) > kMaxFileBytes) return IMAGE_ERR_TOO_LARGE;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), len)) return IMAGE_ERR_OPEN;
    return decodeImageMemory(bytes.data(), bytes.size(), type, out);
}

int imageToSurface(const RgbImage& image, Surface& out) {
    if (image.empty() || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * image.height * 3)
        return IMAGE_ERR_EMPTY;
    out = Surface(image.width, image.height);
    const uint8_t* p = image.pixels.data();
    for (Pixel& px : out.pixels) {
        px = (Pixel(p[0]) << 16) | (Pixel(p[1]) << 8) | p[2];
        p += 3;
    }
    return IMAGE_OK;
}

RgbImage surfaceToImage(const Surface& surface) {
    RgbImage img;
    img.width = surface.width;
    img.height = surface.height;
    img.pixels.resize(surface.pixels.size() * 3);
    uint8_t* p = img.pixels.data();
    for (Pixel px : surface.pixels) {
        *p++ = uint8_t(px >> 16);
        *p++ = uint8_t(px >> 8);
        *p++ = uint8_t(px);
    }
    return img;
}

int loadSurfaceFile(const std::string& path, Surface& out, int type) {
    RgbImage img;
    const int rc = decodeImageFile(path, type, img);
    return rc != IMAGE_OK ? rc : imageToSurface(img, out);
}

int loadSurfaceMemory(const void* data, size_t size, Surface& out, int type) {
    RgbImage img;
    const int rc = decodeImageMemory(data, size, type, img);
    return rc != IMAGE_OK ? rc : imageToSurface(img, out);
}

namespace {

// Runs an SDL2_image encoder over the Surface's pixels into a byte vector.
template <class Encode>
std::vector<uint8_t> encodeWith(const Surface& surface, int initFlag, Encode encode) {
    std::vector<uint8_t> out;
    if (surface.width <= 0 || surface.height <= 0) return out;
    IMG_Init(initFlag);
    RgbImage img = surfaceToImage(surface);
    SDL_Surface* s = wrapRgb(img);
    SDL_RWops* rw = s ? vectorWriter(out) : nullptr;
    const bool ok = rw && encode(s, rw) == 0;  // the encoder closes the stream
    if (s) SDL_FreeSurface(s);
    if (!ok) out.clear();
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const Surface& surface) {
    return encodeWith(surface, IMG_INIT_PNG, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::vector<uint8_t> encodeJpeg(const Surface& surface, int quality) {
    const int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    return encodeWith(surface, IMG_INIT_JPG, [q](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, q); });
}

int savePng(const Surface& surface, const std::string& path) {
    const std::vector<uint8_t> png = encodePng(surface);
    if (png.empty()) return IMAGE_ERR_WRITE;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()))) return IMAGE_ERR_WRITE;
    f.close();
    return f ? IMAGE_OK : IMAGE_ERR_WRITE;
}

const char* imageErrorText(int code) {
    switch (code) {
        case IMAGE_OK: return "success";
        case IMAGE_ERR_EMPTY: return "the image holds no pixels";
        case IMAGE_ERR_OPEN: return "the picture cannot be opened";
        case IMAGE_ERR_DECODE: return "the picture is damaged or not of the expected type";
        case IMAGE_ERR_TYPE: return "unknown picture type";
        case IMAGE_ERR_WRITE: return "the picture cannot be written";
        case IMAGE_ERR_LIBRARY: return "the picture decoder could not start";
        case IMAGE_ERR_TOO_LARGE: return "the picture is too large";
        default: return "unknown picture error";
    }
}

}  // namespace plat

// Pictures: what every picture goes through before and after the backend decodes it.
//
// Implements: recognising the four formats, reading a picture's size from its header and
// refusing what is too large before the decoder runs, the whole-JPEG check, reading picture
// files, conversion to and from Surfaces, PNG files. Leaves out: the decoding and encoding
// themselves (platform/sdl/picture_codec.h) and every format but PNG, JPEG, BMP and PCX.
#include "platform/drawing/image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/sdl/picture_codec.h"

namespace plat {

namespace {

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t le32(const uint8_t* p) { return le16(p + 2) << 16 | le16(p); }

const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// PNG: the first chunk must be IHDR, width and height big-endian.
bool pngSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 24 || std::memcmp(d, PNG_SIGNATURE, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

// The start-of-frame markers that carry a frame's size (C4, C8 and CC are other tables).
bool isStartOfFrame(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// JPEG: walk the marker segments up to the first start of frame; a scan before it means no size.
bool jpegSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t i = 2;
    while (i < n) {
        if (d[i] != 0xFF) return false;
        while (i < n && d[i] == 0xFF) ++i;  // fill bytes
        if (i >= n) return false;
        const uint8_t marker = d[i++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > n) return false;
        const size_t length = be16(d + i);
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            if (length < 7 || i + 7 > n) return false;
            h = be16(d + i + 3);
            w = be16(d + i + 5);
            return true;
        }
        i += length;
    }
    return false;
}

// BMP: the old 12-byte core header has 16-bit sizes; every later one 32-bit signed, with a
// negative height for a picture stored top row first.
bool bmpSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t infoSize = le32(d + 14);
    if (infoSize == 12) {
        w = le16(d + 18);
        h = le16(d + 20);
        return true;
    }
    if (infoSize < 16) return false;
    const auto sw = int32_t(le32(d + 18)), sh = int32_t(le32(d + 22));
    if (sw <= 0 || sh == INT32_MIN) return false;
    w = uint32_t(sw);
    h = uint32_t(sh < 0 ? -sh : sh);
    return true;
}

// PCX: a 128-byte header with the picture's window, inclusive on both sides. A row wider
// than any picture of ours needs is refused as too large too (the decoder holds one).
bool pcxSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 128 || d[0] != 0x0A || d[2] > 1) return false;
    const uint32_t xMin = le16(d + 4), yMin = le16(d + 6), xMax = le16(d + 8), yMax = le16(d + 10);
    if (xMax < xMin || yMax < yMin) return false;
    w = xMax - xMin + 1;
    h = yMax - yMin + 1;
    const uint32_t rowBytes = uint32_t(d[65]) * le16(d + 66);
    if (rowBytes > 4u * IMAGE_MAX_SIDE) w = UINT32_MAX;
    return true;
}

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

// A PNG counts as whole only when its chunks, each wholly inside the data, run up to an end
// chunk. The decoder is not told where the data ends: a chunk running past it would have it
// read the same stale bytes again and again, for minutes.
bool pngChunksWhole(const uint8_t* d, size_t n) {
    size_t i = 8;
    while (n - i >= 12) {
        const size_t length = be32(d + i);
        if (length > n - i - 12) return false;
        if (std::memcmp(d + i + 4, "IEND", 4) == 0) return true;
        i += 12 + length;
    }
    return false;
}

// The scans of a JPEG, counted by walking its segments and stepping over the coded data after
// each scan (where a 0xFF byte is followed by 0 or a restart marker), up to its end marker.
size_t jpegScanCount(const uint8_t* d, size_t n) {
    size_t scans = 0, i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) {  // coded data, or stray bytes the decoder steps over too
            ++i;
            continue;
        }
        const uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || i + 4 > n) break;
        scans += marker == 0xDA;
        i += 2 + std::max<size_t>(be16(d + i + 2), 2);
    }
    return scans;
}

}  // namespace

int sniffImageType(const void* data, size_t size) {
    const auto* d = static_cast<const uint8_t*>(data);
    if (!d) return IMAGE_ANY;
    if (size >= 8 && std::memcmp(d, PNG_SIGNATURE, 8) == 0) return IMAGE_PNG;
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return IMAGE_JPEG;
    if (size >= 2 && d[0] == 'B' && d[1] == 'M') return IMAGE_BMP;
    if (size >= 4 && d[0] == 0x0A && d[1] <= 5 && d[2] <= 1) return IMAGE_PCX;
    return IMAGE_ANY;
}

bool readImageSize(const void* data, size_t size, int type, uint32_t& width, uint32_t& height) {
    const auto* d = static_cast<const uint8_t*>(data);
    width = height = 0;
    if (!d) return false;
    bool ok = false;
    switch (type) {
        case IMAGE_PNG: ok = pngSize(d, size, width, height); break;
        case IMAGE_JPEG: ok = jpegSize(d, size, width, height); break;
        case IMAGE_BMP: ok = bmpSize(d, size, width, height); break;
        case IMAGE_PCX: ok = pcxSize(d, size, width, height); break;
        default: break;
    }
    if (!ok) width = height = 0;
    return ok;
}

int decodeImageMemory(const void* data, size_t size, int type, RgbImage& out) {
    out = {};
    if (type < IMAGE_ANY || type > IMAGE_BMP) return IMAGE_ERR_TYPE;
    if (!data || size == 0) return IMAGE_ERR_OPEN;
    if (size > IMAGE_MAX_BYTES) return IMAGE_ERR_TOO_LARGE;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (type == IMAGE_ANY) type = sniffImageType(bytes, size);
    if (type == IMAGE_ANY) return IMAGE_ERR_DECODE;

    // The header's word is checked before the decoder allocates anything on its strength.
    uint32_t width = 0, height = 0;
    if (!readImageSize(bytes, size, type, width, height) || width == 0 || height == 0) return IMAGE_ERR_DECODE;
    if (width > uint32_t(IMAGE_MAX_SIDE) || height > uint32_t(IMAGE_MAX_SIDE)) return IMAGE_ERR_TOO_LARGE;
    if (type == IMAGE_JPEG && !jpegComplete(bytes, size)) return IMAGE_ERR_DECODE;
    if (type == IMAGE_PNG && !pngChunksWhole(bytes, size)) return IMAGE_ERR_DECODE;
    // Each scan of a progressive JPEG is decoded over the whole picture: thousands of them in
    // a small file would take the decoder minutes.
    if (type == IMAGE_JPEG && jpegScanCount(bytes, size) > IMAGE_MAX_JPEG_SCANS) return IMAGE_ERR_TOO_LARGE;

    const int rc = codec::decode(bytes, size, type, out);
    if (rc == IMAGE_OK && (out.width > IMAGE_MAX_SIDE || out.height > IMAGE_MAX_SIDE)) {
        out = {};
        return IMAGE_ERR_TOO_LARGE;
    }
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
    if (uint64_t(len) > IMAGE_MAX_BYTES) return IMAGE_ERR_TOO_LARGE;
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

std::vector<uint8_t> encodePng(const Surface& surface) {
    if (surface.width <= 0 || surface.height <= 0) return {};
    return codec::encodePng(surfaceToImage(surface));
}

std::vector<uint8_t> encodeJpeg(const Surface& surface, int quality) {
    if (surface.width <= 0 || surface.height <= 0) return {};
    return codec::encodeJpeg(surfaceToImage(surface), quality);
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

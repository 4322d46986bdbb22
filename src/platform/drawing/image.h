#pragma once
// Pictures: PNG, JPEG, BMP and PCX decoded from a file or a memory block into 24-bit RGB,
// turned into Surfaces, and Surfaces written out as PNG (screenshots, test failures).
//
// Result codes: 0 success, otherwise one of the IMAGE_ERR_ values below. A truncated or
// garbage input gives an error, never a crash or a decode without end: a PNG whose chunks do
// not run whole up to its end chunk is refused before decoding. A header claiming a picture
// larger than IMAGE_MAX_SIDE, or a JPEG of more than IMAGE_MAX_JPEG_SCANS scans, gives
// IMAGE_ERR_TOO_LARGE at once. The decoding itself is the backend's
// (platform/sdl/picture_codec.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/surface.h"

namespace plat {

// Picture types, numbered as the game's callers pass them.
constexpr int IMAGE_ANY = 0;  // recognise the format from the data
constexpr int IMAGE_JPEG = 1;
constexpr int IMAGE_PNG = 2;
constexpr int IMAGE_PCX = 3;
constexpr int IMAGE_BMP = 4;

// Result codes.
constexpr int IMAGE_OK = 0;
constexpr int IMAGE_ERR_EMPTY = -2;    // the image holds no pixels (converting an empty image)
constexpr int IMAGE_ERR_OPEN = 1;      // the file cannot be opened, or the memory block is empty
constexpr int IMAGE_ERR_DECODE = 2;    // not a picture of the asked type, or truncated or damaged
constexpr int IMAGE_ERR_TYPE = 3;      // the type code is none of the above
constexpr int IMAGE_ERR_WRITE = 4;     // the PNG cannot be written
constexpr int IMAGE_ERR_LIBRARY = 5;   // the decoder could not start
constexpr int IMAGE_ERR_TOO_LARGE = 6; // the picture is bigger than we are willing to hold

// The largest picture the game takes, in pixels a side and in file bytes. No screen of the
// game needs more (the biggest picture is the 1024 x 768 backdrop); a header claiming more is
// refused before anything is allocated for its pixels.
constexpr int IMAGE_MAX_SIDE = 2048;
constexpr size_t IMAGE_MAX_BYTES = 64u * 1024 * 1024;
// The most scans a JPEG may have: a progressive encoder makes about ten; more is refused as
// too large, since every scan costs a pass over the whole picture.
constexpr size_t IMAGE_MAX_JPEG_SCANS = 100;

// A decoded picture: width x height pixels of three bytes red, green, blue, top row first,
// rows packed without padding.
struct RgbImage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool empty() const { return pixels.empty(); }
};

// The type (IMAGE_JPEG, IMAGE_PNG, IMAGE_PCX, IMAGE_BMP) the first bytes announce, or
// IMAGE_ANY when they announce none of the four.
int sniffImageType(const void* data, size_t size);

// Reads the width and height a picture's header gives (PNG IHDR, JPEG SOFn, BMP info header,
// PCX window) without decoding anything. False when the header is missing or damaged. Every
// decode below asks this first.
bool readImageSize(const void* data, size_t size, int type, uint32_t& width, uint32_t& height);

// Decodes the picture in the file at `path` (UTF-8 path) as `type` into `out`. On any
// error `out` is left empty.
int decodeImageFile(const std::string& path, int type, RgbImage& out);
// Decodes `size` bytes at `data` as `type` into `out`. On any error `out` is left empty.
int decodeImageMemory(const void* data, size_t size, int type, RgbImage& out);

// Copies a decoded picture into a Surface; IMAGE_ERR_EMPTY when it has no pixels.
int imageToSurface(const RgbImage& image, Surface& out);
// The pixels of a Surface as a decoded picture.
RgbImage surfaceToImage(const Surface& surface);

// Decode straight into a Surface (type IMAGE_ANY recognises the format).
int loadSurfaceFile(const std::string& path, Surface& out, int type = IMAGE_ANY);
int loadSurfaceMemory(const void* data, size_t size, Surface& out, int type = IMAGE_ANY);

// Writes the Surface as a 24-bit PNG file.
int savePng(const Surface& surface, const std::string& path);
// Encodes the Surface as a 24-bit PNG in memory; empty on failure.
std::vector<uint8_t> encodePng(const Surface& surface);
// Encodes the Surface as a JPEG (quality 1..100) in memory; empty on failure.
std::vector<uint8_t> encodeJpeg(const Surface& surface, int quality = 90);

// A short English description of a result code (for logs and test output).
const char* imageErrorText(int code);

}  // namespace plat

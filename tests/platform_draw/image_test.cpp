/*
 * Exercises the image encoders and decoders with pictures built in memory, so no image files have
 * to ship with the tests. Helpers turn a small Surface into BMP and PCX bytes by hand, while PNG
 * and JPEG bytes come from the library's own encoders. A second set of helpers rewrites single
 * header fields of such files, to claim sizes the data does not hold or to add chunks and scans.
 * The results go through tables of cases that name the expected error code, and a refused picture
 * must leave the image empty. The last tests check that refusal happens early, before memory is
 * taken for the pixels or an oversized file is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drawing/image.h"

using namespace plat;

namespace {

// A picture whose every pixel differs from its neighbours.
Surface pattern(int w, int h) {
    Surface s(w, h);
    // Both factors are odd, so a step in x changes the red byte and a step in y the green one,
    // even after the mask wraps them. Pixel (5, 0) has red 185, green 0 and blue 5. A shifted row
    // or swapped channel therefore shows in an exact comparison.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = Pixel(((x * 37) & 0xFF) << 16 | ((y * 91) & 0xFF) << 8 | ((x ^ y) & 0xFF));
    return s;
}

// Four flat quadrants: what a JPEG keeps well enough to check colours.
Surface quadrants(int w, int h) {
    Surface s(w, h);
    const Pixel c[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    // The index is 2 for the lower half plus 1 for the right half. In a 64 x 48 picture (56, 8)
    // gives 1, green, and (8, 40) gives 2, blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = c[(y >= h / 2) * 2 + (x >= w / 2)];
    return s;
}

// Appends the low byte first, the order BMP and PCX use; bits above the sixteenth are dropped.
void put16(std::vector<uint8_t>& v, unsigned x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); }
void put32(std::vector<uint8_t>& v, unsigned x) { put16(v, x & 0xFFFF), put16(v, x >> 16); }

// An uncompressed 24-bit BMP file: bottom row first, blue-green-red, rows padded to 4 bytes.
std::vector<uint8_t> makeBmp(const Surface& s) {
    // Rounds the row up to a multiple of four: 13 pixels take 39 bytes and are stored in 40.
    const int stride = (s.width * 3 + 3) & ~3;
    std::vector<uint8_t> v = {'B', 'M'};
    put32(v, unsigned(54 + stride * s.height));
    put32(v, 0);
    // Pixel data starts after the 14-byte file header and the 40-byte info header whose size
    // follows next.
    put32(v, 54);
    put32(v, 40);
    put32(v, unsigned(s.width));
    put32(v, unsigned(s.height));
    put16(v, 1);
    put16(v, 24);
    // These 24 zero bytes finish the 40-byte info header; the first field, compression, being 0
    // means plain pixels.
    for (int i = 0; i < 6; ++i) put32(v, 0);
    // A positive height in the header means the last row is stored first, so the rows are walked
    // backwards.
    for (int y = s.height - 1; y >= 0; --y) {
        for (int x = 0; x < s.width; ++x) {
            const Pixel p = s.at(x, y);
            // Blue sits in the lowest byte of a Pixel, so taking the bytes from low to high gives
            // the order the file needs.
            v.insert(v.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
        }
        v.resize(v.size() + size_t(stride - s.width * 3), 0);
    }
    return v;
}

// A 24-bit PCX file: three planes of eight bits, run-length coded one byte at a time.
std::vector<uint8_t> makePcx(const Surface& s) {
    // PCX rows have an even byte count per plane: 13 pixels take 14 bytes, the last being padding.
    const int bpl = (s.width + 1) & ~1;
    std::vector<uint8_t> v = {10, 5, 1, 8};
    // The window holds the first and last column and row, both included, hence the minus one. The
    // right and bottom edges land at offsets 8 and 10, where pcxClaiming changes them.
    put16(v, 0), put16(v, 0), put16(v, unsigned(s.width - 1)), put16(v, unsigned(s.height - 1));
    put16(v, 96), put16(v, 96);
    // The palette area, unused with three planes, fills offsets 16 to 63. The reserved byte, the
    // plane count and the bytes per line then fall at 64, 65 and 66.
    v.resize(v.size() + 48, 0);
    v.push_back(0);
    v.push_back(3);
    put16(v, unsigned(bpl));
    put16(v, 1);
    v.resize(128, 0);
    for (int y = 0; y < s.height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < bpl; ++x) {
                // Plane 0 shifts by 16 for red, plane 1 by 8 for green and plane 2 by 0 for blue;
                // the column beyond an odd width is zero.
                const uint8_t b = x < s.width ? uint8_t(s.at(x, y) >> (16 - 8 * plane)) : 0;
                // A byte with its two top bits set would be read as a run count, so it is written
                // as a run of one: 0xC5 becomes 0xC1 0xC5, while 0x40 stands alone.
                if (b >= 0xC0) v.push_back(0xC1);
                v.push_back(b);
            }
    return v;
}

// The name is appended directly, which relies on TempDir() ending in a path separator.
std::string tempPath(const char* name) { return ::testing::TempDir() + name; }

// One decode of a table: what it is, the bytes, the type asked for and the result wanted.
struct DecodeCase {
    // Added to each failure message, since all rows of a table share the same checking lines.
    const char* what;
    std::vector<uint8_t> data;
    int type;
    // Also decides whether the image has to be empty afterwards: anything but IMAGE_OK means it
    // must be.
    int want;
};

// Decodes every case: a refused one leaves the image empty, a decoded one does not.
void expectResults(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        RgbImage img;
        // A width left over from earlier use: a refused decode has to clear it, not merely leave a
        // fresh image alone.
        img.width = 99;
        EXPECT_EQ(decodeImageMemory(c.data.data(), c.data.size(), c.type, img), c.want) << c.what;
        EXPECT_EQ(img.empty(), c.want != IMAGE_OK) << c.what;
        if (c.want != IMAGE_OK) {
            EXPECT_EQ(img.width, 0) << c.what;
        }
    }
}

}  // namespace

TEST(Image, PngRoundTripsExactlyThroughMemoryAndFile) {
    const Surface s = pattern(37, 23);
    const std::vector<uint8_t> png = encodePng(s);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    RgbImage img;
    ASSERT_EQ(decodeImageMemory(png.data(), png.size(), IMAGE_PNG, img), IMAGE_OK);
    EXPECT_EQ(img.width, 37);
    EXPECT_EQ(img.height, 23);
    ASSERT_EQ(img.pixels.size(), 37u * 23 * 3);
    // Pixels are stored as red, green, blue triples, row after row, so the sixth pixel of the
    // first row starts at byte 15; its red is 5 * 37 = 185.
    EXPECT_EQ(img.pixels[3 * 5 + 0], uint8_t(s.at(5, 0) >> 16));
    Surface back;
    ASSERT_EQ(imageToSurface(img, back), IMAGE_OK);
    EXPECT_EQ(back.pixels, s.pixels);

    const std::string path = tempPath("roundtrip.png");
    ASSERT_EQ(savePng(s, path), IMAGE_OK);
    Surface fromFile;
    ASSERT_EQ(loadSurfaceFile(path, fromFile, IMAGE_PNG), IMAGE_OK);
    EXPECT_EQ(fromFile.pixels, s.pixels);
    std::remove(path.c_str());
}

TEST(Image, JpegDecodesCloseToWhatWasEncoded) {
    const Surface s = quadrants(64, 48);
    const std::vector<uint8_t> jpg = encodeJpeg(s, 95);
    ASSERT_GT(jpg.size(), 4u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    Surface out;
    ASSERT_EQ(loadSurfaceMemory(jpg.data(), jpg.size(), out, IMAGE_JPEG), IMAGE_OK);
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 48);
    // One point in each quadrant, at least 16 pixels from the colour edges at x = 32 and y = 24,
    // where compression blurs most. Each channel may still be off by 12, because JPEG does not
    // keep exact values.
    for (Point p : {Point{8, 8}, Point{56, 8}, Point{8, 40}, Point{56, 40}}) {
        const Pixel a = s.at(p.x, p.y), b = out.at(p.x, p.y);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF), 12) << p.x << "," << p.y;
    }
}

TEST(Image, BmpAndPcxDecodeExactly) {
    const Surface s = pattern(13, 7);  // odd width: padded rows in both formats
    const std::vector<uint8_t> bmp = makeBmp(s), pcx = makePcx(s);
    Surface a, b;
    ASSERT_EQ(loadSurfaceMemory(bmp.data(), bmp.size(), a, IMAGE_BMP), IMAGE_OK);
    EXPECT_EQ(a.pixels, s.pixels);
    ASSERT_EQ(loadSurfaceMemory(pcx.data(), pcx.size(), b, IMAGE_PCX), IMAGE_OK);
    EXPECT_EQ(b.pixels, s.pixels);
    // Here the type argument is left out, so the call has to succeed without being told the
    // format.
    Surface any;
    EXPECT_EQ(loadSurfaceMemory(bmp.data(), bmp.size(), any), IMAGE_OK);
}

TEST(Image, BadInputGivesAnErrorAndAnEmptyImage) {
    const std::vector<uint8_t> png = encodePng(pattern(40, 40));
    const std::vector<uint8_t> jpg = encodeJpeg(quadrants(40, 40));
    const std::vector<uint8_t> bmp = makeBmp(pattern(40, 40));
    const std::vector<uint8_t> pcx = makePcx(pattern(40, 40));
    std::vector<uint8_t> garbage(600);
    // The sequence starts with 7, which is the first byte of none of the four formats' signatures.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 131 + 7);
    // Each row keeps everything but one thing valid. The cut files keep a correct beginning, 54
    // bytes are a complete BMP header with no pixels, and the unknown type is paired with a good
    // PNG so that only the type can be the cause. An empty block counts as a failure to open, not
    // to decode.
    expectResults({
        {"garbage as png", garbage, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"garbage as jpeg", garbage, IMAGE_JPEG, IMAGE_ERR_DECODE},
        {"garbage as pcx", garbage, IMAGE_PCX, IMAGE_ERR_DECODE},
        {"garbage as bmp", garbage, IMAGE_BMP, IMAGE_ERR_DECODE},
        {"garbage as any", garbage, IMAGE_ANY, IMAGE_ERR_DECODE},
        {"png as jpeg", png, IMAGE_JPEG, IMAGE_ERR_DECODE},
        {"jpeg as png", jpg, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"truncated png", {png.begin(), png.begin() + ptrdiff_t(png.size() / 2)}, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"truncated jpeg", {jpg.begin(), jpg.begin() + ptrdiff_t(jpg.size() / 2)}, IMAGE_JPEG, IMAGE_ERR_DECODE},
        {"truncated bmp", {bmp.begin(), bmp.begin() + ptrdiff_t(bmp.size() / 2)}, IMAGE_BMP, IMAGE_ERR_DECODE},
        {"png header only", {png.begin(), png.begin() + 8}, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"bmp header only", {bmp.begin(), bmp.begin() + 54}, IMAGE_BMP, IMAGE_ERR_DECODE},
        {"truncated pcx", {pcx.begin(), pcx.begin() + ptrdiff_t(pcx.size() / 3)}, IMAGE_PCX, IMAGE_ERR_DECODE},
        {"empty block", {}, IMAGE_PNG, IMAGE_ERR_OPEN},
        {"unknown type", png, 7, IMAGE_ERR_TYPE},
    });
    RgbImage img;
    EXPECT_EQ(decodeImageFile(tempPath("no-such-picture.png"), IMAGE_PNG, img), IMAGE_ERR_OPEN);
    Surface out;
    // Converting an empty image has an error code of its own and does not succeed with a surface
    // of no size.
    EXPECT_EQ(imageToSurface(RgbImage{}, out), IMAGE_ERR_EMPTY);
    EXPECT_EQ(savePng(pattern(2, 2), "/no/such/folder/x.png"), IMAGE_ERR_WRITE);
    EXPECT_STRNE(imageErrorText(IMAGE_ERR_DECODE), imageErrorText(IMAGE_OK));
}

namespace {

// Overwrites in place, high byte first as PNG and JPEG store numbers; the vector must already
// reach past at + 1.
void setBe16(std::vector<uint8_t>& v, size_t at, unsigned x) { v[at] = uint8_t(x >> 8), v[at + 1] = uint8_t(x); }
void setBe32(std::vector<uint8_t>& v, size_t at, uint32_t x) { setBe16(v, at, x >> 16), setBe16(v, at + 2, x & 0xFFFF); }
void setLe16(std::vector<uint8_t>& v, size_t at, unsigned x) { v[at] = uint8_t(x), v[at + 1] = uint8_t(x >> 8); }
void setLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) { setLe16(v, at, x & 0xFFFF), setLe16(v, at + 2, x >> 16); }

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The checksum PNG uses, worked out bit by bit. 0u - (c & 1) is all ones when the low bit
        // is set and zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// The PNG with its IHDR size changed and its checksum made good again, so that only the
// claimed size is wrong and a trusting decoder would set out to hold the whole picture.
std::vector<uint8_t> pngClaiming(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes, so the width is at
    // 16 and the height at 20.
    setBe32(png, 16, w);
    setBe32(png, 20, h);
    // The checksum covers the type and the 13 data bytes, 17 bytes from offset 12, but not the
    // length; it is stored right behind them at 29.
    setBe32(png, 29, crc32(png.data() + 12, 17));
    return png;
}

// The JPEG with its frame header claiming another size.
std::vector<uint8_t> jpegClaiming(std::vector<uint8_t> jpg, unsigned w, unsigned h) {
    // Looks for the baseline frame marker after the two start bytes. Length and precision follow
    // the marker, then height at +5 and width at +7; the loop bound keeps the last byte written,
    // at i + 8, inside the file.
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            setBe16(jpg, i + 5, h);
            setBe16(jpg, i + 7, w);
            return jpg;
        }
    ADD_FAILURE() << "no baseline frame header";
    return jpg;
}

// The BMP's info header rewritten with a signed width and height.
std::vector<uint8_t> bmpClaiming(std::vector<uint8_t> bmp, int32_t w, int32_t h) {
    // Width and height follow the 14-byte file header and the 4-byte header size. The cast keeps
    // the two's complement bits, so -23 is stored as E9 FF FF FF.
    setLe32(bmp, 18, uint32_t(w));
    setLe32(bmp, 22, uint32_t(h));
    return bmp;
}

// The PCX's window set to (0, 0) .. (w - 1, h - 1).
std::vector<uint8_t> pcxClaiming(std::vector<uint8_t> pcx, unsigned w, unsigned h) {
    setLe16(pcx, 8, w - 1);
    setLe16(pcx, 10, h - 1);
    return pcx;
}

// The old 12-byte core header in place of the 40-byte one: 16-bit sizes.
std::vector<uint8_t> coreBmp(const Surface& s) {
    std::vector<uint8_t> info = makeBmp(s);
    std::vector<uint8_t> v(info.begin(), info.begin() + 14);
    put32(v, 12);
    put16(v, unsigned(s.width));
    put16(v, unsigned(s.height));
    put16(v, 1);
    put16(v, 24);
    v.insert(v.end(), info.begin() + 54, info.end());
    // The pixel offset copied from the larger file said 54; with the short header the pixels begin
    // at 14 + 12 = 26.
    setLe32(v, 10, 26);
    return v;
}

// Peak resident memory since the last reset, in KB; -1 where the system keeps none.
long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Linux reports the peak on a line starting with VmHWM:, six characters long; atol skips the
    // blanks after it and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

bool resetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    // On Linux, writing 5 here lowers the recorded peak to the memory now in use. The flush makes
    // a refused write show in the returned stream state, which is also false if the file could not
    // be opened.
    refs << "5";
    refs.flush();
    return bool(refs);
}

}  // namespace

TEST(ImageHeader, SizeIsReadFromEveryFormatsHeader) {
    const Surface s = pattern(37, 23);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        int type;
        uint32_t w, h;
    };
    // The last two rows show that reading a size applies no limit: huge claims are reported as
    // they stand, and refusing them is left to the decoding calls. A negative BMP height only
    // marks the row order, so -23 is reported as 23.
    const Case cases[] = {
        {"png", encodePng(s), IMAGE_PNG, 37, 23},
        {"jpeg", encodeJpeg(s), IMAGE_JPEG, 37, 23},
        {"bmp", makeBmp(s), IMAGE_BMP, 37, 23},
        {"bmp stored top row first", bmpClaiming(makeBmp(s), 37, -23), IMAGE_BMP, 37, 23},
        {"bmp core header", coreBmp(s), IMAGE_BMP, 37, 23},
        {"pcx", makePcx(s), IMAGE_PCX, 37, 23},
        {"png claiming 60000 x 60000", pngClaiming(encodePng(s), 60000, 60000), IMAGE_PNG, 60000, 60000},
        {"jpeg claiming 30000 x 30000", jpegClaiming(encodeJpeg(s), 30000, 30000), IMAGE_JPEG, 30000, 30000},
    };
    for (const Case& c : cases) {
        // Set to 1, a size no case expects, so a reader that returns true without storing anything
        // is caught.
        uint32_t w = 1, h = 1;
        EXPECT_TRUE(readImageSize(c.data.data(), c.data.size(), c.type, w, h)) << c.what;
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
        EXPECT_EQ(sniffImageType(c.data.data(), c.data.size()), c.type) << c.what;
    }
    // The core-header BMP decodes too: the header reader and the decoder agree on it.
    Surface core;
    ASSERT_EQ(loadSurfaceMemory(coreBmp(s).data(), coreBmp(s).size(), core, IMAGE_BMP), IMAGE_OK);
    EXPECT_EQ(core.pixels, s.pixels);

    const std::vector<uint8_t> png = encodePng(s), jpg = encodeJpeg(s);
    uint32_t w = 0, h = 0;
    // Twenty bytes include the width, at 16 to 19, but nothing of the height.
    EXPECT_FALSE(readImageSize(png.data(), 20, IMAGE_PNG, w, h)) << "cut inside IHDR";
    EXPECT_FALSE(readImageSize(jpg.data(), 6, IMAGE_JPEG, w, h)) << "cut before the frame header";
    EXPECT_FALSE(readImageSize(png.data(), png.size(), IMAGE_JPEG, w, h));
    // For bytes of no known format the sniffer answers IMAGE_ANY, not an error code.
    EXPECT_EQ(sniffImageType("GIF89a", 6), IMAGE_ANY);
}

TEST(ImageHeader, PicturesLargerThanAnyScreenAreRefusedBeforeDecoding) {
    const Surface s = pattern(40, 40);
    // Each side may be 2048 at most. A size of zero is a decode error, not one of size, and so is
    // the lowest 32-bit height, which has no positive counterpart in 32 bits. The width of
    // 0xFFFFFFFF would be -1 if it were handled as signed.
    const std::vector<uint8_t> png = encodePng(s), jpg = encodeJpeg(s), bmp = makeBmp(s), pcx = makePcx(s);
    // At the limit the header passes and the short data fails in the decoder; one more is
    // refused outright.
    expectResults({
        {"png 60000 x 60000", pngClaiming(png, 60000, 60000), IMAGE_PNG, IMAGE_ERR_TOO_LARGE},
        {"png 60000 x 60000 as any", pngClaiming(png, 60000, 60000), IMAGE_ANY, IMAGE_ERR_TOO_LARGE},
        {"png 2049 wide", pngClaiming(png, 2049, 40), IMAGE_PNG, IMAGE_ERR_TOO_LARGE},
        {"png 2048 x 2048", pngClaiming(png, 2048, 2048), IMAGE_PNG, IMAGE_ERR_DECODE},
        {"png 0 high", pngClaiming(png, 40, 0), IMAGE_PNG, IMAGE_ERR_DECODE},
        {"png 4 billion wide", pngClaiming(png, 0xFFFFFFFFu, 1), IMAGE_PNG, IMAGE_ERR_TOO_LARGE},
        {"jpeg 30000 x 30000", jpegClaiming(jpg, 30000, 30000), IMAGE_JPEG, IMAGE_ERR_TOO_LARGE},
        {"jpeg 2049 high", jpegClaiming(jpg, 40, 2049), IMAGE_JPEG, IMAGE_ERR_TOO_LARGE},
        {"jpeg 0 wide", jpegClaiming(jpg, 0, 40), IMAGE_JPEG, IMAGE_ERR_DECODE},
        {"bmp 60000 x 60000", bmpClaiming(bmp, 60000, 60000), IMAGE_BMP, IMAGE_ERR_TOO_LARGE},
        {"bmp top-down 60000 high", bmpClaiming(bmp, 40, -60000), IMAGE_BMP, IMAGE_ERR_TOO_LARGE},
        {"bmp negative width", bmpClaiming(bmp, -40, 40), IMAGE_BMP, IMAGE_ERR_DECODE},
        {"bmp lowest height", bmpClaiming(bmp, 40, INT32_MIN), IMAGE_BMP, IMAGE_ERR_DECODE},
        {"pcx 60000 x 60000", pcxClaiming(pcx, 60000, 60000), IMAGE_PCX, IMAGE_ERR_TOO_LARGE},
        {"pcx 2049 wide", pcxClaiming(pcx, 2049, 40), IMAGE_PCX, IMAGE_ERR_TOO_LARGE},
    });

    std::vector<uint8_t> wideRows = pcx;
    // The window still says 40 x 40, so a check of width and height alone would let this file
    // through.
    setLe16(wideRows, 66, 40000);  // bytes per line far past any row of ours
    RgbImage img;
    EXPECT_EQ(decodeImageMemory(wideRows.data(), wideRows.size(), IMAGE_PCX, img), IMAGE_ERR_TOO_LARGE);
    // Making one side a std::string compares the characters and not the pointers.
    EXPECT_EQ(imageErrorText(IMAGE_ERR_TOO_LARGE), std::string("the picture is too large"));
}

// A PNG chunk `type` holding `body`, with its checksum.
std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& body) {
    // Room for the length and the type. The length counts the body alone: a body of 3 bytes gives
    // a chunk of 4 + 4 + 3 + 4 = 15 bytes.
    std::vector<uint8_t> c(8);
    setBe32(c, 0, uint32_t(body.size()));
    std::copy(type, type + 4, c.begin() + 4);
    c.insert(c.end(), body.begin(), body.end());
    c.resize(c.size() + 4);
    // Unlike the length, the checksum covers the type as well as the body, hence the start at 4
    // and the extra 4 bytes.
    setBe32(c, c.size() - 4, crc32(c.data() + 4, body.size() + 4));
    return c;
}

// A grey progressive JPEG of `scans` scans of the DC coefficients, each with one byte of
// coded data (every block then decodes as flat mid-grey), with `comment` in a comment.
std::vector<uint8_t> progressiveJpeg(int w, int h, int scans, const std::vector<uint8_t>& comment = {}) {
    std::vector<uint8_t> j = {0xFF, 0xD8};
    // The stored length counts its own two bytes but not the marker: a 6-byte scan header is
    // written with length 8, a 400-byte comment with 402.
    auto segment = [&j](uint8_t marker, std::vector<uint8_t> body) {
        j.insert(j.end(), {0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)});
        j.insert(j.end(), body.begin(), body.end());
    };
    if (!comment.empty()) segment(0xFE, comment);
    // One byte for precision and table number, then 64 divisors of 1, which leave coefficients
    // unscaled.
    std::vector<uint8_t> quant(65, 1);
    quant[0] = 0;
    segment(0xDB, quant);
    // 0xC2 marks a progressive frame: 8 bits per sample, height before width, and a single
    // component without subsampling that uses table 0.
    segment(0xC2, {8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 1, 1, 0x11, 0});
    std::vector<uint8_t> dcTable(17, 0);  // one code of one bit: a difference of nothing
    // Entry 0 names the table and entries 1 to 16 count the codes of each length, so this declares
    // one code of length 1; the symbol pushed next is its meaning.
    dcTable[1] = 1;
    dcTable.push_back(0);
    segment(0xC4, dcTable);
    for (int i = 0; i < scans; ++i) {
        // One component, with first and last coefficient both 0, so each scan carries only the DC
        // values.
        segment(0xDA, {1, 1, 0, 0, 0, 0});
        // Eight zero bits serve eight blocks; a 64 x 48 picture has 48, and the decoder has to
        // fill in the others.
        j.push_back(0);
    }
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// The 151 bytes of a damaged PNG that kept the decoder busy for minutes: its second chunk
// claims four megabytes the file does not hold.
const uint8_t STALLING_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x18, 0x00, 0x00, 0x00, 0x12, 0x08, 0x02, 0x00, 0x00, 0x00, 0xce, 0x8e, 0x89, 0xc9, 0x00, 0x40, 0x00, 0x04, 0x67,
    0x41, 0x4d, 0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61, 0x05, 0x00, 0x00, 0x00, 0x20, 0x63, 0x48, 0x52, 0x4d,
    0x00, 0xc1, 0x7a, 0x26, 0x00, 0x00, 0x80, 0x84, 0x00, 0x00, 0xfa, 0x00, 0x00, 0x00, 0x80, 0xe8, 0x00, 0x00, 0x75,
    0x30, 0xc2, 0x22, 0x8a, 0x50, 0x10, 0x04, 0xc7, 0x24, 0x19, 0x7b, 0xee, 0xdc, 0xee, 0xae, 0xc3, 0xa2, 0xc7, 0x86,
    0x5e, 0x55, 0x97, 0xba, 0xaa, 0xbf, 0x53, 0x55, 0xdd, 0x3c, 0xbb, 0xfb, 0xd9, 0xe1, 0xd1, 0x34, 0xcf, 0x91, 0x0b,
    0xc6, 0x99, 0xe3, 0xe8, 0xee, 0x7c, 0x7e, 0x31, 0xad, 0x56, 0xe3, 0xe5, 0x86, 0x9c, 0x8b, 0x99, 0xd5, 0x5a, 0x3f,
    0x85, 0x19, 0x8c, 0x80, 0x91, 0x55, 0x22, 0xf6, 0xb7, 0x14, 0xa9, 0x79, 0x24, 0x49, 0x35, 0x22, 0x24, 0xd6};

TEST(ImageHeader, InputsThatWouldKeepTheDecoderBusyAreRefusedAndTheirNeighboursDecode) {
    const std::vector<uint8_t> png = encodePng(pattern(24, 18));
    const size_t iend = png.size() - 12;  // the end chunk is the last 12 bytes
    // Puts a chunk between the picture data and the end chunk, where a valid PNG may carry text.
    auto withChunkBeforeEnd = [&](const std::vector<uint8_t>& chunk) {
        std::vector<uint8_t> v(png.begin(), png.begin() + ptrdiff_t(iend));
        v.insert(v.end(), chunk.begin(), chunk.end());
        v.insert(v.end(), png.begin() + ptrdiff_t(iend), png.end());
        return v;
    };
    std::vector<uint8_t> overlong = withChunkBeforeEnd(pngChunk("tEXt", {'a', 0, 'b'}));
    // The inserted chunk starts at iend with its length field. Its checksum does not cover the
    // length, so it stays right and only the claim is wrong.
    setBe32(overlong, iend, 0x00400004);  // the text chunk claims 4 MB
    std::vector<uint8_t> trailing = png;
    trailing.insert(trailing.end(), 40, 0xAB);
    std::vector<uint8_t> markersInComment;  // start-of-scan bytes in a comment are no scans
    // Makes a 400-byte comment with 200 scan markers, which would go over the limit if markers
    // were counted without skipping segment bodies.
    for (int i = 0; i < 200; ++i) markersInComment.insert(markersInComment.end(), {0xFF, 0xDA});
    expectResults({
        {"a chunk claiming more than the file holds", {std::begin(STALLING_PNG), std::end(STALLING_PNG)}, IMAGE_PNG,
         IMAGE_ERR_DECODE},
        {"the same as any", {std::begin(STALLING_PNG), std::end(STALLING_PNG)}, IMAGE_ANY, IMAGE_ERR_DECODE},
        {"an overlong text chunk", overlong, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"no end chunk", {png.begin(), png.begin() + ptrdiff_t(iend)}, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"the end chunk cut short", {png.begin(), png.end() - 1}, IMAGE_PNG, IMAGE_ERR_DECODE},
        {"a whole text chunk", withChunkBeforeEnd(pngChunk("tEXt", {'a', 0, 'b'})), IMAGE_PNG, IMAGE_OK},
        {"bytes after the end chunk", trailing, IMAGE_PNG, IMAGE_OK},
        {"a progressive jpeg of 10 scans", progressiveJpeg(64, 48, 10), IMAGE_JPEG, IMAGE_OK},
        {"the most scans", progressiveJpeg(64, 48, int(IMAGE_MAX_JPEG_SCANS)), IMAGE_JPEG, IMAGE_OK},
        {"one scan more", progressiveJpeg(64, 48, int(IMAGE_MAX_JPEG_SCANS) + 1), IMAGE_JPEG, IMAGE_ERR_TOO_LARGE},
        {"thousands of scans as any", progressiveJpeg(2048, 2048, 20000), IMAGE_ANY, IMAGE_ERR_TOO_LARGE},
        {"scan markers in a comment", progressiveJpeg(64, 48, 10, markersInComment), IMAGE_JPEG, IMAGE_OK},
    });
    RgbImage grey;
    const std::vector<uint8_t> ten = progressiveJpeg(64, 48, 10);
    ASSERT_EQ(decodeImageMemory(ten.data(), ten.size(), IMAGE_JPEG, grey), IMAGE_OK);
    EXPECT_EQ(grey.width, 64);
    EXPECT_EQ(grey.height, 48);
    // With all differences zero, each sample decodes to the middle of the 0 to 255 range.
    EXPECT_NEAR(int(grey.pixels[0]), 128, 2);
}

TEST(ImageHeader, RefusingAHugeClaimTakesNoMemoryForItsPixels) {
    const std::vector<uint8_t> png = pngClaiming(encodePng(pattern(64, 64)), 60000, 60000);
    const std::vector<uint8_t> jpg = jpegClaiming(encodeJpeg(quadrants(64, 64)), 30000, 30000);
    // The files are built before the reset, so the memory their encoding took, and that of earlier
    // tests, does not raise the starting peak and hide growth.
    if (!resetPeak() || peakKb() < 0) GTEST_SKIP() << "this system keeps no resettable peak memory";
    const long before = peakKb();
    RgbImage img;
    EXPECT_EQ(decodeImageMemory(png.data(), png.size(), IMAGE_PNG, img), IMAGE_ERR_TOO_LARGE);
    EXPECT_EQ(decodeImageMemory(jpg.data(), jpg.size(), IMAGE_JPEG, img), IMAGE_ERR_TOO_LARGE);
    // A trusting decoder would hold gigabytes (or a large share of them, row by row).
    EXPECT_LT(peakKb() - before, 16 * 1024);
}

TEST(ImageFile, AFileLargerThanAnyPictureIsNotRead) {
    const std::string path = tempPath("huge-picture.png");
    {
        // The inner block closes the stream, so the bytes are on disk before the file is resized.
        std::vector<uint8_t> png = encodePng(pattern(8, 8));
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // Growing the file adds zero bytes behind a complete small PNG, and bytes after the end chunk
    // are accepted elsewhere, so only the file size, one byte over the limit, can cause the
    // refusal.
    std::filesystem::resize_file(path, IMAGE_MAX_BYTES + 1);
    RgbImage img;
    EXPECT_EQ(decodeImageFile(path, IMAGE_PNG, img), IMAGE_ERR_TOO_LARGE);
    std::filesystem::remove(path);
}

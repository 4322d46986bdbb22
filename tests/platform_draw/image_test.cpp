#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drawing/image.h"

using namespace plat;

namespace {

// A picture whose every pixel differs from its neighbours.
Surface pattern(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = Pixel(((x * 37) & 0xFF) << 16 | ((y * 91) & 0xFF) << 8 | ((x ^ y) & 0xFF));
    return s;
}

// Four flat quadrants: what a JPEG keeps well enough to check colours.
Surface quadrants(int w, int h) {
    Surface s(w, h);
    const Pixel c[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = c[(y >= h / 2) * 2 + (x >= w / 2)];
    return s;
}

void put16(std::vector<uint8_t>& v, unsigned x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); }
void put32(std::vector<uint8_t>& v, unsigned x) { put16(v, x & 0xFFFF), put16(v, x >> 16); }

// An uncompressed 24-bit BMP file: bottom row first, blue-green-red, rows padded to 4 bytes.
std::vector<uint8_t> makeBmp(const Surface& s) {
    const int stride = (s.width * 3 + 3) & ~3;
    std::vector<uint8_t> v = {'B', 'M'};
    put32(v, unsigned(54 + stride * s.height));
    put32(v, 0);
    put32(v, 54);
    put32(v, 40);
    put32(v, unsigned(s.width));
    put32(v, unsigned(s.height));
    put16(v, 1);
    put16(v, 24);
    for (int i = 0; i < 6; ++i) put32(v, 0);
    for (int y = s.height - 1; y >= 0; --y) {
        for (int x = 0; x < s.width; ++x) {
            const Pixel p = s.at(x, y);
            v.insert(v.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
        }
        v.resize(v.size() + size_t(stride - s.width * 3), 0);
    }
    return v;
}

// A 24-bit PCX file: three planes of eight bits, run-length coded one byte at a time.
std::vector<uint8_t> makePcx(const Surface& s) {
    const int bpl = (s.width + 1) & ~1;
    std::vector<uint8_t> v = {10, 5, 1, 8};
    put16(v, 0), put16(v, 0), put16(v, unsigned(s.width - 1)), put16(v, unsigned(s.height - 1));
    put16(v, 96), put16(v, 96);
    v.resize(v.size() + 48, 0);
    v.push_back(0);
    v.push_back(3);
    put16(v, unsigned(bpl));
    put16(v, 1);
    v.resize(128, 0);
    for (int y = 0; y < s.height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < bpl; ++x) {
                const uint8_t b = x < s.width ? uint8_t(s.at(x, y) >> (16 - 8 * plane)) : 0;
                if (b >= 0xC0) v.push_back(0xC1);
                v.push_back(b);
            }
    return v;
}

std::string tempPath(const char* name) { return ::testing::TempDir() + name; }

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
    Surface any;
    EXPECT_EQ(loadSurfaceMemory(bmp.data(), bmp.size(), any), IMAGE_OK);
}

TEST(Image, BadInputGivesAnErrorAndAnEmptyImage) {
    const std::vector<uint8_t> png = encodePng(pattern(40, 40));
    const std::vector<uint8_t> jpg = encodeJpeg(quadrants(40, 40));
    const std::vector<uint8_t> bmp = makeBmp(pattern(40, 40));
    const std::vector<uint8_t> pcx = makePcx(pattern(40, 40));
    std::vector<uint8_t> garbage(600);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 131 + 7);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        int type;
        int want;
    };
    const Case cases[] = {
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
    };
    for (const Case& c : cases) {
        RgbImage img;
        img.width = 99;
        EXPECT_EQ(decodeImageMemory(c.data.data(), c.data.size(), c.type, img), c.want) << c.what;
        EXPECT_TRUE(img.empty()) << c.what;
        EXPECT_EQ(img.width, 0) << c.what;
    }
    RgbImage img;
    EXPECT_EQ(decodeImageFile(tempPath("no-such-picture.png"), IMAGE_PNG, img), IMAGE_ERR_OPEN);
    Surface out;
    EXPECT_EQ(imageToSurface(RgbImage{}, out), IMAGE_ERR_EMPTY);
    EXPECT_EQ(savePng(pattern(2, 2), "/no/such/folder/x.png"), IMAGE_ERR_WRITE);
    EXPECT_STRNE(imageErrorText(IMAGE_ERR_DECODE), imageErrorText(IMAGE_OK));
}

/*
 * Checks the DIB reader on bitmap blocks built byte by byte in memory. infoDib lays out a header,
 * a colour table and padded rows, with put32 and put16 storing the fields low byte first; a test
 * then changes single bytes and hands the block to the functions under test. Expected pixels are
 * written 0xRRGGBB with row 0 at the top, while the block itself holds blue first and the bottom
 * row first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/gfx/dib.h"

namespace {

// The value 40 becomes the bytes 28 00 00 00 in hex. The caller must leave four bytes from at
// onwards, since the range is not checked here.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A 40-byte-header DIB with the given size, depth and colours-used field; pixels zero.
std::vector<uint8_t> infoDib(int w, int h, int bits, uint32_t used) {
    // A nonzero used wins over the depth: 8 bits with used 17 gives 17 entries, with used 0 the
    // full 256. At 24 bits and used 0 there is no table.
    size_t entries = used ? used : (bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0);
    // Rows round up to whole 32-bit units: 3 pixels of 8 bits are 24 bits, (24 + 31) / 32 = 1
    // unit, so 4 bytes.
    size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
    std::vector<uint8_t> b(40 + entries * 4 + stride * (h < 0 ? -h : h), 0);
    put32(b, 0, 40);
    put32(b, 4, static_cast<uint32_t>(w));
    put32(b, 8, static_cast<uint32_t>(h));
    put16(b, 12, 1);
    put16(b, 14, static_cast<uint16_t>(bits));
    put32(b, 32, used);
    return b;
}

}  // namespace

TEST(Dib, ColourTableSizesForBothHeaderForms) {
    struct Case { int bits; uint32_t used; int count; int tableBytes; };
    for (Case c : {Case{8, 0, 256, 1024}, {8, 17, 17, 68}, {24, 0, 0, 0}, {4, 0, 16, 64}, {1, 0, 2, 8}}) {
        auto d = infoDib(4, 4, c.bits, c.used);
        EXPECT_EQ(dibColourCount(d.data()), c.count) << c.bits << " bits, used " << c.used;
        EXPECT_EQ(dibColourTableSize(d.data()), c.tableBytes);
        EXPECT_EQ(dibPixelBits(d.data()), d.data() + 40 + c.tableBytes);
    }
    // The 12-byte core form: 3-byte entries.
    std::vector<uint8_t> core(12 + 48 + 4 * 2, 0);
    put32(core, 0, 12);
    // Width and height are 16-bit fields in this form. The 16 entries take 48 bytes, and two 4-bit
    // pixels fill one byte padded to four, hence the 4 * 2 for two rows.
    put16(core, 4, 2);
    put16(core, 6, 2);
    put16(core, 8, 1);
    put16(core, 10, 4);
    EXPECT_EQ(dibColourCount(core.data()), 16);
    EXPECT_EQ(dibColourTableSize(core.data()), 48);
    auto bmp = makeBitmapFromDib(core.data(), core.size());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 2);
    EXPECT_EQ(bmp->height, 2);
}

TEST(Dib, DecodesEightBitBottomUpRowsThroughThePalette) {
    auto d = infoDib(3, 2, 8, 2);
    // Palette: 0 yellow (the clouds' key), 1 grey. Entries are blue, green, red, 0.
    d[40] = 0; d[41] = 255; d[42] = 255;
    d[44] = 128; d[45] = 128; d[46] = 128;
    size_t px = 40 + 8;
    // Bottom row first in the file: bottom row = 1 0 1, top row = 0 0 1.
    d[px + 0] = 1; d[px + 1] = 0; d[px + 2] = 1;
    d[px + 4] = 0; d[px + 5] = 0; d[px + 6] = 1;
    auto bmp = makeBitmapFromDib(d.data(), d.size());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->at(0, 0), 0xFFFF00u);
    EXPECT_EQ(bmp->at(2, 0), 0x808080u);
    EXPECT_EQ(bmp->at(0, 1), 0x808080u);
    EXPECT_EQ(bmp->at(1, 1), 0xFFFF00u);
}

TEST(Dib, DecodesTwentyFourBitPixelsWithRowPadding) {
    auto d = infoDib(1, 2, 24, 0);
    // Rows are padded to four bytes: 3 bytes of pixel, 1 of padding.
    d[40] = 0x11; d[41] = 0x22; d[42] = 0x33;  // bottom row: blue, green, red
    d[44] = 0xAA; d[45] = 0xBB; d[46] = 0xCC;  // top row
    auto bmp = makeBitmapFromDib(d.data(), d.size());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->at(0, 0), 0xCCBBAAu);
    EXPECT_EQ(bmp->at(0, 1), 0x332211u);
}

TEST(Dib, RefusesBlocksThatAreNotWhole) {
    auto d = infoDib(20, 12, 8, 0);
    // The whole block is 40 + 1024 + 20 * 12 = 1304 bytes, so one byte less cuts into the last
    // row. The next size, 30, does not even cover the header.
    EXPECT_FALSE(makeBitmapFromDib(d.data(), d.size() - 1));
    EXPECT_FALSE(makeBitmapFromDib(d.data(), 30));
    auto rle = infoDib(4, 4, 8, 0);
    put32(rle, 16, 1);
    EXPECT_FALSE(makeBitmapFromDib(rle.data(), rle.size()));
    auto wide = infoDib(4, 4, 8, 0);
    // The header now claims rows far longer than the block, and so wide that their size in bits no
    // longer fits in 32 bits.
    put32(wide, 4, 0x7FFFFFFF);
    EXPECT_FALSE(makeBitmapFromDib(wide.data(), wide.size()));
    auto many = infoDib(4, 4, 8, 0);
    put32(many, 32, 0xFFFF);  // a colour table larger than the block
    EXPECT_FALSE(makeBitmapFromDib(many.data(), many.size()));
    EXPECT_FALSE(makeBitmapFromDib(nullptr, 0));
}

TEST(Dib, UnknownResourceIsEmpty) {
    EXPECT_FALSE(loadBitmapResource("NO_SUCH_BITMAP"));
    EXPECT_FALSE(loadBitmapResource(99999));
}

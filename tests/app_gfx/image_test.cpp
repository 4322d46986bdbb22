/*
 * Takes a small picture through PNG and back, from memory and from a file, and checks that a
 * failed read empties the image it was given.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/gfx/image.h"

TEST(GameImages, ReadThroughTheTypeCodes) {
    Surface s(3, 2, 0x102030);
    // One white pixel in the bottom right corner would show up rows or columns that got swapped.
    s.row(1)[2] = 0xFFFFFF;
    std::vector<uint8_t> png = plat::encodePng(s);
    ASSERT_FALSE(png.empty());

    RgbImage image;
    ASSERT_EQ(readImageMemory(image, png.data(), png.size(), 2), 0);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    Bitmap b;
    ASSERT_EQ(imageToBitmap(image, b), 0);
    EXPECT_EQ(b.at(0, 0), 0x102030u);
    EXPECT_EQ(b.at(2, 1), 0xFFFFFFu);

    // A type code outside 1..4 reads nothing, and leaves nothing behind.
    EXPECT_NE(readImageMemory(image, png.data(), png.size(), 7), 0);
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(imageToBitmap(image, b), -2);

    // The process id keeps test runs at the same time from sharing the file.
    std::string path = std::filesystem::temp_directory_path() / ("qv_img_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(plat::savePng(s, path), 0);
    EXPECT_EQ(readImageFile(image, path, 2), 0);
    EXPECT_EQ(image.height, 2);
    freeImage(image);
    EXPECT_TRUE(image.empty());
    EXPECT_NE(readImageFile(image, path + ".missing", 2), 0);
    std::filesystem::remove(path);
}

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/options.h"
#include "support/options.h"

namespace {

struct OptionsTest : ::testing::Test {
    std::string path;
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("qv_opts_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                   .string();
        std::filesystem::remove(path);
        resetOptions();
    }
    void TearDown() override { std::filesystem::remove(path); }
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

}  // namespace

TEST_F(OptionsTest, NoFileGivesTheDefaults) {
    AutoSelect = 7;
    Music = 0;
    readOptions(path);
    EXPECT_EQ(AutoSelect, 0);
    EXPECT_EQ(ShowGrid, 0);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(Effects, 1);
    EXPECT_EQ(Voice, 1);
    EXPECT_EQ(Resolution, 0);
    EXPECT_EQ(SingleSound, -1);
    EXPECT_EQ(ShowRoutes, 1);
    EXPECT_EQ(MapDetails, 1);
    EXPECT_EQ(StormTrak, 1);
    EXPECT_EQ(RadarSweep, 1);
    EXPECT_EQ(Windowed, 0);
    EXPECT_EQ(AirportSelect, 0);
    EXPECT_EQ(DirectEntry, 1);
    EXPECT_EQ(CustomSkill, 1);
    EXPECT_EQ(CustomPlanes, 25);
    EXPECT_EQ(CustomSched, 2100);
    EXPECT_EQ(CustomBonus, 475);
}

TEST_F(OptionsTest, CustomBonusDefaultFollowsPlanesAndSchedule) {
    write("[Options]\nCustomPlanes=40\nCustomSched=2400\n");
    readOptions(path);
    EXPECT_EQ(CustomBonus, 1200);
    write("[Options]\nCustomPlanes=40\nCustomSched=2400\nCustomBonus=5\n");
    readOptions(path);
    EXPECT_EQ(CustomBonus, 5);
}

TEST_F(OptionsTest, IntegersReadAsTheProfileFormatDoes) {
    write("[options]\nmusic = 0\nEffects=12abc\nVoice=-3\nShowGrid=abc\nResolution=\n"
          "[Other]\nAutoSelect=1\n");
    readOptions(path);
    EXPECT_EQ(Music, 0);       // names are matched without regard to case
    EXPECT_EQ(Effects, 12);    // the leading number
    EXPECT_EQ(Voice, -3);
    EXPECT_EQ(ShowGrid, 0);    // no number at all reads as 0
    EXPECT_EQ(Resolution, 0);
    EXPECT_EQ(AutoSelect, 0);  // from another section: not ours
}

TEST_F(OptionsTest, WritesTheSeventeenKeysInOrderAndKeepsEverythingElse) {
    write("; my notes\n[Game]\nSkill=3\nName=Ann\n[Options]\nSingleSound=3\nMusic=0\nFuture=9\n");
    readOptions(path);
    EXPECT_EQ(SingleSound, 3);
    Resolution = 2;
    ASSERT_TRUE(writeOptions(path));
    std::string text = read();
    EXPECT_NE(text.find("; my notes\n[Game]\nSkill=3\nName=Ann\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SingleSound=3\n"), std::string::npos);
    EXPECT_NE(text.find("Future=9\n"), std::string::npos);
    EXPECT_NE(text.find("Music=0\n"), std::string::npos);

    // A fresh file holds exactly the 17 keys in the game's order.
    std::filesystem::remove(path);
    resetOptions();
    Resolution = 3;
    ASSERT_TRUE(writeOptions(path));
    EXPECT_EQ(read(),
              "[Options]\nAutoSelect=0\nShowGrid=0\nMusic=1\nEffects=1\nVoice=1\nResolution=3\n"
              "CustomSkill=1\nCustomPlanes=25\nCustomSched=2100\nCustomBonus=475\nShowRoutes=1\n"
              "MapDetails=1\nStormTrak=1\nRadarSweep=1\nWindowed=0\nAirportSelect=0\nDirectEntry=1\n");
    readOptions(path);
    EXPECT_EQ(Resolution, 3);
}

TEST_F(OptionsTest, GarbageLongLinesAndBinaryBytesGiveTheDefaults) {
    std::mt19937 rng(42);
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += static_cast<char>(rng() & 0xFF);
    junk += "\n" + std::string(100000, '=') + "\n[Options\nMusic=0]\n[]\n=\n";
    write(junk);
    readOptions(path);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(CustomPlanes, 25);
    // Writing over it neither crashes nor loses the bytes that were there.
    ASSERT_TRUE(writeOptions(path));
    readOptions(path);
    EXPECT_EQ(Music, 1);
    EXPECT_GT(read().size(), junk.size() / 2);
}

TEST_F(OptionsTest, AFailedWriteLeavesTheOldFileWhole) {
    write("[Options]\nMusic=0\n");
    std::filesystem::create_directory(path + ".new");  // the new file cannot be made
    EXPECT_FALSE(writeOptions(path));
    EXPECT_EQ(read(), "[Options]\nMusic=0\n");
    std::filesystem::remove(path + ".new");
}

TEST(NameNormalisation, LowerCaseWithAFirstCapital) {
    EXPECT_EQ(normaliseName("aBC dEF"), "Abc def");
    EXPECT_EQ(normaliseName(""), "");
    EXPECT_EQ(normaliseName("1st"), "1st");
}

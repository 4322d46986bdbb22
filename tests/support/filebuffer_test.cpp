/*
 * Checks loading a file into a FileBuffer and writing it back, against real files in a temporary
 * folder that exists for the length of one test. The fixture installs a message sink that stores
 * the text in `shown` and answers IDOK, so a failure can be checked by its return value and by its
 * exact wording. The write tests load a file, change the bytes in memory, call writeBack and then
 * read the disk again through a separate stream.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/filebuffer.h"
#include "support/messages.h"

namespace {

struct FileBufferTest : ::testing::Test {
    std::filesystem::path dir;
    std::vector<std::string> shown;

    void SetUp() override {
        // The process id and the test name keep the folders apart when several tests or test
        // programs run at once.
        dir = std::filesystem::temp_directory_path() /
              ("qv_fb_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The sink holds `this`, so TearDown has to take it out before the fixture object goes
        // away.
        setMessageSink([this](const std::string& text, unsigned) {
            shown.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        setMessageSink(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string make(const std::string& name, const std::string& content) {
        std::string p = (dir / name).string();
        // The unnamed stream is closed at the end of the statement, so the content is on disk
        // before the path is returned. A file that already exists is replaced, which the
        // write-back test uses to make its file grow.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

}  // namespace

TEST_F(FileBufferTest, LoadsWholeFilesAndPrefixes) {
    std::string p = make("a.bin", "0123456789");
    FileBuffer b;
    ASSERT_EQ(loadFile(b, p, 0, WHOLE_FILE), 1);
    EXPECT_EQ(b.size, 10u);
    EXPECT_EQ(std::string(b.bytes.begin(), b.bytes.end()), "0123456789");
    // The buffer still holds ten bytes here; a second load replaces them, so the size drops from
    // 10 to 4.
    ASSERT_EQ(loadFile(b, p, 0, 4), 1);
    EXPECT_EQ(b.size, 4u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FileBufferTest, ShortPrefixFailsWithMessage4AndLeavesTheBufferEmpty) {
    std::string p = make("short.apt", std::string(40, 'x'));
    FileBuffer b;
    // Filled first, so that the failing load below has old content to clear.
    ASSERT_EQ(loadFile(b, p, 0, WHOLE_FILE), 1);
    EXPECT_EQ(loadFile(b, p, 0, 76), 0);
    EXPECT_EQ(b.loaded, 0);
    EXPECT_EQ(b.data(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "File read failed. Tried to read 76 bytes from " + p +
                            " and could only read 40 bytes. Try re-installing. Something is "
                            "seriously wrong here.");
}

TEST_F(FileBufferTest, MissingFileShowsMessage1) {
    FileBuffer b;
    std::string p = (dir / "none.snd").string();
    EXPECT_EQ(loadFile(b, p, 0, WHOLE_FILE), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can't open the file " + p + ". Please re-install.");
    EXPECT_EQ(fileExists(p), 0);
    // A folder exists on disk but doesn't count as a file.
    EXPECT_EQ(fileExists(dir.string()), 0);
}

TEST_F(FileBufferTest, WriteBackNeedsWritableAndNeverReadsPastTheBuffer) {
    std::string p = make("hiscore.dat", "abcdef");
    FileBuffer b;
    ASSERT_EQ(loadFile(b, p, 0, WHOLE_FILE), 1);
    b.bytes[0] = 'X';
    // Loaded with 0 as the third argument, the buffer refuses to write: the result is 0, the file
    // is unchanged and no message appears.
    EXPECT_EQ(writeBack(b), 0);
    EXPECT_EQ(read(p), "abcdef");
    EXPECT_TRUE(shown.empty());

    ASSERT_EQ(loadFile(b, p, 1, WHOLE_FILE), 1);
    b.bytes[0] = 'X';
    EXPECT_EQ(writeBack(b), 1);
    EXPECT_EQ(read(p), "Xbcdef");

    // The file grew behind our back: only what the buffer holds is written, and the
    // short write is reported rather than called a success.
    make("hiscore.dat", "abcdefghij");
    // The buffer holds 6 bytes and the file now has 10. The first six are overwritten, "ghij"
    // stays, and the message counts the 10 bytes of the grown file.
    EXPECT_EQ(writeBack(b), 0);
    EXPECT_EQ(read(p), "Xbcdefghij");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Tried to write 10 bytes"), std::string::npos);
}

TEST_F(FileBufferTest, WriteBackToAVanishedFileShowsMessage28) {
    std::string p = make("gone.dat", "abc");
    FileBuffer b;
    ASSERT_EQ(loadFile(b, p, 1, WHOLE_FILE), 1);
    std::filesystem::remove(p);
    EXPECT_EQ(writeBack(b), 0);
    // The failed write must not create the file anew.
    EXPECT_FALSE(std::filesystem::exists(p));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can't open the file " + p + " for writing. Please re-install.");
}

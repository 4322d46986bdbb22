/*
 * Runs the options reader and writer against real files in the temporary folder, then compares
 * both the option variables and the bytes on disk. The options are globals shared by the whole
 * process, so the fixture resets them before each test and several tests reset them again before
 * reading back. A typical test writes text, reads it, changes a variable, writes the file out and
 * looks at the result. The folder fixture builds on the plain one and moves the path into a
 * directory of its own, where links, leftovers and permissions can be arranged around the file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/attract.h"
#include "app/spoken_orders.h"
#include "dialogs/debrief.h"
#include "app/options.h"
#include "support/options.h"

namespace {

struct OptionsTest : ::testing::Test {
    std::string path;
    void SetUp() override {
        // The process id and the test's name keep runs going on at the same time from sharing a
        // file.
        path = (std::filesystem::temp_directory_path() /
                ("qv_opts_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                   .string();
        std::filesystem::remove(path);
        resetOptions();
    }
    void TearDown() override { std::filesystem::remove(path); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call opens the file. Binary mode keeps CR LF pairs as given, and an existing file is
    // truncated.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

}  // namespace

TEST_F(OptionsTest, NoFileGivesTheDefaults) {
    // SetUp has already stored the defaults, so two variables are spoiled first: the read itself
    // has to put 0 and 1 back even when there is no file.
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
    // The default bonus is worked out from the values read: 25 planes with 2100 give 475 in the
    // test above, 40 planes with 2400 give 1200. A CustomBonus key in the file overrides that.
    EXPECT_EQ(CustomBonus, 1200);
    write("[Options]\nCustomPlanes=40\nCustomSched=2400\nCustomBonus=5\n");
    readOptions(path);
    EXPECT_EQ(CustomBonus, 5);
}

TEST_F(OptionsTest, IntegersReadAsTheProfileFormatDoes) {
    // Each line tries one oddity: blanks around the equals sign, text after a number, a negative
    // value for an on/off option, no digits, nothing at all, and a key of ours under a foreign
    // section.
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

TEST_F(OptionsTest, WritesItsKeysInOrderAndKeepsEverythingElse) {
    // Future is a key the game does not know, placed inside its own section. It has to survive the
    // write just as the foreign section and the note do.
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

    // A fresh file holds exactly the 17 keys in the game's order, then the colour-safe option, the demo's,
    // the debrief's and the spoken orders'.
    std::filesystem::remove(path);
    // The read above left SingleSound at 3 and Music at 0 in the globals, and these would
    // otherwise show up in the fresh file.
    resetOptions();
    Resolution = 3;
    ASSERT_TRUE(writeOptions(path));
    // SingleSound is absent from this text: at its default of -1 it is not written to a fresh
    // file.
    EXPECT_EQ(read(),
              "[Options]\nAutoSelect=0\nShowGrid=0\nMusic=1\nEffects=1\nVoice=1\nResolution=3\n"
              "CustomSkill=1\nCustomPlanes=25\nCustomSched=2100\nCustomBonus=475\nShowRoutes=1\n"
              "MapDetails=1\nStormTrak=1\nRadarSweep=1\nWindowed=0\nAirportSelect=0\nDirectEntry=1\nColourSafe=0\n"
              "AttractMode=1\nDebrief=1\nVoiceOrders=0\n");
    readOptions(path);
    EXPECT_EQ(Resolution, 3);
    // Spoken orders switched on stay on.
    write("[Options]\nVoiceOrders=1\n");
    readOptions(path);
    EXPECT_EQ(VoiceOrders, 1);
    ASSERT_TRUE(writeOptions(path));
    EXPECT_NE(read().find("VoiceOrders=1\n"), std::string::npos);
    // The demo and the debrief switched off stay off.
    write("[Options]\nAttractMode=0\nDebrief=0\n");
    readOptions(path);
    EXPECT_EQ(AttractMode, 0);
    EXPECT_EQ(Debrief, 0);
    ASSERT_TRUE(writeOptions(path));
    EXPECT_NE(read().find("AttractMode=0\n"), std::string::npos);
    EXPECT_NE(read().find("Debrief=0\n"), std::string::npos);
}

TEST_F(OptionsTest, GarbageLongLinesAndBinaryBytesGiveTheDefaults) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(42);
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += static_cast<char>(rng() & 0xFF);
    // The tail adds near misses: a header whose bracket does not close on its line, so Music=0]
    // belongs to no section of ours, then an empty section name and an empty key.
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
    // The writer builds its new copy under this name before replacing the old file. A directory
    // sitting there makes that first step fail while the old file is still untouched.
    std::filesystem::create_directory(path + ".new");  // the new file cannot be made
    EXPECT_FALSE(writeOptions(path));
    EXPECT_EQ(read(), "[Options]\nMusic=0\n");
    // TearDown removes just the options file, so the directory has to go here.
    std::filesystem::remove(path + ".new");
}

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const std::string& path) {
    // Zeroed so that a failed stat yields mode 0 instead of stray memory.
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits.
    return st.st_mode & 07777;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own for files around the options file, removed with the test.
struct OptionsFolderTest : OptionsTest {
    fs::path dir;
    void SetUp() override {
        // The base goes first because the folder's name is derived from the path it makes: a file
        // ending in .ini gives a folder ending in .d. The path is then pointed inside that folder,
        // so the inherited write and read work there unchanged.
        OptionsTest::SetUp();
        dir = fs::path(path).replace_extension(".d");
        fs::remove_all(dir);
        fs::create_directories(dir / "real");
        path = (dir / "quorvan.ini").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        OptionsTest::TearDown();
    }
};

}  // namespace

TEST_F(OptionsFolderTest, WritingThroughASymlinkReplacesItsTargetAndKeepsTheLink) {
    const fs::path target = dir / "real" / "quorvan.ini";
    std::ofstream(target) << "[Options]\nMusic=1\n";
    fs::create_symlink("real/quorvan.ini", path);  // relative, as a packager would make it
    Music = 0;
    ASSERT_TRUE(writeOptions(path));
    // Renaming a new file onto the link's own name would turn it into a plain file, so the writer
    // has to follow the link and replace what it points at.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), "real/quorvan.ini");
    EXPECT_NE(contentOf(target).find("Music=0\n"), std::string::npos) << contentOf(target);
    EXPECT_FALSE(fs::exists(dir / "quorvan.ini.new"));
    EXPECT_FALSE(fs::exists(dir / "real" / "quorvan.ini.new"));

    // A link to a file not made yet makes the file and keeps the link.
    fs::remove(path);
    fs::remove(target);
    fs::create_symlink(target, path);
    ASSERT_TRUE(writeOptions(path));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_NE(contentOf(target).find("Music=0\n"), std::string::npos);
}

TEST_F(OptionsFolderTest, TheFileKeepsItsModeAndAReadOnlyOneIsAFailedWrite) {
    // None of these is 0644, the mode a new file gets under the common umask of 022, so a match
    // means the old mode was carried over.
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0444)}) {
        write("[Options]\nMusic=1\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        Music = 0;
        const bool written = writeOptions(path);
        EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
        // Replacing a file by rename needs write permission on the folder alone, so the file's own
        // owner-write bit must be respected separately. With 0444 an ordinary user gets a failed
        // write and the old contents.
        const bool mayWrite = (mode & 0200) || ::geteuid() == 0;  // root may write any file
        EXPECT_EQ(written, mayWrite) << std::oct << mode;
        EXPECT_EQ(read().find("Music=0") != std::string::npos, mayWrite) << read();
        EXPECT_FALSE(fs::exists(path + ".new"));
        // Without this the next round would open a file that may still be read-only.
        fs::remove(path);
    }
}

TEST_F(OptionsFolderTest, AStaleNewFileFromAKilledGameIsReplaced) {
    const fs::path victim = dir / "real" / "victim";
    std::ofstream(victim) << "keep me";
    struct Stale {
        const char* what;
        void (*make)(const std::string& stale, const fs::path& victim);
    };
    const Stale cases[] = {
        {"half-written file", [](const std::string& s, const fs::path&) { std::ofstream(s) << "[Opt"; }},
        {"read-only file",
         [](const std::string& s, const fs::path&) {
             std::ofstream(s) << "x";
             ::chmod(s.c_str(), 0444);
         }},
        {"link to another file", [](const std::string& s, const fs::path& v) { fs::create_symlink(v, s); }},
    };
    for (const Stale& c : cases) {
        write("[Options]\nMusic=1\n");
        c.make(path + ".new", victim);
        Music = 0;
        EXPECT_TRUE(writeOptions(path)) << c.what;
        EXPECT_NE(read().find("Music=0\n"), std::string::npos) << c.what;
        // symlink_status looks at the link itself, so a leftover link is noticed even if its
        // target is gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".new"))) << c.what;
        // In the link case, opening the leftover name for writing would have truncated this file
        // through the link.
        EXPECT_EQ(contentOf(victim), "keep me") << c.what;
    }
}

TEST_F(OptionsFolderTest, AFileSizeLimitIsAFailedWriteNotTheEndOfTheGame) {
    std::string text = "[Notes]\n";
    // The text comes to 9098 bytes, well over the 2048 allowed below.
    for (int i = 0; i < 400; ++i) text += "Note" + std::to_string(i) + "=kept as it was\n";
    write(text);
    // The limit applies to a whole process, and an ordinary user cannot raise a lowered hard limit
    // again, so a child takes it and the test program keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Smaller than the file: the new copy cannot be finished.
        const rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit status is inverted: 0 reports that the write failed, as wanted. _exit leaves
        // without running the exit handlers inherited from the test program.
        Music = 0;
        ::_exit(writeOptions(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Passing the size limit raises SIGXFSZ, which kills a process by default, so the writer must
    // survive the signal and see an ordinary write error.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(read(), text);
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(OptionsTest, ValuesOutsideTheIntRangeClamp) {
    struct Case {
        const char* text;
        int value;
    };
    // The edges are tried from both sides: 2147483647 fits and 2147483648 is one too many.
    // Clamping goes by value and not by digit count, since 22 digits with leading zeros still give
    // 42. A lone minus sign has no digits and reads as 0.
    const Case cases[] = {
        {"99999999999", INT_MAX},  {"-99999999999", INT_MIN}, {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},   {"-2147483648", INT_MIN},  {"-2147483649", INT_MIN},
        {"+12", 12},               {"-0", 0},                 {"0000000000000000000042", 42},
        {"99999999999999999999999999999999x", INT_MAX},       {"-", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profileInt(c.text), c.value) << c.text;
        write(std::string("[Options]\nCustomSched=") + c.text + "\n");
        readOptions(path);
        EXPECT_EQ(CustomSched, c.value) << c.text;
    }
}

TEST_F(OptionsTest, LongLinesAndManyLinesAcrossReadsAreReadAndKeptByteForByte) {
    // A line longer than any of ours, then short lines crossing many reads, then ours.
    std::string head = "[Other]\n" + std::string(200000, 'x') + "\r\n";
    for (int i = 0; i < 30000; ++i) head += "k" + std::to_string(i) + "=v\n";
    write(head + "[Options]\r\nMusic=0\r\nCustomPlanes=40\n");
    readOptions(path);
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(CustomPlanes, 40);
    Voice = 0;
    ASSERT_TRUE(writeOptions(path));
    const std::string text = read();
    EXPECT_EQ(text.compare(0, head.size(), head), 0);
    // The section header keeps its CR LF, while a key line the game rewrites ends in LF alone.
    EXPECT_NE(text.find("[Options]\r\nMusic=0\n"), std::string::npos);
    EXPECT_NE(text.find("Voice=0\n"), std::string::npos);
    resetOptions();
    readOptions(path);
    EXPECT_EQ(Voice, 0);
    EXPECT_EQ(CustomPlanes, 40);
}

TEST_F(OptionsTest, LinesNotOursKeepTheirLineEndsSoASecondWriteChangesNothing) {
    // Hand-edited: CR LF ends, a doubled CR, a section header without its bracket.
    const std::string theirs = "; notes\r\n[Optio\r\nkey=v\r\r\n[Game]\r\nName=Ada\r\r\n";
    // Each doubled CR shows whether line ends are kept exactly: dropping all CRs and putting one
    // back would lose a byte.
    write(theirs + "[Options]\r\nMusic=0\r\nnote=mine\r\r\n");
    readOptions(path);
    ASSERT_TRUE(writeOptions(path));
    const std::string once = read();
    EXPECT_EQ(once.compare(0, theirs.size(), theirs), 0) << once;
    EXPECT_NE(once.find("[Options]\r\nMusic=0\n"), std::string::npos) << once;
    EXPECT_NE(once.find("note=mine\r\r\n"), std::string::npos) << once;
    resetOptions();
    readOptions(path);
    EXPECT_EQ(Music, 0);
    ASSERT_TRUE(writeOptions(path));
    // Equal bytes mean the first write had already reached a stable form, so repeated saves do not
    // make the file grow or drift.
    EXPECT_EQ(read(), once);
}

// Just the first character of the whole string is raised, not that of each word. If it is a digit,
// the capital does not move on to the next letter.
TEST(NameNormalisation, LowerCaseWithAFirstCapital) {
    EXPECT_EQ(normaliseName("aBC dEF"), "Abc def");
    EXPECT_EQ(normaliseName(""), "");
    EXPECT_EQ(normaliseName("1st"), "1st");
}

// hiscore.dat: which scores enter and where, the file's exact form, and that the table on
// disk survives a refused file, a full disk and a kill at any moment of a write.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <random>

#include "dialogs/hiscores.h"
#include "folder_fixture.h"
#include "sim/airspace.h"

namespace {

// Checks the high-score file from the inside out. First come insertion and the byte layout, in
// memory and without the fixture; then recordHighScore and saveHighScores on a real file in the
// test's folder. The file tests compare hiscore.dat byte for byte before and after, and several
// also make sure that no ".new" file is left beside it. The last two fork a child that does the
// writing under a size limit or until it is killed, while the parent judges only what remains on
// disk.
struct HighScoreFileTest : ::testing::Test, ProgramFolder {
    void SetUp() override {
        make();
        // recordHighScore takes the airport of a new record from here, which is why it must be set
        // before recording.
        airspace.airportName = "Boston Logan";
    }
    void TearDown() override {
        airspace.airportName = nullptr;
        remove();
    }
};

TEST(HighScoreInsert, WhereANewScoreGoes) {
    struct Case {
        const char* what;
        std::vector<int> before;
        int score;
        int rank;
        std::vector<int> after;
    };
    // Ten scores, so a new one can enter only by pushing out the last.
    const std::vector<int> full = {900, 800, 700, 600, 500, 400, 300, 200, 150, 100};
    const Case cases[] = {
        {"nothing for a score of 0", {}, 0, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the first score of an empty table", {}, 120, 0, {120, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"250 between 300 and 200", {300, 200, 100}, 250, 1, {300, 250, 200, 100, 0, 0, 0, 0, 0, 0}},
        {"a tie with the lowest of a full table stays out", full, 100, -1, full},
        {"one point more replaces the lowest", full, 101, 9, {900, 800, 700, 600, 500, 400, 300, 200, 150, 101}},
        {"a new best of a full table", full, 1000, 0, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}},
        {"an equal score goes below the older one", {300, 200}, 200, 2, {300, 200, 200, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HighScoreTable t{};
        // Old and new entries carry different names, since after a tie the scores alone would not
        // tell which is which.
        for (size_t i = 0; i < c.before.size(); ++i) t[i] = entry(uint16_t(c.before[i]), "Old");
        EXPECT_EQ(insertHighScore(t, entry(uint16_t(c.score), "New")), c.rank) << c.what;
        EXPECT_EQ(scoresOf(t), c.after) << c.what;
        if (c.rank >= 0) {
            // With 300 and 200 in the table, a new 200 gets rank 2. The name shows that it really
            // stands below the older 200.
            EXPECT_STREQ(t[size_t(c.rank)].controllerName, "New") << c.what;
        }
    }
}

TEST(HighScoreBytes, RecordsAreLaidOutAsTheFileHasThem) {
    HighScoreTable t{};
    t[0] = makeHighScoreEntry(0x1234, "Ann", "Boston Logan");
    t[9] = makeHighScoreEntry(7, std::string(40, 'x').c_str(), std::string(50, 'y').c_str());
    const auto bytes = encodeHighScores(t);
    EXPECT_EQ(std::memcmp(bytes.data(), "Ann\0", 4), 0);
    // The score is two bytes with the low one first, directly after the 32 bytes of the
    // controller's name. The airport name follows at 34 and has the rest of the 104-byte record.
    EXPECT_EQ(bytes[32], 0x34);
    EXPECT_EQ(bytes[33], 0x12);
    EXPECT_EQ(std::memcmp(bytes.data() + 34, "Boston Logan\0", 13), 0);
    // Names are cut to 31 characters with their 0 after them.
    const uint8_t* last = bytes.data() + 9 * 104;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last)), std::string(31, 'x'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last + 34)), std::string(31, 'y'));
    EXPECT_EQ(last[32], 7);

    HighScoreTable back;
    ASSERT_TRUE(decodeHighScores(bytes.data(), bytes.size(), back));
    EXPECT_EQ(encodeHighScores(back), bytes);
    // Only exactly 1040 bytes, ten records of 104, are accepted. One whole record is refused like
    // any other size, and 1041 has to be refused before anything is read, as the buffer ends at
    // 1040.
    for (size_t size : {0u, 104u, 1039u, 1041u}) EXPECT_FALSE(decodeHighScores(bytes.data(), size, back)) << size;
}

TEST(HighScoreBytes, NamesWithoutTheirZeroStopAtTheirField) {
    // No byte is 0, so a name can end only where its field does. Reading allows 69 characters for
    // the airport, though writing cuts it to 31.
    std::vector<uint8_t> bytes(HIGH_SCORE_FILE_SIZE, 'z');
    HighScoreTable t;
    ASSERT_TRUE(decodeHighScores(bytes.data(), bytes.size(), t));
    EXPECT_EQ(std::strlen(t[0].controllerName), 31u);
    EXPECT_EQ(std::strlen(t[0].airportName), 69u);
    // Both bytes are 0x7A, which gives 0x7A7A, or 31354.
    EXPECT_EQ(t[0].score, 'z' | ('z' << 8));
}

TEST_F(HighScoreFileTest, RecordingWritesTheTableAndGivesTheRank) {
    writeTable({entry(300), entry(200), entry(100)});
    // The rank is an index from 0: 250 goes below 300 and so gets 1.
    EXPECT_EQ(recordHighScore(250, "Bea"), 1);
    const HighScoreTable t = readTable();
    EXPECT_EQ(scoresOf(t), (std::vector<int>{300, 250, 200, 100, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(t[1].controllerName, "Bea");
    EXPECT_STREQ(t[1].airportName, "Boston Logan");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(fs::exists(tablePath() + ".new"));
}

TEST_F(HighScoreFileTest, AScoreThatDoesNotEnterLeavesTheFileAlone) {
    std::vector<HighScoreEntry> full;
    // Runs from 1000 down to 100 and gives exactly ten entries, a full table.
    for (int s = 1000; s >= 100; s -= 100) full.push_back(entry(uint16_t(s)));
    writeTable(full);
    const std::string before = bytesOf(tablePath());
    // Equal bytes could also come from writing the same table again. An unchanged time shows that
    // nothing was written at all.
    const auto stampBefore = fs::last_write_time(tablePath());
    EXPECT_EQ(recordHighScore(100, "Tie"), -1);
    EXPECT_EQ(recordHighScore(0, "Zero"), -1);
    EXPECT_EQ(bytesOf(tablePath()), before);
    EXPECT_EQ(fs::last_write_time(tablePath()), stampBefore);
}

TEST_F(HighScoreFileTest, AFileOfAnotherSizeIsRefusedAndKeptByteForByte) {
    for (size_t size : {size_t(1039), size_t(1041), size_t(0)}) {
        shown.clear();
        std::string damaged(size, '\0');
        // A pattern that a rewritten or emptied file would not match by chance. The value wraps at
        // 256, so byte 37 holds 259 - 256 = 3.
        for (size_t i = 0; i < size; ++i) damaged[i] = char(i * 7);
        writeBytes(tablePath(), damaged);
        EXPECT_EQ(recordHighScore(500, "Ann"), -1) << size;
        EXPECT_EQ(bytesOf(tablePath()), damaged) << size;
        ASSERT_EQ(shown.size(), 1u) << size;
        EXPECT_NE(shown[0].find(tablePath()), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find(std::to_string(size) + " bytes instead of 1040"), std::string::npos) << shown[0];
        HighScoreTable t;
        EXPECT_EQ(readHighScores(tablePath(), t), HighScoreRead::WRONG_SIZE);
        // Saving only replaces a table that exists; for a path without a file it returns false.
        EXPECT_FALSE(saveHighScores(tablePath() + "-absent", t));  // and a table is never made from nothing
    }
}

TEST_F(HighScoreFileTest, AMissingFileIsReportedAndNothingIsRecorded) {
    // make() leaves the folder without a hiscore.dat, so there is nothing to read.
    EXPECT_EQ(recordHighScore(500, "Ann"), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can't open the file " + tablePath() + ". Please re-install.");
    EXPECT_FALSE(fs::exists(tablePath()));
    EXPECT_FALSE(fs::exists(tablePath() + ".new"));
}

TEST_F(HighScoreFileTest, ATableBehindALinkIsReplacedWhereItLives) {
    fs::create_directories(folder / "real");
    const std::string real = path("real/hiscore.dat");
    writeBytes(real, std::string(HIGH_SCORE_FILE_SIZE, '\0'));
    // Renaming a new file onto the link's own name would replace the link and leave the real table
    // old. The checks below want the link still there and the score in the file behind it.
    fs::create_symlink(real, tablePath());
    EXPECT_EQ(recordHighScore(42, "Ann"), 0);
    EXPECT_TRUE(fs::is_symlink(tablePath()));
    HighScoreTable t;
    ASSERT_EQ(readHighScores(real, t), HighScoreRead::OK);
    EXPECT_EQ(t[0].score, 42);
}

// A disk that fills up mid-write: the child may write no more than 500 bytes to any file.
TEST_F(HighScoreFileTest, AFullDiskMidWriteKeepsTheOldTable) {
    writeTable({entry(300), entry(200)});
    const std::string before = bytesOf(tablePath());
    // The limit holds for a whole process, so it is set in a child. The child's memory is a copy,
    // and its verdict can come back only as the exit code.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 500 is less than the 1040 bytes of a table, so the write breaks off midway. With SIGXFSZ
        // ignored this shows as a failed write instead of ending the process.
        struct rlimit limit {500, 500};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        HighScoreTable t{};
        t[0] = entry(999);
        const bool saved = saveHighScores(tablePath(), t);
        // The child leaves through _exit, so it never reaches TearDown, which would delete the
        // folder the parent still has to examine.
        const bool told = shown.size() == 1 && shown[0].rfind("File write failed. Tried to write 1040 bytes", 0) == 0;
        ::_exit(saved ? 1 : told ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved past the limit, 2: not reported";
    EXPECT_EQ(bytesOf(tablePath()), before);
    EXPECT_FALSE(fs::exists(tablePath() + ".new"));
}

// A child writes two tables in turn for ever and is killed at a random moment, many times:
// the file must always be one whole table or the other.
TEST_F(HighScoreFileTest, AKillAtAnyMomentOfAWriteLeavesTheOldOrTheNewTable) {
    HighScoreTable a{}, b{};
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        // The tables differ in every record, in score, name and airport, so a mixture of the two
        // equals neither.
        a[size_t(i)] = entry(uint16_t(1000 - i), "Alpha", "First field");
        b[size_t(i)] = entry(uint16_t(2000 - i), "Bravo", "Second field");
    }
    const auto bytesA = encodeHighScores(a), bytesB = encodeHighScores(b);
    const std::string wholeA(bytesA.begin(), bytesA.end()), wholeB(bytesB.begin(), bytesB.end());
    // The file starts as a whole table, so a kill before the child's first write is already a
    // valid outcome.
    writeBytes(tablePath(), wholeA);
    std::mt19937 random(12345);
    // In microseconds, so a child lives for up to about 3 milliseconds before the kill.
    std::uniform_int_distribution<int> delay(0, 3000);
    int sawA = 0, sawB = 0;
    // At least 150 kills, and more while one of the tables has not been seen yet (a busy
    // machine may not let the child write before the first kills land).
    for (int round = 0; round < 150 || ((sawA == 0 || sawB == 0) && round < 3000); ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop by itself, so only the kill ends it and it runs no
            // clean-up. Nothing is tidied between rounds either: the next child starts from
            // whatever this one left in the folder.
            for (;;) {
                saveHighScores(tablePath(), b);
                saveHighScores(tablePath(), a);
            }
        }
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Read only after waitpid has returned, when no writer is left that could still change the
        // file.
        const std::string now = bytesOf(tablePath());
        ASSERT_TRUE(now == wholeA || now == wholeB) << "round " << round << ": " << now.size() << " bytes of neither";
        (now == wholeA ? sawA : sawB)++;
    }
    // Both tables were seen, so the kills did land while the child was writing.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

}  // namespace

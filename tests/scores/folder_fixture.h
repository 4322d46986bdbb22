#pragma once
// A program folder of the test's own (the game's programFolder points at it while the test
// runs), the messages shown recorded with scripted answers, and helpers for hiscore.dat.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/hiscore_file.h"
#include "support/messages.h"
#include "support/util.h"

namespace fs = std::filesystem;

struct ProgramFolder {
    fs::path folder;
    std::string savedProgramFolder;
    std::vector<std::string> shown;
    std::vector<int> answers;  // given to the messages in turn; OK when they run out

    void make() {
        folder = fs::temp_directory_path() / ("qv-scores-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "grf");
        savedProgramFolder = programFolder;
        programFolder = folder.string() + "/";
        setMessageSink([this](const std::string& text, unsigned) {
            shown.push_back(text);
            if (answers.empty()) return int(IDOK);
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    void remove() {
        setMessageSink(nullptr);
        programFolder = savedProgramFolder;
        fs::remove_all(folder);
    }

    std::string path(const std::string& relative) const { return (folder / relative).string(); }
    std::string tablePath() const { return path(HIGH_SCORE_FILE); }

    static std::string bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeBytes(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // hiscore.dat holding these entries from the top, the rest empty.
    void writeTable(const std::vector<HighScoreEntry>& entries) const {
        HighScoreTable t{};
        for (size_t i = 0; i < entries.size() && i < t.size(); ++i) t[i] = entries[i];
        const auto bytes = encodeHighScores(t);
        writeBytes(tablePath(), std::string(bytes.begin(), bytes.end()));
    }
    HighScoreTable readTable() const {
        HighScoreTable t{};
        const std::string bytes = bytesOf(tablePath());
        EXPECT_TRUE(decodeHighScores(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t));
        return t;
    }
};

inline HighScoreEntry entry(uint16_t score, const char* name = "Ann", const char* airport = "Boston") {
    return makeHighScoreEntry(score, name, airport);
}

// The scores of a table from the top.
inline std::vector<int> scoresOf(const HighScoreTable& t) {
    std::vector<int> s;
    for (const HighScoreEntry& e : t) s.push_back(e.score);
    return s;
}

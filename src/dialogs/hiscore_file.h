#pragma once
// The table of the ten best results, hiscore.dat beside the program: ten records of 104
// bytes and nothing else. Reading it never changes it; a new table replaces the old one
// by a fresh file renamed over it, so the old table stands until the new one is whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int HIGH_SCORE_COUNT = 10;
constexpr size_t HIGH_SCORE_RECORD_SIZE = 104;
constexpr size_t HIGH_SCORE_FILE_SIZE = HIGH_SCORE_COUNT * HIGH_SCORE_RECORD_SIZE;  // 1040
// The table's name in the program folder.
constexpr const char* HIGH_SCORE_FILE = "hiscore.dat";

// Where this run's table lives: hiscore.dat in the program folder, or the player's own copy
// when that folder cannot be written (app/paths.h). Asked by every reader and writer.
std::string highScorePath();

// One record of the table. Both names always end with a 0 inside their field.
struct HighScoreEntry {
    char controllerName[32];  // at most 31 characters
    uint16_t score;           // 0 marks an empty record
    char airportName[70];     // the airport file's name field, at most 31 characters
};
static_assert(sizeof(HighScoreEntry) == HIGH_SCORE_RECORD_SIZE);

using HighScoreTable = std::array<HighScoreEntry, HIGH_SCORE_COUNT>;

// What reading the file found.
enum class HighScoreRead { OK, MISSING, WRONG_SIZE, UNREADABLE };

// A record with the score and the two names (cut to 31 characters), the rest zero. Made by
// recordHighScore for the shift just finished.
HighScoreEntry makeHighScoreEntry(uint16_t score, const char* controllerName, const char* airportName);

// Decodes the file's bytes into a table; false (the table all zero) unless there are
// exactly 1040. Names without their 0 are cut at the end of their field. Every reader of
// the file goes through this.
bool decodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table);
// The 1040 bytes of the file for a table.
std::array<uint8_t, HIGH_SCORE_FILE_SIZE> encodeHighScores(const HighScoreTable& table);

// Reads the file at `path` without a word (the table's painting); `size` gets the file's
// length when it was found. The table is all zero unless the answer is OK.
HighScoreRead readHighScores(const std::string& path, HighScoreTable& table, long* size = nullptr);
// Reads the file to change it, showing what went wrong: message 1 for a missing file, the
// damaged-file message for one of another size (which is then left alone), message 4 when
// it cannot be read whole. True with the table read.
bool loadHighScores(const std::string& path, HighScoreTable& table);
// Replaces the file with the table: the bytes go to a new file beside it, which is synced
// and then renamed over the old one. The file is never made where there was none. Shows
// message 28 or 29 and answers false on failure, the old file as it was.
bool saveHighScores(const std::string& path, const HighScoreTable& table);

// Puts the entry into the table when it earns a place: the first empty record takes it,
// or else the lowest when the new score is higher (a tie stays out). Then sorts by score,
// highest first, empty records last. The entry's rank 0..9, or -1 with the table as it was.
int insertHighScore(HighScoreTable& table, const HighScoreEntry& entry);

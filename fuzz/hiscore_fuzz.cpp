// LIBS: qv_game
// High-score files from anywhere: the reader takes exactly 1040 bytes and nothing else,
// never reads past them, and whatever it takes can be written back, read again the same,
// and given a new score that lands in its sorted place.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "dialogs/hiscore_file.h"
#include "support/messages.h"

namespace {

bool sameTable(const HighScoreTable& a, const HighScoreTable& b) {
    return encodeHighScores(a) == encodeHighScores(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "/tmp/qv-hiscore-fuzz-" + std::to_string(::getpid()) + ".dat";
    static const bool quiet = [] {
        setMessageSink([](const std::string&, unsigned) { return IDOK; });
        std::atexit([] { ::unlink(file.c_str()); });
        return true;
    }();
    (void)quiet;

    HighScoreTable table;
    const bool taken = decodeHighScores(data, size, table);
    if (taken != (size == HIGH_SCORE_FILE_SIZE)) std::abort();

    // The same bytes as a file give the same answer.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    HighScoreTable fromFile;
    const HighScoreRead read = readHighScores(file, fromFile);
    if ((read == HighScoreRead::OK) != taken) std::abort();
    if (taken && !sameTable(table, fromFile)) std::abort();
    if (!taken) return 0;

    for (const HighScoreEntry& e : table)
        if (!std::memchr(e.controllerName, 0, sizeof e.controllerName) || !std::memchr(e.airportName, 0, sizeof e.airportName))
            std::abort();
    const auto bytes = encodeHighScores(table);
    HighScoreTable again;
    if (!decodeHighScores(bytes.data(), bytes.size(), again) || !sameTable(table, again)) std::abort();

    // A new score from the input's first bytes.
    const HighScoreEntry entry = makeHighScoreEntry(uint16_t(data[0] | (data[1] << 8)), "Fuzz", "Field");
    HighScoreTable before = table;
    const int rank = insertHighScore(table, entry);
    if (rank < -1 || rank >= HIGH_SCORE_COUNT) std::abort();
    if (rank == -1 && !sameTable(table, before)) std::abort();
    if (rank >= 0) {
        if (table[size_t(rank)].score != entry.score) std::abort();
        for (int i = 1; i < HIGH_SCORE_COUNT; ++i)
            if (table[size_t(i - 1)].score < table[size_t(i)].score) std::abort();
    }
    return 0;
}

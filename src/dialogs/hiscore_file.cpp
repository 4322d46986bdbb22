/*
 * Reads, writes and updates the high score table, a file of ten fixed-size records. Loading checks
 * the file's type and exact size before decoding it, and reports each kind of failure with its own
 * message. Saving encodes the whole table into a second file beside the old one and renames it
 * into place, so a reader finds either the old table or the new one. insertHighScore works on the
 * table in memory alone; its result reaches the disk only through saveHighScores.
 */
#include "dialogs/hiscore_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/paths.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

constexpr size_t NAME_OFFSET = 0;
constexpr size_t SCORE_OFFSET = 32;
constexpr size_t AIRPORT_OFFSET = 34;

// Said when the table on disk is not ten records: it is kept as it is for the player to mend.
constexpr const char* WRONG_SIZE_TEXT =
    "The high score file %s holds %ld bytes instead of 1040, so it cannot be used. It has been left "
    "as it is: put a good copy in its place to keep high scores again.";

// Copies at most field - 1 characters of `text` into the zeroed field.
void copyName(char* field, size_t fieldSize, const char* text) {
    std::memset(field, 0, fieldSize);
    // A null name becomes an empty one.
    if (!text) return;
    for (size_t i = 0; i + 1 < fieldSize && text[i]; ++i) field[i] = text[i];
}

// Bounded by the field sizes, so the comparison stays inside the fields even without a terminating
// zero.
bool sameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.score == b.score && std::strncmp(a.airportName, b.airportName, sizeof a.airportName) == 0 &&
           std::strncmp(a.controllerName, b.controllerName, sizeof a.controllerName) == 0;
}

// Reads up to `want` bytes; how many came.
size_t readAll(int fd, uint8_t* to, size_t want) {
    size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, to + got, want - got);
        // A signal may interrupt the call before any byte has moved; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        // End of file or an error ends the loop, and the caller sees it as a count below `want`.
        if (n <= 0) break;
        got += size_t(n);
    }
    return got;
}

// Writes all the bytes; how many went.
size_t writeAll(int fd, const uint8_t* from, size_t want) {
    size_t done = 0;
    while (done < want) {
        ssize_t n = ::write(fd, from + done, want - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

// The file a path names, through a symbolic link: the new table goes beside the real one.
std::string realTarget(const std::string& path) {
    char resolved[PATH_MAX];
    // Renaming onto a symbolic link would replace the link itself, so the link is followed first.
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string highScorePath() {
    return playerFiles.highScoresBeside ? dataPath(HIGH_SCORE_FILE) : playerFiles.highScores;
}

HighScoreEntry makeHighScoreEntry(uint16_t score, const char* controllerName, const char* airportName) {
    HighScoreEntry e{};
    copyName(e.controllerName, sizeof e.controllerName, controllerName);
    e.score = score;
    // Keeps at most 31 characters; the rest of the field is already zero from the initialiser
    // above.
    copyName(e.airportName, 32, airportName);
    return e;
}

bool decodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table) {
    // Cleared first, so a refused buffer leaves an empty table and not the previous scores.
    table = {};
    if (!bytes || size != HIGH_SCORE_FILE_SIZE) return false;
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        const uint8_t* r = bytes + size_t(i) * HIGH_SCORE_RECORD_SIZE;
        HighScoreEntry& e = table[size_t(i)];
        std::memcpy(e.controllerName, r + NAME_OFFSET, sizeof e.controllerName);
        // The file may hold a name without a terminating zero; the last byte is forced to 0 so the
        // field can be used as a string.
        e.controllerName[sizeof e.controllerName - 1] = 0;
        // Low byte first: the bytes 0x2C, 0x01 give 300.
        e.score = uint16_t(r[SCORE_OFFSET] | (r[SCORE_OFFSET + 1] << 8));
        std::memcpy(e.airportName, r + AIRPORT_OFFSET, sizeof e.airportName);
        e.airportName[sizeof e.airportName - 1] = 0;
    }
    return true;
}

std::array<uint8_t, HIGH_SCORE_FILE_SIZE> encodeHighScores(const HighScoreTable& table) {
    std::array<uint8_t, HIGH_SCORE_FILE_SIZE> bytes{};
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        uint8_t* r = bytes.data() + size_t(i) * HIGH_SCORE_RECORD_SIZE;
        const HighScoreEntry& e = table[size_t(i)];
        std::memcpy(r + NAME_OFFSET, e.controllerName, sizeof e.controllerName);
        r[SCORE_OFFSET] = uint8_t(e.score & 0xFF);
        r[SCORE_OFFSET + 1] = uint8_t(e.score >> 8);
        std::memcpy(r + AIRPORT_OFFSET, e.airportName, sizeof e.airportName);
    }
    return bytes;
}

HighScoreRead readHighScores(const std::string& path, HighScoreTable& table, long* size) {
    table = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that part of the path is not a folder, so the file cannot exist there either.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? HighScoreRead::MISSING : HighScoreRead::UNREADABLE;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return HighScoreRead::UNREADABLE;
    }
    // `size` is written only from here on; a caller that prints it after an earlier failure must
    // set it beforehand, as loadHighScores does.
    if (size) *size = long(st.st_size);
    if (st.st_size != off_t(HIGH_SCORE_FILE_SIZE)) {
        ::close(fd);
        return HighScoreRead::WRONG_SIZE;
    }
    std::array<uint8_t, HIGH_SCORE_FILE_SIZE> bytes{};
    size_t got = readAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    // Now the count actually read, so a short read is reported with its true length.
    if (size) *size = long(got);
    if (got != bytes.size()) return HighScoreRead::UNREADABLE;
    decodeHighScores(bytes.data(), bytes.size(), table);
    return HighScoreRead::OK;
}

bool loadHighScores(const std::string& path, HighScoreTable& table) {
    long size = 0;
    switch (readHighScores(path, table, &size)) {
        case HighScoreRead::OK: return true;
        case HighScoreRead::MISSING: showNumberedMessageWith(1, MB_ICONERROR, {path}); return false;
        case HighScoreRead::WRONG_SIZE:
            showMessage(formatText(WRONG_SIZE_TEXT, {path, size}), MB_ICONERROR);
            return false;
        case HighScoreRead::UNREADABLE:
            showNumberedMessageWith(4, MB_ICONERROR, {long(HIGH_SCORE_FILE_SIZE), path, size});
            return false;
    }
    return false;
}

bool saveHighScores(const std::string& path, const HighScoreTable& table) {
    const std::string target = realTarget(path);
    struct stat st {};
    // A table the player made read-only stays as it is, as it would when written in place.
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) {
        showNumberedMessageWith(28, MB_ICONERROR, {path});
        return false;
    }
    // The new table is whole on disk before it takes the old one's name; a crash or a full
    // disk before the rename leaves the old file untouched.
    const std::string fresh = target + ".new";
    // The new file asks for the old one's permission bits, because the rename puts it in the old
    // one's place.
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (fd < 0) {
        showNumberedMessageWith(28, MB_ICONERROR, {path});
        return false;
    }
    const auto bytes = encodeHighScores(table);
    size_t done = writeAll(fd, bytes.data(), bytes.size());
    // Flushed before the rename, so the name cannot come to stand for data that never reached the
    // disk.
    bool whole = done == bytes.size() && ::fsync(fd) == 0;
    // A write error may surface only at close, so its result counts too.
    if (::close(fd) != 0) whole = false;
    if (!whole) {
        ::unlink(fresh.c_str());
        showNumberedMessageWith(29, MB_ICONERROR, {long(bytes.size()), path, long(done)});
        return false;
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        ::unlink(fresh.c_str());
        showNumberedMessageWith(28, MB_ICONERROR, {path});
        return false;
    }
    syncFolderOf(target);
    return true;
}

int insertHighScore(HighScoreTable& table, const HighScoreEntry& entry) {
    // A score of 0 marks a free record, so such a result is never entered.
    if (entry.score == 0) return -1;
    auto slot = std::find_if(table.begin(), table.end(), [](const HighScoreEntry& e) { return e.score == 0; });
    if (slot == table.end()) {
        slot = table.end() - 1;
        // In a full table the last record is the lowest. If it holds 300, a new 300 is refused and
        // 301 replaces it.
        if (entry.score <= slot->score) return -1;
    }
    *slot = entry;
    // Stable: of equal scores the older result keeps the higher place.
    std::stable_sort(table.begin(), table.end(),
                     [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; });
    // Sorting moves the entry, so its place is looked up by content; of identical records the
    // highest place is returned.
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i)
        if (sameEntry(table[size_t(i)], entry)) return i;
    return -1;
}

#include "support/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

int AutoSelect = 0;
int ShowGrid = 0;
int Music = 1;
int Effects = 1;
int Voice = 1;
int Resolution = 0;
int SingleSound = -1;
int ShowRoutes = 1;
int MapDetails = 1;
int StormTrak = 1;
int RadarSweep = 1;
int Windowed = 0;
int AirportSelect = 0;
int DirectEntry = 1;
int CustomSkill = 1;
int CustomPlanes = 25;
int CustomSched = 2100;
int CustomBonus = 475;

namespace {

// A profile file is small; longer lines than this are not ours and are kept unread.
constexpr size_t LONGEST_LINE = 4096;
// How much of the file is held at a time, reading and writing.
constexpr size_t CHUNK = 64 * 1024;

std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section a line opens; false when it opens none.
bool sectionOf(std::string_view line, std::string_view& name) {
    if (line.size() > LONGEST_LINE) return false;
    std::string_view t = trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

bool keyOf(std::string_view line, std::string_view& key, std::string_view& value) {
    if (line.size() > LONGEST_LINE) return false;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty() && key[0] != ';';
}

// The file a line at a time, a chunk in memory at once. A line longer than LONGEST_LINE
// comes in parts, so that a huge file of one line costs no more memory than any other.
class LineReader {
public:
    explicit LineReader(int fd) : fd(fd), buffer(CHUNK) {}

    // The next line without its end (`whole`), or the next part of an overlong one
    // (`whole` false; `endsLine` on its last part). False at the end of the file or on an
    // error (see failed).
    bool next(std::string_view& piece, bool& whole, bool& endsLine) {
        for (;;) {
            const char* from = buffer.data() + start;
            const size_t held = end - start;
            if (const void* nl = std::memchr(from, '\n', held)) {
                const size_t length = size_t(static_cast<const char*>(nl) - from);
                return give(piece, whole, endsLine, length, length + 1, true);
            }
            if (atEnd) return held > 0 && give(piece, whole, endsLine, held, held, true);
            if (held > LONGEST_LINE) return give(piece, whole, endsLine, held, held, false);
            std::memmove(buffer.data(), from, held);
            start = 0;
            end = held;
            const ssize_t n = ::read(fd, buffer.data() + end, buffer.size() - end);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = true;
                return false;
            }
            if (n == 0) atEnd = true;
            end += size_t(n);
        }
    }
    bool failed() const { return error; }

private:
    bool give(std::string_view& piece, bool& whole, bool& endsLine, size_t length, size_t used, bool ends) {
        piece = std::string_view(buffer.data() + start, length);
        whole = !inLongLine && ends;
        endsLine = ends;
        inLongLine = !ends;
        start += used;
        return true;
    }
    int fd;
    std::vector<char> buffer;
    size_t start = 0, end = 0;
    bool atEnd = false, error = false, inLongLine = false;
};

std::string_view withoutReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// Output to a file in chunks; remembers the first failure (a full disk, a size limit).
class ChunkWriter {
public:
    explicit ChunkWriter(int fd) : fd(fd) { pending.reserve(CHUNK); }
    void put(std::string_view text) {
        pending.append(text);
        if (pending.size() >= CHUNK) flush();
    }
    void putLine(std::string_view text) {
        put(text);
        put("\n");
    }
    bool flush() {
        size_t done = 0;
        while (ok && done < pending.size()) {
            const ssize_t n = ::write(fd, pending.data() + done, pending.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else done += size_t(n);
        }
        pending.clear();
        return ok;
    }

private:
    int fd;
    std::string pending;
    bool ok = true;
};

// Where a path ends up after its symbolic links, so that writing the options replaces the
// file a link points to and keeps the link. A dangling link gives the missing target.
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size()) return path;
        std::string next(target.data(), size_t(n));
        if (next[0] != '/') {
            const size_t slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = next;
    }
    return path;
}

// A file grown past the process's size limit is a failed write, not the end of the game.
void ignoreFileSizeSignal() {
    static const bool once = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)once;
}

}  // namespace

bool ProfileSection::find(const std::string& key, std::string& value) const {
    for (const auto& [k, v] : values)
        if (sameName(k, key)) {
            value = v;
            return true;
        }
    return false;
}

int ProfileSection::intValue(const std::string& key, int fallback) const {
    std::string value;
    return find(key, value) ? profileInt(value) : fallback;
}

ProfileSection readProfileSection(const std::string& iniPath, const std::string& section,
                                  const std::vector<std::string>& keys) {
    ProfileSection out;
    const int fd = openForReading(iniPath);
    if (fd < 0) return out;
    LineReader lines(fd);
    std::string_view piece, name, k, v;
    bool whole = false, endsLine = false, inSection = false;
    while (lines.next(piece, whole, endsLine)) {
        if (!whole) continue;
        const std::string_view line = withoutReturn(piece);
        if (sectionOf(line, name)) {
            inSection = sameName(name, section);
        } else if (inSection && keyOf(line, k, v)) {
            for (const std::string& wanted : keys)
                if (sameName(k, wanted)) {
                    std::string known;
                    if (!out.find(wanted, known)) out.values.emplace_back(wanted, std::string(v));
                    break;
                }
        }
    }
    ::close(fd);
    return out;
}

int profileInt(const std::string& value) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    // Past the int range the digits only need to stay past it.
    constexpr long long beyond = static_cast<long long>(INT_MAX) + 2;
    long long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        n = n * 10 + (value[i++] - '0');
        if (n > beyond) n = beyond;
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

int readProfileInt(const std::string& iniPath, const std::string& section, const std::string& key,
                   int fallback) {
    return readProfileSection(iniPath, section, {key}).intValue(key, fallback);
}

std::string readProfileString(const std::string& iniPath, const std::string& section,
                              const std::string& key, const std::string& fallback) {
    std::string value;
    return readProfileSection(iniPath, section, {key}).find(key, value) ? value : fallback;
}

bool writeProfileKeys(const std::string& iniPath, const std::string& section, const ProfileKeys& keys) {
    ignoreFileSizeSignal();
    const std::string target = followLinks(iniPath);

    // The new file takes the old one's mode; a file the player may not write stays as it is.
    mode_t mode = 0644;
    int in = -1;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
        in = openForReading(target);
        if (in < 0) return false;  // unreadable: writing would lose what it holds
    } else if (errno != ENOENT) {
        return false;
    }

    // A .new left behind by a killed game is ours to replace; anything else in the way
    // (a folder) makes the write fail. O_EXCL never follows a link planted there.
    const std::string temp = target + ".new";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (in >= 0) ::close(in);
        return false;
    }
    bool ok = in < 0 || ::fchmod(fd, mode) == 0;

    ChunkWriter out(fd);
    std::vector<bool> written(keys.size(), false);
    bool inSection = false, sawSection = false;
    auto flushMissing = [&]() {
        for (size_t k = 0; k < keys.size(); ++k)
            if (!written[k]) {
                out.putLine(keys[k].first + "=" + keys[k].second);
                written[k] = true;
            }
    };
    if (in >= 0) {
        LineReader lines(in);
        std::string_view piece, name, k, v;
        bool whole = false, endsLine = false;
        while (lines.next(piece, whole, endsLine)) {
            if (!whole) {
                // Part of a line too long to be ours: kept byte for byte.
                out.put(piece);
                if (endsLine) out.put("\n");
                continue;
            }
            const std::string_view line = withoutReturn(piece);
            if (sectionOf(line, name)) {
                if (inSection) flushMissing();
                inSection = sameName(name, section);
                sawSection |= inSection;
                out.putLine(piece);  // as it was, line end and all
                continue;
            }
            if (inSection && keyOf(line, k, v)) {
                bool replaced = false;
                for (size_t i = 0; i < keys.size(); ++i)
                    if (sameName(k, keys[i].first)) {
                        // A key written twice by hand keeps only its first place.
                        if (!written[i]) out.putLine(keys[i].first + "=" + keys[i].second);
                        written[i] = true;
                        replaced = true;
                        break;
                    }
                if (replaced) continue;
            }
            // Not ours: kept byte for byte, so writing twice gives the same file.
            out.putLine(piece);
        }
        ok = ok && !lines.failed();
        ::close(in);
    }
    if (inSection) flushMissing();
    if (!sawSection) {
        out.putLine("[" + section + "]");
        flushMissing();
    }

    ok = out.flush() && ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool writeProfileString(const std::string& iniPath, const std::string& section,
                        const std::string& key, const std::string& value) {
    return writeProfileKeys(iniPath, section, {{key, value}});
}

std::string normaliseName(const std::string& name) {
    std::string s = name;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

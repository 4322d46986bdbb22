#include "support/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section a line opens, or "" when it opens none.
bool sectionOf(const std::string& line, std::string& name) {
    if (line.size() > LONGEST_LINE) return false;
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

bool keyOf(const std::string& line, std::string& key, std::string& value) {
    if (line.size() > LONGEST_LINE) return false;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty() && key[0] != ';';
}

bool findValue(const std::string& path, const std::string& section, const std::string& key,
               std::string& value) {
    std::string current;
    bool inSection = false;
    for (const std::string& line : readLines(path)) {
        std::string name, k, v;
        if (sectionOf(line, name)) {
            inSection = sameName(name, section);
        } else if (inSection && keyOf(line, k, v) && sameName(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace

int readProfileInt(const std::string& iniPath, const std::string& section, const std::string& key,
                   int fallback) {
    std::string value;
    if (!findValue(iniPath, section, key, value)) return fallback;
    // The leading decimal number, optionally signed; no number reads as 0.
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    long long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        n = n * 10 + (value[i++] - '0');
        if (n > 0x7FFFFFFFLL) n = 0x7FFFFFFFLL + 1;
    }
    if (negative) n = -n;
    return static_cast<int>(static_cast<unsigned>(n & 0xFFFFFFFFLL));
}

std::string readProfileString(const std::string& iniPath, const std::string& section,
                              const std::string& key, const std::string& fallback) {
    std::string value;
    return findValue(iniPath, section, key, value) ? value : fallback;
}

bool writeProfileKeys(const std::string& iniPath, const std::string& section, const ProfileKeys& keys) {
    std::vector<std::string> lines = readLines(iniPath);
    std::vector<bool> written(keys.size(), false);
    std::vector<std::string> out;
    bool inSection = false, sawSection = false;

    auto flushMissing = [&]() {
        for (size_t k = 0; k < keys.size(); ++k)
            if (!written[k]) {
                out.push_back(keys[k].first + "=" + keys[k].second);
                written[k] = true;
            }
    };
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (sectionOf(line, name)) {
            if (inSection) flushMissing();
            inSection = sameName(name, section);
            sawSection |= inSection;
            out.push_back(line);
            continue;
        }
        if (inSection && keyOf(line, k, v)) {
            bool replaced = false;
            for (size_t i = 0; i < keys.size(); ++i)
                if (sameName(k, keys[i].first)) {
                    // A key written twice by hand keeps only its first place.
                    if (!written[i]) out.push_back(keys[i].first + "=" + keys[i].second);
                    written[i] = true;
                    replaced = true;
                    break;
                }
            if (replaced) continue;
        }
        out.push_back(line);
    }
    if (inSection) flushMissing();
    if (!sawSection) {
        out.push_back("[" + section + "]");
        flushMissing();
    }

    std::string text;
    for (const std::string& line : out) text += line + "\n";
    std::string temp = iniPath + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), iniPath.c_str()) != 0) {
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

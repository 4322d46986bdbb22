/*
 * Turns the trace tool's printed output into a TracedShift that the shift test can compare with.
 * traceShift runs the tool, collects all of its output and checks its exit status before looking
 * at a single line. Each line then goes through parseJson, whose Reader descends recursively and
 * moves one shared position forward. The first line gives the possible score, and each later line
 * is one game step whose calls are sorted into radio lines, lamp changes and the collided planes.
 */
#include "trace_reader.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Keeps a reference to the line, so the string must outlive the reader.
struct Reader {
    const std::string& s;
    size_t at = 0;

    void blanks() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    }
    // A mismatch still uses up the blanks but leaves the character itself, so callers can try one
    // token after another.
    bool take(char c) {
        blanks();
        if (at < s.size() && s[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool string(std::string& out) {
        if (!take('"')) return false;
        out.clear();
        while (at < s.size() && s[at] != '"') {
            char c = s[at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= s.size()) return false;
            c = s[at++];
            if (c == 'u') {
                // The tool writes every byte outside printable ASCII as \u00XX.
                if (at + 4 > s.size()) return false;
                out += char(std::strtol(s.substr(at, 4).c_str(), nullptr, 16));
                at += 4;
            } else {
                out += c;  // \" and \\ are all the tool writes
            }
        }
        return take('"');
    }
    bool value(JsonValue& v) {
        blanks();
        if (at >= s.size()) return false;
        const char c = s[at];
        if (c == '"') {
            v.kind = JsonValue::String;
            return string(v.text);
        }
        if (c == '[') {
            v.kind = JsonValue::Array;
            ++at;
            // The empty array is settled first, because value() would fail on the closing bracket.
            if (take(']')) return true;
            do {
                v.items.emplace_back();
                if (!value(v.items.back())) return false;
            } while (take(','));
            return take(']');
        }
        if (c == '{') {
            v.kind = JsonValue::Object;
            ++at;
            if (take('}')) return true;
            do {
                std::string name;
                if (!string(name) || !take(':')) return false;
                v.fields.emplace_back(name, JsonValue{});
                if (!value(v.fields.back().second)) return false;
            } while (take(','));
            return take('}');
        }
        char* end = nullptr;
        v.kind = JsonValue::Number;
        v.number = std::strtol(s.c_str() + at, &end, 10);
        // strtol consumes nothing on words such as true or null, so they are refused here. Of 1.5
        // it takes only the 1, and the leftover .5 then fails in the caller.
        if (end == s.c_str() + at) return false;
        at = size_t(end - s.c_str());
        return true;
    }
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
    // Static, so the returned reference stays valid and lookups can be chained; an absent field
    // reads as 0, empty text or no items.
    static const JsonValue none;
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return none;
}

bool parseJson(const std::string& line, JsonValue& out) {
    Reader r{line};
    out = JsonValue{};
    if (!r.value(out)) return false;
    r.blanks();
    return r.at == line.size();
}

bool traceShift(const std::string& arguments, TracedShift& out, std::string& why) {
    out = TracedShift{};
    FILE* pipe = popen((std::string(QV_SIMTRACE) + " " + arguments).c_str(), "r");
    if (pipe == nullptr) {
        why = "the trace tool could not be started";
        return false;
    }
    std::string text;
    char buf[65536];
    // Reads up to the end of output before pclose, so the tool is never cut off in the middle of
    // writing.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the trace tool failed: " + arguments;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        JsonValue v;
        if (!parseJson(line, v)) {
            why = "unreadable trace line: " + line.substr(0, 200);
            return false;
        }
        if (first) {
            first = false;
            out.possibleScore = int(v["possibleScore"].number);
            continue;
        }
        const int t = int(v["t"].number);
        out.lastStep = t;
        // Overwritten by every step, so the last line decides the result and final score.
        out.result = int(v["result"].number);
        out.finalScore = int(v["score"].number);
        out.scoreAfterStep.emplace_back(t, out.finalScore);
        for (const JsonValue& call : v["calls"].items) {
            const std::string& what = call["call"].text;
            if (what == "ticker") out.lines.push_back({t, call["text"].text, int(call["kind"].number)});
            if (what == "lamp") out.lamps.push_back({t, int(call["state"].number)});
            if (what == "shiftOver") {
                out.collidedA = call["collidedA"].text;
                out.collidedB = call["collidedB"].text;
            }
        }
    }
    if (first) {
        why = "the trace tool printed nothing";
        return false;
    }
    return true;
}

#pragma once
// The trace tool run beside a played shift: its output read back as the shift's end, the
// computer controller's orders and what each order and step said on the radio.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "media/voice.h"

namespace trace {

// Everything the command prints on standard output.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 65536> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

// The number after "key": in `line` from `from` on; `fallback` when it is not there.
inline int number(const std::string& line, const std::string& key, int fallback = -1, size_t from = 0) {
    const size_t at = line.find("\"" + key + "\":", from);
    return at == std::string::npos ? fallback : std::atoi(line.c_str() + at + key.size() + 3);
}
// The string after "key": (quotes and backslashes unescaped).
inline std::string text(const std::string& line, const std::string& key, size_t from = 0) {
    size_t at = line.find("\"" + key + "\":\"", from);
    if (at == std::string::npos) return {};
    std::string out;
    for (at += key.size() + 4; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        out += line[at];
    }
    return out;
}

// The array after "key": as written, brackets and all; empty when it is not there.
inline std::string array(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos) return {};
    at += key.size() + 3;
    int depth = 0;
    for (size_t end = at; end < line.size(); ++end) {
        depth += line[end] == '[' ? 1 : line[end] == ']' ? -1 : 0;
        if (depth == 0) return line.substr(at, end + 1 - at);
    }
    return {};
}

inline std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// The step line that ended the shift: its time and score.
struct End {
    int t = -1, score = -1;
};
inline End shiftEnd(const std::string& out) {
    End end;
    for (const std::string& line : lines(out))
        if (line.find("\"result\":0") != std::string::npos) end = {number(line, "t"), number(line, "score")};
    return end;
}

// One line as the radio offers it: a tower message, or a pilot's phrase as its caption.
struct Radio {
    std::string text;
    int kind;
    bool operator==(const Radio&) const = default;
    friend void PrintTo(const Radio& r, std::ostream* os) { *os << r.kind << ':' << r.text; }
};
// The calls of one JSON line that reach the radio, in order.
inline std::vector<Radio> radioOf(const std::string& line) {
    std::vector<Radio> said;
    for (size_t at = line.find("{\"call\":\""); at != std::string::npos; at = line.find("{\"call\":\"", at + 1)) {
        const std::string call = text(line, "call", at);
        if (call == "ticker") {
            said.push_back({text(line, "text", at), number(line, "kind", 0, at)});
        } else if (call == "phrase") {
            std::string bytes;
            const size_t open = line.find('[', at), close = line.find(']', open);
            std::istringstream list(line.substr(open + 1, close - open - 1));
            for (std::string b; std::getline(list, b, ',');) bytes += char(std::atoi(b.c_str()));
            said.push_back({"\"" + phraseCaption(bytes.c_str()) + "\"", 14});
        }
    }
    return said;
}

// An order the computer controller gave, as the orders file writes it.
struct Order {
    int t = 0;
    std::string callSign;
    int alt = 0, heading = 0, speed = 0, target = -1;  // target objectCount: the hold
    bool takeoff = false;                              // a waiting departure's clearance
};
inline std::vector<Order> controllerOrders(const std::string& out) {
    std::vector<Order> orders;
    for (const std::string& line : lines(out))
        if (line.find("\"controller\":") != std::string::npos)
            orders.push_back({number(line, "t"), text(line, "controller"), number(line, "alt"), number(line, "heading"),
                              number(line, "speed"), number(line, "target"), text(line, "order") == "TAKEOFF"});
    return orders;
}
// The route each of the controller's orders left its plane on, as EXEC prints it.
inline std::vector<std::string> controllerRoutes(const std::string& out) {
    std::vector<std::string> routes;
    for (const std::string& line : lines(out))
        if (line.find("\"controller\":") != std::string::npos) routes.push_back(array(line, "legs"));
    return routes;
}
// The orders file: a take-off clearance as the EXEC it is in the game (charged, read back).
inline std::string ordersFile(const std::vector<Order>& orders, int objectCount) {
    std::ostringstream file;
    for (const Order& o : orders)
        if (o.takeoff)  // EXEC clears a waiting departure whatever the panel holds
            file << o.t << ' ' << o.callSign << " EXEC 1 0 0 -1\n";
        else
            file << o.t << ' ' << o.callSign << " EXEC " << o.alt << ' ' << o.heading << ' ' << o.speed << ' '
                 << (o.target == objectCount ? std::string("HOLD") : std::to_string(o.target)) << '\n';
    return file.str();
}

}  // namespace trace

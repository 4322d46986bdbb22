#pragma once
// Helpers for the drawing tests: pixel sets and a printable picture for failure messages.
#include <set>
#include <string>
#include <utility>

#include "platform/drawing/surface.h"

using PixelSet = std::set<std::pair<int, int>>;

// The points whose pixel differs from `background`.
inline PixelSet inked(const Surface& s, Pixel background) {
    PixelSet out;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) != background) out.insert({x, y});
    return out;
}

// The surface as rows of '.' (background) and '#' (anything else).
inline std::string picture(const Surface& s, Pixel background) {
    std::string out = "\n";
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) out += s.at(x, y) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

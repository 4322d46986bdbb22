#pragma once
// Points, rectangles and colours as the game speaks of them.
#include <cstdint>

struct Point {
    int x = 0, y = 0;
    friend bool operator==(Point, Point) = default;
};

// Left, top, right, bottom; right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(Rect, Rect) = default;
};

// The intersection of two rectangles (empty when they do not meet).
inline Rect intersect(Rect a, Rect b) {
    Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.empty()) return {};
    return r;
}

// A colour as stored in the game's files and records: 0x00BBGGRR, red in the low byte.
using Colour = uint32_t;
constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Colour c) { return c & 0xFF; }
constexpr int greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c >> 16) & 0xFF; }

// A pixel of a surface: 0x00RRGGBB (the screen's own order), kept apart from Colour.
using Pixel = uint32_t;
constexpr Pixel pixelOf(Colour c) {
    return static_cast<Pixel>((redOf(c) << 16) | (greenOf(c) << 8) | blueOf(c));
}
constexpr Colour colourOf(Pixel p) { return rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

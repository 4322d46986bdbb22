#pragma once
// Points, rectangles and colours as the game speaks of them.
#include <cstdint>
#include <type_traits>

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

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect unite(Rect a, Rect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// A colour as stored in the game's files and records: 0x00BBGGRR, red in the low byte.
// Colour and Pixel are distinct types: each is made from and read as a plain number, but one
// never turns into the other without pixelOf or colourOf.
struct Colour {
    uint32_t bgr = 0;
    constexpr Colour(uint32_t value = 0) : bgr(value) {}
    constexpr operator uint32_t() const { return bgr; }
};
constexpr Colour rgb(int r, int g, int b) {
    return Colour(static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)));
}
constexpr int redOf(Colour c) { return c.bgr & 0xFF; }
constexpr int greenOf(Colour c) { return (c.bgr >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c.bgr >> 16) & 0xFF; }

// A pixel of a surface: 0x00RRGGBB, the screen's own order.
struct Pixel {
    uint32_t rgb = 0;
    constexpr Pixel(uint32_t value = 0) : rgb(value) {}
    constexpr operator uint32_t() const { return rgb; }
    // Bit operations on the pixel word, for the raster operations and inversions.
    constexpr Pixel& operator&=(uint32_t mask) { rgb &= mask; return *this; }
    constexpr Pixel& operator|=(uint32_t mask) { rgb |= mask; return *this; }
    constexpr Pixel& operator^=(uint32_t mask) { rgb ^= mask; return *this; }
};
static_assert(sizeof(Pixel) == 4 && sizeof(Colour) == 4, "surfaces hand their pixels to the display as 32-bit words");
static_assert(!std::is_convertible_v<Colour, Pixel> && !std::is_convertible_v<Pixel, Colour>,
              "a stored colour becomes a pixel only through pixelOf, and back through colourOf");

// The screen pixel of a stored colour, and back.
constexpr Pixel pixelOf(Colour c) {
    return Pixel(static_cast<uint32_t>((redOf(c) << 16) | (greenOf(c) << 8) | blueOf(c)));
}
constexpr Colour colourOf(Pixel p) { return rgb((p.rgb >> 16) & 0xFF, (p.rgb >> 8) & 0xFF, p.rgb & 0xFF); }

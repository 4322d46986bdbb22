#include "displays/palette.h"

#include <algorithm>

int ColourSafe = 0;

Colour ringColour(int mark) {
    switch (mark) {
        case -1: return ColourSafe ? safe::WARNING : rgb(255, 255, 0);
        case 1: return ColourSafe ? safe::SUCCESS : rgb(0, 255, 0);
        case 2: return ColourSafe ? safe::NEAR_MISS : rgb(255, 0, 0);
        default: return rgb(0, 0, 0);
    }
}

Colour safeLampColour(int lamp) {
    // The same meanings as the rings: all is well, a warning, a near miss.
    switch (lamp) {
        case 0: return safe::SUCCESS;
        case 1: return safe::WARNING;
        default: return safe::NEAR_MISS;
    }
}

Bitmap tintedLamp(const Bitmap& bright, Colour colour) {
    Bitmap out = bright;
    for (Pixel& p : out.pixels) {
        // The brightest channel is how lit the pixel is, whatever colour the lamp had.
        const int lit = std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
        p = Pixel(uint32_t(redOf(colour) * lit / 255) << 16 | uint32_t(greenOf(colour) * lit / 255) << 8 |
                  uint32_t(blueOf(colour) * lit / 255));
    }
    return out;
}

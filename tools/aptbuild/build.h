#pragma once
// Turns a read description into airport files: draws the radar picture from the
// map steps, encodes it as JPEG and lays out header, objects and picture.
#include <cstdint>
#include <string>
#include <vector>

#include "description.h"

namespace aptbuild {

// A drawn picture: size x size pixels of red, green, blue, top row first.
struct Picture {
    int size = 0;
    std::vector<uint8_t> rgb;
};

// Draws the map steps on a square of `size` pixels (539 or 686: 49 cells).
Picture drawMap(const AirportDesc& desc, int size);

// JPEG bytes of the picture; empty on failure.
std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality);

// The whole airport file for a screen width of 800 or 1024.
std::vector<uint8_t> buildAirport(const AirportDesc& desc, int screenWidth);

}  // namespace aptbuild

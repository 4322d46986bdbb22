#pragma once
// The airport description: the readable text an airport is written in (see
// tools/README.md), read into one record that the builder turns into airport files.
#include <cstdint>
#include <string>
#include <vector>

namespace aptbuild {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    // As stored in airport files: red in the low byte.
    uint32_t colorref() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
};

struct Point {
    double x = 0, y = 0;  // grid cells; 0..49 across the radar
};

// One beacon or runway of the map.
struct ObjectDesc {
    int line = 0;  // where it was described, for messages
    std::string name, longName;
    int cellX = 0, cellY = 0;
    bool vor = false, runway = false, major = false;
    int heading = 0;
    int flipChance = 0;
    int labelPlace = 0;
    Rgb labelColour, symbolColour, runwayColour;
};

// One drawing step of the radar picture, in the order written.
struct MapStep {
    // Water is drawn as an area; the builder also keeps runways out of it.
    enum Kind { Fill, Hills, Contours, Area, Water, Line, Spot, Glow, Grain } kind = Fill;
    int line = 0;
    Rgb colour, colour2;
    double size = 0;  // line width, spot radius, hill scale or grain amount (cells or levels)
    int seed = 0;
    std::vector<Point> points;
};

struct AirportDesc {
    std::string name;
    Rgb routeColour{60, 140, 255}, selectedColour{255, 255, 64}, planeColour{64, 255, 128};
    std::vector<ObjectDesc> objects;
    std::vector<MapStep> map;
    // The airport's own grounds, in cells: every runway lies inside it.
    std::vector<Point> field;
    int fieldLine = 0;
};

// Reads a description. On failure returns false with `error` set to
// "LINE: message" (LINE counted from 1) or, for a rule about the whole airport,
// to the message alone.
bool parseDescription(const std::string& text, AirportDesc& out, std::string& error);

// Checks that the airport can be played: every object on the radar at both sizes and
// outside the cut corners, enough VORs near the edge, a major runway, labels apart,
// runways on dry land inside the field, and no wind the game can draw that leaves the
// runways pointing against each other. Messages name the line of the object concerned.
bool checkPlayable(const AirportDesc& desc, std::string& error);

// True when one wind can blow against every heading (0, 45, ... 315) at once: all of them
// lie within less than 90 degrees of one direction. Used by checkPlayable for each wind.
bool oneWindForAll(const std::vector<int>& headings);

}  // namespace aptbuild

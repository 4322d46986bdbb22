#pragma once
// The airport file as it lies on disk: a fixed header, a table of map objects (VOR
// beacons and runways) and the radar picture. Shared by the game's loader and the
// airport builder, so it depends on nothing but the standard library.
//
// All integers are little-endian; the structs are laid out to match the file byte for
// byte on a little-endian host, so a loaded file is used in place.
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "airport files are read in place and are little-endian");

// First two bytes of every airport file.
constexpr uint16_t APT_MAGIC = 0xCFAC;

// The airspace is a square of GRID_CELLS x GRID_CELLS cells, (0,0) top-left, x east, y south.
constexpr int GRID_CELLS = 49;
// Cells whose distance (dx + dy) from their quadrant's corner is below this lie outside
// the octagonal radar.
constexpr int CORNER_CUT = 15;
// Radar pixels per cell at the two screen sizes (radar squares of 539 and 686 pixels).
constexpr int CELL_PIXELS_800 = 11;
constexpr int CELL_PIXELS_1024 = 14;

// The only screen widths a file can be made for.
constexpr uint16_t APT_WIDTH_800 = 800;
constexpr uint16_t APT_WIDTH_1024 = 1024;

struct AptHeader {
    uint16_t magic;           // APT_MAGIC
    char airportName[32];     // NUL-terminated, at most 31 characters
    uint16_t objectCount;     // map objects in the table
    uint32_t objectsOffset;   // file offset of the first MapObject
    uint32_t pictureOffset;   // file offset of the JPEG picture
    uint32_t pictureSize;     // bytes of the JPEG picture
    uint16_t screenWidth;     // 800 or 1024: positions and picture are in that radar's pixels
    uint16_t complete1;       // non-zero in a finished file
    uint16_t complete2;       // non-zero in a finished file
    uint16_t complete3;       // non-zero in a finished file
    uint16_t formatOne;       // 1 in a finished file
    uint8_t reserved1[2];
    uint32_t routeColour;     // 0x00BBGGRR of planned-route lines
    uint32_t selectedColour;  // 0x00BBGGRR of the selected plane
    uint32_t planeColour;     // 0x00BBGGRR of the other planes
    uint8_t reserved2[4];
};

struct MapObject {
    char name[4];             // short identifier, NUL-terminated, at most 3 characters
    char longName[20];        // full name, NUL-terminated
    uint16_t gridX;           // grid column; recomputed from pixelX at load
    uint16_t gridY;           // grid row; recomputed from pixelY at load
    uint16_t pixelX;          // centre in radar pixels
    uint16_t pixelY;
    uint16_t isVor;           // non-zero: a VOR, an exit point of the airspace
    uint16_t isRunway;        // non-zero: planes depart from and land on it
    uint16_t isMajor;         // non-zero: preferred by arrivals, takes heavies
    uint16_t heading;         // runway direction, 0..315 in steps of 45
    uint32_t labelColour;     // 0x00BBGGRR
    uint32_t symbolColour;
    uint32_t runwayColour;
    int16_t labelPlace;       // label placement code
    uint16_t flipChance;      // runway: percent chance its heading is reversed at load
};

static_assert(sizeof(AptHeader) == 76);
static_assert(offsetof(AptHeader, magic) == 0);
static_assert(offsetof(AptHeader, airportName) == 2);
static_assert(offsetof(AptHeader, objectCount) == 34);
static_assert(offsetof(AptHeader, objectsOffset) == 36);
static_assert(offsetof(AptHeader, pictureOffset) == 40);
static_assert(offsetof(AptHeader, pictureSize) == 44);
static_assert(offsetof(AptHeader, screenWidth) == 48);
static_assert(offsetof(AptHeader, complete1) == 50);
static_assert(offsetof(AptHeader, complete2) == 52);
static_assert(offsetof(AptHeader, complete3) == 54);
static_assert(offsetof(AptHeader, formatOne) == 56);
static_assert(offsetof(AptHeader, reserved1) == 58);
static_assert(offsetof(AptHeader, routeColour) == 60);
static_assert(offsetof(AptHeader, selectedColour) == 64);
static_assert(offsetof(AptHeader, planeColour) == 68);
static_assert(offsetof(AptHeader, reserved2) == 72);

static_assert(sizeof(MapObject) == 56);
static_assert(offsetof(MapObject, name) == 0);
static_assert(offsetof(MapObject, longName) == 4);
static_assert(offsetof(MapObject, gridX) == 24);
static_assert(offsetof(MapObject, gridY) == 26);
static_assert(offsetof(MapObject, pixelX) == 28);
static_assert(offsetof(MapObject, pixelY) == 30);
static_assert(offsetof(MapObject, isVor) == 32);
static_assert(offsetof(MapObject, isRunway) == 34);
static_assert(offsetof(MapObject, isMajor) == 36);
static_assert(offsetof(MapObject, heading) == 38);
static_assert(offsetof(MapObject, labelColour) == 40);
static_assert(offsetof(MapObject, symbolColour) == 44);
static_assert(offsetof(MapObject, runwayColour) == 48);
static_assert(offsetof(MapObject, labelPlace) == 52);
static_assert(offsetof(MapObject, flipChance) == 54);

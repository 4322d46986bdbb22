#pragma once
// Airport files: loading one into the airspace (with the wind's runway reversals), the
// catalogue of usable files for the New Game dialog, and the small grid routines that
// the rules and the radar share.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/apt_format.h"

class Airspace;

// Most VORs, and most runways, an airport may have (the pickers' candidate lists).
constexpr int MAX_VORS = 64;
constexpr int MAX_RUNWAYS = 64;

// One catalogue entry: the airport's name and its file name without the folder.
struct AirportEntry {
    char entryName[32];
    char entryFile[64];
};
static_assert(sizeof(AirportEntry) == 96);

// Size of the catalogue block.
constexpr int MAX_AIRPORTS = 512;

// The catalogue built by scanAirports: MAX_AIRPORTS zero-filled entries, `airportCount`
// of them in use. Indices at or past the count read as an empty name.
extern AirportEntry* airportCatalogue;
extern int airportCount;

// Radar pixels per grid cell at a screen width (11 at 800 x 600, 14 at 1024 x 768). The
// rules pass their airspace's settings.screenWidth; the displays the program's screenWidth.
int cellPixels(int screenWidth);

// Why an airport image cannot be played; Ok when it can.
enum class AptProblem {
    Ok,
    TooShort,        // smaller than the header
    Incomplete,      // one of the four completeness marks is missing
    BadName,         // airport name not terminated inside its field
    ObjectsOutside,  // object table runs past the end of the file
    PictureOutside,  // picture runs past the end of the file
    BadObjectName,   // an object's name or long name not terminated inside its field
    BadHeading,      // a runway heading that is not one of the eight compass points
    OffTheGrid,      // an object outside the 49 x 49 cells
    InCutCorner,     // an object in a cut-off corner, outside the octagon
    NoVor,
    NoRunway,
    TooManyVors,
    TooManyRunways,
};

// Checks a whole airport file in memory, completeness marks first, then that every
// table, name and the picture lie inside it, and that every object stands inside the
// airspace (at `cell` radar pixels per grid cell) with a runway heading planes can fly.
// Used by loadAirport and the catalogue.
AptProblem checkAirportImage(const uint8_t* bytes, size_t size, int cell);

// The catalogue's first look at a file: the header's magic and screen width.
bool catalogueAccepts(const uint8_t* header, size_t size, int width);

// Loads and prepares the airport at `path` into the airspace (whose settings say the
// screen width it is played at): grid cells from pixels,
// runway reversals drawn for the wind, the picture handed to the decoder. Shows the
// file's own message or message 42 and returns false when it cannot be played.
// Called by the New Game command before the shift is generated.
bool loadAirport(Airspace& airspace, const std::string& path);

// What loadAirport does once the file is read: checks and prepares the file held in
// airspace.file (`path` only names it in message 42).
bool prepareLoadedAirport(Airspace& airspace, const std::string& path);

// Rebuilds the catalogue from the apt folder: files made for `screenWidth` (the game's)
// that load cleanly, sorted by name. Returns the count (0 when none). Called each time
// the New Game dialog opens.
int scanAirports(int screenWidth);

// The name of catalogue entry `index`; "" for an index past the count, outside the block,
// or with no catalogue (the dialog then asks for a choice).
const char* airportEntryName(int index);

// Frees the catalogue block (the New Game dialog, when it closes).
void freeAirportCatalogue();

// Ordering of catalogue entries: their names as unsigned bytes. qsort-style result.
int compareEntries(const AirportEntry& a, const AirportEntry& b);

// Copies map object `index` into `out`; index -1 (or any index outside the table) gives
// zeros.
void getObject(const Airspace& airspace, int index, MapObject& out);

// Quadrant 0..3 of a cell (0 top-left, 1 top-right, 2 bottom-left, 3 the rest, which
// includes the middle row and column).
inline int quadrantOf(int x, int y) {
    constexpr int m = GRID_CELLS / 2;
    if (x < m && y < m) return 0;
    if (x < m && y > m) return 2;
    if (x > m && y < m) return 1;
    return 3;
}

// True when the cell lies in a cut-off corner, outside the octagonal airspace.
inline bool inCutCorner(int x, int y) {
    int d = 0;
    switch (quadrantOf(x, y)) {
        case 0: d = x + y; break;
        case 1: d = (GRID_CELLS - x) + y; break;
        case 2: d = x + (GRID_CELLS - y); break;
        default: d = 2 * GRID_CELLS - x - y; break;
    }
    return d < CORNER_CUT;
}

// The runway heading the other way round (0 and 180, 45 and 225, ...); other values stay.
int reversedHeading(int heading);

#pragma once
// Small airports made in memory for the tests, and a scratch folder to put them in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/apt_format.h"

class Airspace;
struct Plane;

// A VOR, or a runway, whose centre lies in grid cell (gx, gy) at 800 x 600.
MapObject vorAt(const char* name, int gx, int gy);
MapObject runwayAt(const char* name, int gx, int gy, int heading, bool major = false, int flipChance = 0);

// A finished airport file: header, object table right after it, then `picture` bytes.
std::vector<uint8_t> airportImage(const std::vector<MapObject>& objects, int width = 800,
                                  const char* name = "Testfield", size_t pictureBytes = 16);

// The header of an image, to be changed and written back with putHeader.
AptHeader headerOf(const std::vector<uint8_t>& image);
void putHeader(std::vector<uint8_t>& image, const AptHeader& header);

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

// Writes the image to a scratch file and loads it into the airspace.
bool loadImage(Airspace& airspace, const std::vector<uint8_t>& image);

// The usual test airport: VORs NTH (24, 3) and EST (45, 24), runway 09 at (20, 24)
// heading 90 (major) and runway 27 at (28, 26) heading 270.
std::vector<MapObject> standardObjects();

// A plane in play at (x, y), altitude `alt`, heading `heading`, started at `startTime`,
// flying straight on (one leg), airborne, with destination `dest`.
Plane flyingPlane(const char* callSign, int x, int y, int alt, int heading, int startTime, int dest,
                  int destKind = 1);

/*
 * Builds airports and planes in memory, so that tests can run the loader without an airport file
 * of their own. Map objects go into airportImage, which lays out header, object table and picture
 * in one byte vector; loadImage writes that vector to a scratch folder and hands the path to
 * loadAirport. A test that needs an unusual header takes it out with headerOf, changes it and puts
 * it back before loading.
 */
#include "fixtures.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "sim/airport.h"
#include "sim/airspace.h"

namespace {

MapObject objectAt(const char* name, int gx, int gy) {
    MapObject o{};
    std::snprintf(o.name, sizeof o.name, "%s", name);
    std::snprintf(o.longName, sizeof o.longName, "%s", name);
    // The extra 5 pixels put the point inside the cell rather than on its top left corner.
    o.pixelX = uint16_t(gx * CELL_PIXELS_800 + 5);
    o.pixelY = uint16_t(gy * CELL_PIXELS_800 + 5);
    return o;
}

}  // namespace

MapObject vorAt(const char* name, int gx, int gy) {
    MapObject o = objectAt(name, gx, gy);
    o.isVor = 1;
    return o;
}

MapObject runwayAt(const char* name, int gx, int gy, int heading, bool major, int flipChance) {
    MapObject o = objectAt(name, gx, gy);
    o.isRunway = 1;
    o.isMajor = major ? 1 : 0;
    o.heading = uint16_t(heading);
    o.flipChance = uint16_t(flipChance);
    return o;
}

std::vector<uint8_t> airportImage(const std::vector<MapObject>& objects, int width, const char* name,
                                  size_t pictureBytes) {
    AptHeader h{};
    h.magic = APT_MAGIC;
    std::snprintf(h.airportName, sizeof h.airportName, "%s", name);
    h.objectCount = uint16_t(objects.size());
    h.objectsOffset = sizeof(AptHeader);
    h.pictureOffset = uint32_t(sizeof(AptHeader) + objects.size() * sizeof(MapObject));
    h.pictureSize = uint32_t(pictureBytes);
    h.screenWidth = uint16_t(width);
    h.complete1 = h.complete2 = h.complete3 = 1;
    h.formatOne = 1;
    h.routeColour = 0x00FF00;
    // Everything starts as 0xD8; header and table are then copied over the front, so only the
    // picture keeps that value.
    std::vector<uint8_t> image(h.pictureOffset + pictureBytes, 0xD8);
    std::memcpy(image.data(), &h, sizeof h);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!objects.empty())
        std::memcpy(image.data() + sizeof h, objects.data(), objects.size() * sizeof(MapObject));
    return image;
}

AptHeader headerOf(const std::vector<uint8_t>& image) {
    AptHeader h;
    std::memcpy(&h, image.data(), sizeof h);
    return h;
}

void putHeader(std::vector<uint8_t>& image, const AptHeader& header) {
    std::memcpy(image.data(), &header, sizeof header);
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ScratchDir::ScratchDir() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("qv-sim-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
}

ScratchDir::~ScratchDir() {
    // With an error code a failed removal is not thrown; an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

bool loadImage(Airspace& airspace, const std::vector<uint8_t>& image) {
    ScratchDir scratch;
    const auto path = scratch.path() / "test.apt";
    writeBytes(path, image);
    // The load finishes before scratch goes out of scope and deletes the file.
    return loadAirport(airspace, path.string());
}

std::vector<MapObject> standardObjects() {
    return {vorAt("NTH", 24, 3), vorAt("EST", 45, 24), runwayAt("09", 20, 24, 90, true),
            runwayAt("27", 28, 26, 270)};
}

Plane flyingPlane(const char* callSign, int x, int y, int alt, int heading, int startTime, int dest,
                  int destKind) {
    // Zeroing also ends callSignPhrase after the two characters set below.
    Plane p{};
    p.inPlay = 1;
    p.startTime = startTime;
    p.schedTime = startTime;
    p.origin = -1;
    p.dest = dest;
    p.destKind = destKind;
    std::snprintf(p.callSign, sizeof p.callSign, "%s", callSign);
    p.callSignPhrase[0] = 'M';
    p.callSignPhrase[1] = '<';
    p.legs[0] = RouteLeg{x, y, alt, heading, 0, -1, 0};
    p.legCount = 1;
    return p;
}

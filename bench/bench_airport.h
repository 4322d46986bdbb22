#pragma once
// Made-up airports for the benchmarks: beacons and runways placed by grid cell on an 800
// screen, loaded into an airspace as a complete airport file with no picture.
#include <cstdio>
#include <cstring>
#include <vector>

#include "sim/airport.h"
#include "sim/airspace.h"

// A VOR at the middle of grid cell (gx, gy).
inline MapObject benchBeacon(const char* name, int gx, int gy) {
    MapObject o{};
    std::snprintf(o.name, sizeof o.name, "%s", name);
    o.pixelX = uint16_t(gx * CELL_PIXELS_800 + 5);
    o.pixelY = uint16_t(gy * CELL_PIXELS_800 + 5);
    o.isVor = 1;
    return o;
}

// A runway at the middle of grid cell (gx, gy), facing `heading`.
inline MapObject benchRunway(const char* name, int gx, int gy, int heading, bool major = false) {
    MapObject o = benchBeacon(name, gx, gy);
    o.isVor = 0;
    o.isRunway = 1;
    o.isMajor = major;
    o.heading = uint16_t(heading);
    return o;
}

// Loads an airport of these objects called `name` into `as`, as if from the file `path`.
inline void loadBenchAirport(Airspace& as, const char* name, const std::vector<MapObject>& objects, const char* path) {
    AptHeader h{};
    h.magic = APT_MAGIC;
    std::snprintf(h.airportName, sizeof h.airportName, "%s", name);
    h.objectCount = uint16_t(objects.size());
    h.objectsOffset = sizeof h;
    h.pictureOffset = uint32_t(sizeof h + objects.size() * sizeof(MapObject));
    h.screenWidth = 800;
    h.complete1 = h.complete2 = h.complete3 = h.formatOne = 1;
    as.file.bytes.assign(h.pictureOffset, 0);
    std::memcpy(as.file.bytes.data(), &h, sizeof h);
    std::memcpy(as.file.bytes.data() + sizeof h, objects.data(), objects.size() * sizeof(MapObject));
    as.file.size = uint32_t(as.file.bytes.size());
    as.file.loaded = 1;
    prepareLoadedAirport(as, path);
}

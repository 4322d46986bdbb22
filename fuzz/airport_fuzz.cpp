// LIBS: qv_sim qv_sim_null qv_platform
// Airport files from anywhere: the loader and the catalogue's first look must refuse
// what is broken without reading outside the file, and whatever they accept must be
// playable, so an accepted airport also has its radar picture decoded, as the game does,
// and gets a shift generated and a few steps run.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/drawing/image.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/traffic.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        setMessageSink([](const std::string&, unsigned) { return IDOK; });
        return true;
    }();
    (void)quiet;

    // The first byte picks the screen width, like the two resolutions of the game.
    const int width = size > 0 && (data[0] & 1) ? 1024 : 800;
    catalogueAccepts(data, size, width);

    // Exactly the file's bytes, so that any read past them is caught.
    static Airspace world;
    world.settings = SimSettings{};
    world.settings.screenWidth = width;
    world.file.bytes.assign(data, data + size);
    world.file.bytes.shrink_to_fit();
    world.file.size = uint32_t(size);
    world.file.loaded = 1;
    if (!prepareLoadedAirport(world, "fuzz.apt")) return 0;

    plat::RgbImage picture;
    if (plat::decodeImageMemory(world.pictureBytes, world.pictureSize, plat::IMAGE_JPEG, picture) == plat::IMAGE_OK &&
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 3)
        std::abort();

    MapObject out;
    for (int i = -1; i <= world.objectCount; ++i) getObject(world, i, out);
    seedRandom(unsigned(size));
    // A small shift still has every kind of plane (2 departures, 2 arrivals) and storms.
    world.settings.customPlanes = 8;
    world.settings.customSched = 720;
    world.settings.customBonus = 0;
    newShift(world, SKILL_CUSTOM);
    for (int t = 15; t <= 150; t += 15)
        if (simulationStep(world, t) <= 0) break;
    return 0;
}

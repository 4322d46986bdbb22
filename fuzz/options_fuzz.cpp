// LIBS: qv_game
// Options files from anywhere (the player may edit them by hand): reading takes any bytes,
// and whatever it reads, written back and read again, gives the same options, with every
// line the game does not own kept.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/options.h"
#include "support/messages.h"
#include "support/options.h"

namespace {

const std::string file = (std::filesystem::temp_directory_path() /
                          ("qv-options-fuzz-" + std::to_string(::getpid()) + ".ini")).string();

// Every option as one line of numbers, to compare two readings.
std::string snapshot() {
    std::ostringstream s;
    for (int v : {AutoSelect, ShowGrid, Music, Effects, Voice, Resolution, SingleSound, ShowRoutes, MapDetails,
                  StormTrak, RadarSweep, Windowed, AirportSelect, DirectEntry, CustomSkill, CustomPlanes,
                  CustomSched, CustomBonus})
        s << v << ' ';
    return s.str();
}

std::string contents() {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        setMessageSink([](const std::string&, unsigned) { return IDOK; });
        std::atexit([] { ::unlink(file.c_str()); });
        return true;
    }();
    (void)quiet;

    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    resetOptions();
    readOptions(file);
    const std::string first = snapshot();
    readProfileString(file, "Game", "Name", "");
    readProfileInt(file, "Game", "Skill", 0);

    if (!writeOptions(file)) std::abort();
    const std::string written = contents();
    resetOptions();
    readOptions(file);
    if (snapshot() != first) std::abort();
    // Writing the same options again changes nothing.
    if (!writeOptions(file) || contents() != written) std::abort();
    return 0;
}

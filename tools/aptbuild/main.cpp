// aptbuild [--check] DESCRIPTION OUTDIR
// Compiles one airport description into the two airport files of the game:
// OUTDIR/NAME8.apt for 800 x 600 and OUTDIR/NAME10.apt for 1024 x 768, where NAME is
// the description's file name without its extension.
// --check first plays 50 shifts of each skill on it with the computer controller, prints
// the figures, and refuses the airport (writing nothing) when 5 % or more of its Hard
// shifts end in a collision.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "build.h"
#include "check.h"
#include "description.h"

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: aptbuild [--check] DESCRIPTION OUTDIR\n");
        return 2;
    }
    if (check) ++argv;
    std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    aptbuild::AirportDesc desc;
    std::string error;
    if (!aptbuild::parseDescription(text, desc, error) || !aptbuild::checkPlayable(desc, error)) {
        std::fprintf(stderr, "%s:%s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    if (check) {
        std::string report, reason;
        const bool playable = aptbuild::checkByPlaying(aptbuild::buildAirport(desc, 800), stem, aptbuild::CHECK_SHIFTS,
                                                       report, reason);
        std::fputs(report.c_str(), stdout);
        if (!playable) {
            std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), reason.c_str());
            return 1;
        }
    }
    for (int width : {800, 1024}) {
        std::string out = std::string(argv[2]) + "/" + stem + (width == 800 ? "8" : "10") + ".apt";
        std::vector<uint8_t> bytes = aptbuild::buildAirport(desc, width);
        std::ofstream f(out, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

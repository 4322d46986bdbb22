// Every picture, airport, bitmap, cursor and icon that ships with the game, checked
// against the format the game reads it in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "build.h"
#include "description.h"
#include "platform/drawing/image.h"
#include "resources/embedded.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/globals.h"
#include "support/util.h"

namespace fs = std::filesystem;

namespace {

// Paths are built by plain concatenation, so each appended part starts with its own slash.
const std::string ROOT = QV_SOURCE_DIR;

// An unopened file gives an empty vector and no error, so a size check after the read is what
// reports a missing file.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Both readers take the low byte first, as the BMP and icon formats store numbers: bytes 28 00
// (hex) give 40. Neither checks bounds, so the caller must know that the two or four bytes are
// there.
unsigned u16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | uint32_t(u16(b, at + 2)) << 16; }

std::vector<std::string> airportFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(ROOT + "/data/apt"))
        if (e.path().extension() == ".apt") out.push_back(e.path().string());
    // A directory iterator has no fixed order; sorting makes the tests visit the files in the same
    // order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// The screen width a file's name promises: boston8.apt is for 800, boston10.apt for 1024.
int widthFromName(const std::string& path) {
    // The stem cannot be empty for paths from airportFiles: a file called just ".apt" counts as
    // having no extension and is not listed. A name with neither ending gives 0, which the caller
    // turns into a failure.
    std::string stem = fs::path(path).stem().string();
    if (stem.size() > 2 && stem.substr(stem.size() - 2) == "10") return 1024;
    if (stem.back() == '8') return 800;
    return 0;
}

// The part of a map object that must agree between the two widths of one airport. Pixel positions
// are left out because they scale with the cell size.
struct Placed {
    std::string name;
    int gridX, gridY, isVor, isRunway, heading;
    bool operator==(const Placed&) const = default;
};

}  // namespace

// Each file is checked alone first, and its objects are filed under airport name and width. Only
// after the loop are the two widths of each airport compared, so an ASSERT that fails for one file
// also skips that comparison.
TEST(ShippedAirports, EveryFileLoadsAndIsPlayableAtItsWidth) {
    auto files = airportFiles();
    ASSERT_GE(files.size(), 16u) << "eight airports, each at both widths";
    std::map<std::string, std::map<int, std::vector<Placed>>> byName;
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        const int width = widthFromName(path);
        ASSERT_NE(width, 0) << "airport files are named NAME8.apt or NAME10.apt";
        const int cell = cellPixels(width);
        Airspace as;
        // loadAirport is given no width of its own, so the width goes into the settings before the
        // call.
        as.settings.screenWidth = width;
        ASSERT_TRUE(loadAirport(as, path));
        ASSERT_EQ(checkAirportImage(as.file.data(), as.file.size, cell), AptProblem::Ok);

        AptHeader h;
        // The header is copied out rather than reached through a cast pointer, so the file bytes
        // need no particular alignment. The objects below are read in the same way.
        std::memcpy(&h, as.file.data(), sizeof h);
        EXPECT_EQ(h.magic, APT_MAGIC);
        EXPECT_EQ(h.screenWidth, width);
        EXPECT_NE(h.complete1, 0);
        EXPECT_NE(h.complete2, 0);
        EXPECT_NE(h.complete3, 0);
        EXPECT_EQ(h.formatOne, 1);
        EXPECT_GT(std::strlen(as.airportName), 0u);
        // These three lines pin the layout: header, object table, picture, with no gap between
        // them and nothing after the picture.
        EXPECT_EQ(h.objectsOffset, sizeof(AptHeader));
        EXPECT_EQ(h.pictureOffset, h.objectsOffset + h.objectCount * sizeof(MapObject));
        EXPECT_EQ(h.pictureOffset + h.pictureSize, as.file.size);

        int vors = 0, majors = 0;
        std::vector<Placed> placed;
        for (int i = 0; i < as.objectCount; ++i) {
            MapObject o;
            std::memcpy(&o, as.file.data() + h.objectsOffset + i * sizeof o, sizeof o);
            SCOPED_TRACE(o.name);
            // With a cell of 10 pixels, for example, an object at pixel 35 passes: 35 % 10 is 5,
            // half a cell, and its grid column must be 35 / 10 = 3.
            EXPECT_EQ(o.pixelX % cell, cell / 2) << "centre of its cell";
            EXPECT_EQ(o.pixelY % cell, cell / 2);
            EXPECT_EQ(o.gridX, o.pixelX / cell);
            EXPECT_EQ(o.gridY, o.pixelY / cell);
            EXPECT_LT(o.gridX, GRID_CELLS);
            EXPECT_LT(o.gridY, GRID_CELLS);
            EXPECT_FALSE(inCutCorner(o.gridX, o.gridY));
            // Comparing the two truth values with "not equal" is an exclusive or: an object that
            // is both fails, and so does one that is neither.
            EXPECT_NE(o.isVor != 0, o.isRunway != 0) << "each object is a VOR or a runway";
            if (o.isRunway) {
                EXPECT_EQ(o.heading % 45, 0);
            }
            EXPECT_LE(o.flipChance, 100);
            vors += o.isVor != 0;
            majors += o.isRunway && o.isMajor;
            placed.push_back({o.name, o.gridX, o.gridY, o.isVor, o.isRunway, o.heading});
        }
        EXPECT_GE(vors, 3);
        EXPECT_GE(majors, 1);

        plat::RgbImage pic;
        ASSERT_EQ(plat::decodeImageMemory(as.pictureBytes, as.pictureSize, plat::IMAGE_JPEG, pic), plat::IMAGE_OK);
        EXPECT_EQ(pic.width, GRID_CELLS * cell);
        EXPECT_EQ(pic.height, GRID_CELLS * cell);
        // The key is the name stored inside the file, not the file name, so both files of an
        // airport must carry the same name to end up in one entry.
        byName[as.airportName][width] = placed;
    }
    EXPECT_GE(byName.size(), 8u);
    for (const auto& [name, widths] : byName) {
        SCOPED_TRACE(name);
        // Must stay an ASSERT: at() below throws when a width is missing. Widths other than 800
        // and 1024 were refused above, so two entries mean both are there.
        ASSERT_EQ(widths.size(), 2u) << "made for both widths";
        // Vectors compare element by element, so the objects must also stand in the same order in
        // both files.
        EXPECT_EQ(widths.at(800), widths.at(1024)) << "the same map at both widths";
    }
}

// Rebuilds each airport from its text description and compares the result with the shipped file,
// which catches a description edited without making the data again.
TEST(ShippedAirports, MatchTheirDescriptions) {
    int described = 0;
    for (const auto& e : fs::directory_iterator(ROOT + "/tools/airports")) {
        if (e.path().extension() != ".txt") continue;
        SCOPED_TRACE(e.path().string());
        ++described;
        auto text = readAll(e.path().string());
        aptbuild::AirportDesc desc;
        std::string error;
        ASSERT_TRUE(aptbuild::parseDescription(std::string(text.begin(), text.end()), desc, error)) << error;
        EXPECT_TRUE(aptbuild::checkPlayable(desc, error)) << error;
        desc.map.clear();  // only the header and objects are compared: skip the drawing
        for (auto [width, suffix] : {std::pair{800, "8"}, {1024, "10"}}) {
            // One description yields two files: boston.txt would be compared with boston8.apt and
            // boston10.apt.
            auto shipped = readAll(ROOT + "/data/apt/" + e.path().stem().string() + suffix + ".apt");
            auto built = aptbuild::buildAirport(desc, width);
            // Header and objects byte for byte; the picture is left to the JPEG encoder.
            const size_t tableEnd = sizeof(AptHeader) + desc.objects.size() * sizeof(MapObject);
            // Guards the iterator arithmetic below, which would run past the end of a missing or
            // shortened file.
            ASSERT_GE(shipped.size(), tableEnd) << "made again after the description changed?";
            // The picture's length is the one header field that depends on the drawing, and the
            // drawing was cleared above. The lambda works on its own copy and zeroes those four
            // bytes, so both sides agree there whatever the encoder produced.
            auto skipPictureSize = [](std::vector<uint8_t> b) {
                std::fill_n(b.begin() + offsetof(AptHeader, pictureSize), 4, 0);
                return b;
            };
            EXPECT_EQ(skipPictureSize({shipped.begin(), shipped.begin() + long(tableEnd)}),
                      skipPictureSize({built.begin(), built.begin() + long(tableEnd)}))
                << width << ": run make data after changing a description";
        }
    }
    EXPECT_GE(described, 8);
}

namespace {

// True when some wind, tried a degree at a time, blows against every heading: each
// runway in use then lands and departs into wind, none of them against another.
bool someWindAgainstAll(const std::vector<int>& headings) {
    // Headings 90 and 180 succeed at wind 91, the first degree less than 90 away from both.
    // Headings 90 and 270 find none, because a wind within 90 degrees of one is at least 90 from
    // the other. An empty list succeeds at once, so the caller must rule it out.
    for (int wind = 0; wind < 360; ++wind) {
        bool all = true;
        // The cosine is positive when wind and heading differ by less than 90 degrees, and it
        // needs no wrapping of negative differences. The small threshold keeps an exact crosswind
        // out, where rounding can leave a tiny positive value instead of zero.
        for (int h : headings) all = all && std::cos((h - wind) * 3.14159265358979 / 180) > 1e-9;
        if (all) return true;
    }
    return false;
}

}  // namespace

// The loader turns each runway on its own: a chance of 0 never, 100 always, anything else
// either way. Every one of those draws must leave a configuration a tower would use.
TEST(ShippedAirports, NoWindTurnsRunwaysAgainstEachOther) {
    for (const auto& path : airportFiles()) {
        SCOPED_TRACE(path);
        auto bytes = readAll(path);
        AptHeader h;
        ASSERT_GE(bytes.size(), sizeof h);
        std::memcpy(&h, bytes.data(), sizeof h);
        std::vector<std::vector<int>> choices;  // the headings each runway can have
        for (int i = 0; i < h.objectCount; ++i) {
            MapObject o;
            std::memcpy(&o, bytes.data() + h.objectsOffset + i * sizeof o, sizeof o);
            if (!o.isRunway) continue;
            // The modulo keeps the result in 0 to 359: 90 becomes 270, and 270 becomes 450 % 360 =
            // 90.
            const int reversed = (o.heading + 180) % 360;
            if (o.flipChance == 0) choices.push_back({o.heading});
            else if (o.flipChance >= 100) choices.push_back({reversed});
            else choices.push_back({o.heading, reversed});
        }
        ASSERT_FALSE(choices.empty());
        // The loop below runs through two to the power of this count, so 12 runways mean at most
        // 4096 rounds.
        ASSERT_LE(choices.size(), 12u);
        int draws = 0;
        // Bit k of pick chooses the heading of runway k: 0 the first, 1 the second. With one
        // turnable runway followed by a fixed one, picks 0 and 1 are real draws, while 2 and 3 ask
        // for a second heading the fixed runway lacks and are skipped.
        for (uint32_t pick = 0; pick < (1u << choices.size()); ++pick) {
            std::vector<int> headings;
            bool possible = true;
            for (size_t k = 0; k < choices.size(); ++k) {
                const size_t side = pick >> k & 1;
                // Once a choice is missing, possible stays false for the rest of the runways, and
                // the test on the next line keeps the index inside the list.
                possible = possible && side < choices[k].size();
                if (possible) headings.push_back(choices[k][side]);
            }
            if (!possible) continue;
            ++draws;
            std::string shown;
            for (int hd : headings) shown += std::to_string(hd) + " ";
            EXPECT_TRUE(someWindAgainstAll(headings)) << "runways in use point against each other: " << shown;
        }
        // Pick 0 takes the first heading of every runway and is always possible, so this fails
        // only if the enumeration itself stops working.
        EXPECT_GE(draws, 1);
    }
}

TEST(ShippedAirports, CatalogueListsEveryAirportAtEachWidth) {
    // A global that the catalogue scan works from; unlike ROOT it ends in a slash.
    programFolder = ROOT + "/data/";
    for (int width : {800, 1024}) {
        // The files split evenly between the two widths, so each scan must find half of them: 16
        // files give 8 airports.
        EXPECT_EQ(scanAirports(width), int(airportFiles().size() / 2)) << width;
        // Each scan's catalogue is released before the next width is scanned.
        freeAirportCatalogue();
    }
}

// A width of 0 in the table marks a picture without a fixed size, which is held to a range
// instead.
TEST(ShippedPictures, SizesAndKinds) {
    struct Case {
        const char* file;
        int type, width, height;
    };
    const Case cases[] = {
        {"grf/bkgnd8.grf", plat::IMAGE_PNG, 800, 600},   {"grf/bkgnd10.grf", plat::IMAGE_PNG, 1024, 768},
        {"grf/r8frame.grf", plat::IMAGE_PNG, 539, 539},  {"grf/r10frame.grf", plat::IMAGE_PNG, 686, 686},
        {"grf/splash.grf", plat::IMAGE_PNG, 799, 577},   {"grf/about.grf", plat::IMAGE_PNG, 0, 0},
        {"grf/hiscore.grf", plat::IMAGE_JPEG, 689, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ROOT + "/data/" + c.file;
        auto bytes = readAll(path);
        // Needed before the signature checks, which read up to eight bytes from the start.
        ASSERT_GT(bytes.size(), 8u);
        // The .grf extension does not tell the format, so the leading bytes must show that the
        // file is what the table says.
        if (c.type == plat::IMAGE_PNG) EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        else EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8) << "a JPEG";
        plat::RgbImage img;
        ASSERT_EQ(plat::decodeImageFile(path, c.type, img), plat::IMAGE_OK);
        if (c.width) {
            EXPECT_EQ(img.width, c.width);
            EXPECT_EQ(img.height, c.height);
        } else {
            // The About box takes the picture's size: room for its OK button and version.
            EXPECT_GE(img.width, 300);
            EXPECT_GE(img.height, 200);
            EXPECT_LE(img.width, 800);
            EXPECT_LE(img.height, 600);
        }
    }
}

namespace {

// The box includes its left and top edges but not its right and bottom ones, and it must lie
// inside the picture. Pixels are three bytes in the order red, green, blue, without padding
// between rows. Only exact matches count, which suits lossless PNG artwork but would not suit a
// JPEG.
int countColour(const plat::RgbImage& img, int l, int t, int r, int b, uint32_t rgb) {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 3];
            n += (uint32_t(p[0]) << 16 | p[1] << 8 | p[2]) == rgb;
        }
    return n;
}

}  // namespace

// The console artwork lies where the game's windows copy it from and click on it.
TEST(ShippedPictures, BackdropArtworkAtItsPlaces) {
    const uint32_t ORANGE = 0xFF9F52, GREEN = 0x3CDC6E, WELL = 0x0C0D10;
    for (int w : {800, 1024}) {
        SCOPED_TRACE(w);
        const int h = w == 800 ? 600 : 768, rows = w == 800 ? 10 : 14, down = w == 800 ? 436 : 604;
        plat::RgbImage img;
        ASSERT_EQ(plat::decodeImageFile(ROOT + (w == 800 ? "/data/grf/bkgnd8.grf" : "/data/grf/bkgnd10.grf"),
                                        plat::IMAGE_PNG, img),
                  plat::IMAGE_OK);
        // The panel is 200 pixels wide and 128 high in the bottom right corner: at 800 x 600 it
        // starts at (600, 472).
        const int px = w - 200, py = h - 128;  // the control panel's window
        // Labels climb 9 pixels per step: 1K covers panel rows 83 to 87, and 10K covers rows 2 to
        // 6.
        for (int alt = 1; alt <= 10; ++alt)
            EXPECT_GT(countColour(img, px + 150, py + 92 - 9 * alt, px + 161, py + 97 - 9 * alt, ORANGE), 4)
                << "label of " << alt << "K";
        EXPECT_GT(countColour(img, px + 79, py + 73, px + 90, py + 82, ORANGE), 20) << "VOR up arrow";
        EXPECT_GT(countColour(img, px + 79, py + 83, px + 90, py + 92, ORANGE), 20) << "VOR down arrow";
        EXPECT_GT(countColour(img, px + 17, py + 5, px + 77, py + 65, ORANGE), 10) << "compass rose";
        // The box is 165 by 12 pixels and the count must equal its area, so a single stray pixel
        // in the status line fails.
        EXPECT_EQ(countColour(img, px + 2, py + 93, px + 167, py + 105, 0), 165 * 12) << "black status line";
        EXPECT_GT(countColour(img, w - 172, 69, w - 161, 78, GREEN), 15) << "scroll-up arrow";
        EXPECT_GT(countColour(img, w - 172, down, w - 161, down + 9, GREEN), 15) << "scroll-down arrow";
        // Selector wells repeat every 37 pixels, the first at y 81. Each is 20 by 12, so 240 means
        // completely filled with the well colour.
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(countColour(img, w - 190, 81 + 37 * i, w - 170, 93 + 37 * i, WELL), 240) << "selector " << i;
    }
}

// The bearing labels stand on both sides of the scope, also at 800 x 600 where the scope
// nearly touches the frame's east edge.
TEST(ShippedPictures, RadarFramesLabelEastAsWellAsWest) {
    for (const char* file : {"/data/grf/r8frame.grf", "/data/grf/r10frame.grf"}) {
        SCOPED_TRACE(file);
        plat::RgbImage img;
        ASSERT_EQ(plat::decodeImageFile(ROOT + file, plat::IMAGE_PNG, img), plat::IMAGE_OK);
        auto lettering = [&](int l, int r) {  // the labels are the frame's only near-white pixels
            int n = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = l; x < r; ++x) {
                    const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 3];
                    // Testing the smallest channel demands that all three are bright: an orange of
                    // 255, 159, 82 has a minimum of 82 and is not counted.
                    n += std::min({p[0], p[1], p[2]}) >= 185;
                }
            return n;
        };
        // Two strips of equal width at the outer thirds: for the 539 pixel frame, columns 0 to 178
        // and 360 to 538.
        const int west = lettering(0, img.width / 3), east = lettering(img.width - img.width / 3, img.width);
        EXPECT_GE(west, 30);
        // The east side may have up to a fifth fewer bright pixels, as different digits cover
        // different areas. Multiplying before dividing keeps the integer result exact enough: 30
        // in the west asks for 24.
        EXPECT_GE(east, west * 4 / 5) << "west " << west;
    }
}

// Below the ten rows (which end near y 300) and above the buttons the picture is drawn,
// not bare paper.
TEST(ShippedPictures, HighScorePictureFillsItsLowerHalf) {
    plat::RgbImage img;
    ASSERT_EQ(plat::decodeImageFile(ROOT + "/data/grf/hiscore.grf", plat::IMAGE_JPEG, img), plat::IMAGE_OK);
    ASSERT_EQ(img.height, 600);
    // One pixel serves as the reference for the paper colour, so it has to stay on a spot without
    // drawing or text.
    const uint8_t* paper = &img.pixels[(size_t(150) * img.width + 600) * 3];  // right of the rows' text
    int drawn = 0, all = 0;
    for (int y = 310; y < 570; ++y)
        for (int x = 0; x < img.width; ++x, ++all) {
            const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 3];
            // JPEG shifts colours slightly, so a pixel counts as drawn only when its three channel
            // differences add up to more than 90: 30 in each is still paper, 31 in each is not.
            drawn += std::abs(p[0] - paper[0]) + std::abs(p[1] - paper[1]) + std::abs(p[2] - paper[2]) > 90;
        }
    EXPECT_GT(drawn, all / 2);
}

TEST(ShippedPictures, HighScoreFileIsTenEmptyRecords) {
    auto bytes = readAll(ROOT + "/data/hiscore.dat");
    // Ten records of 104 bytes each.
    ASSERT_EQ(bytes.size(), 1040u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 1040);
}

namespace {

// A bitmap file as the program embeds it: file header, 40-byte header, colours, rows.
struct Dib {
    int width = 0, height = 0, bits = 0, colours = 0;
    std::vector<uint8_t> bytes;
    size_t pixelsAt = 0;
    // BMP rows are padded to a multiple of four bytes. A 25 pixel row at 8 bits gives (200 + 31) /
    // 32 * 4 = 28 bytes, and a 250 pixel row at 4 bits gives 128.
    int rowBytes() const { return (width * bits + 31) / 32 * 4; }
    // Colour (0x00RRGGBB) of pixel (x, y), y from the top, for 4- and 8-bit pictures.
    uint32_t paletteColour(int x, int y) const {
        // Rows are stored from the bottom up, so y 0 is the last row in the file.
        size_t row = pixelsAt + size_t(height - 1 - y) * rowBytes();
        // At 4 bits two pixels share a byte, the left one in the high half: pixel 3 is the low
        // half of byte 1.
        int index = bits == 8 ? bytes[row + x] : (bytes[row + x / 2] >> (x % 2 ? 0 : 4)) & 15;
        // The colour table follows the 14-byte file header and the 40-byte information header. Its
        // entries are four bytes, stored blue, green, red and one unused, hence the reversed order
        // below.
        size_t entry = 14 + 40 + size_t(index) * 4;
        return uint32_t(bytes[entry + 2]) << 16 | bytes[entry + 1] << 8 | bytes[entry];
    }
};

// A missing file or one without the BM mark returns with every size 0 and reports nothing itself;
// the caller's check of size or depth then fails.
Dib readDib(const std::string& name) {
    Dib d;
    d.bytes = readAll(ROOT + "/src/resources/bitmaps/" + name + ".bmp");
    if (d.bytes.size() < 54 || d.bytes[0] != 'B' || d.bytes[1] != 'M') return d;
    EXPECT_EQ(u32(d.bytes, 14), 40u) << name << ": 40-byte header";
    EXPECT_EQ(u32(d.bytes, 30), 0u) << name << ": uncompressed";
    d.width = int(u32(d.bytes, 18));
    d.height = int(u32(d.bytes, 22));
    d.bits = int(u16(d.bytes, 28));
    d.colours = int(u32(d.bytes, 46));
    // In this format a colour count of 0 stands for the full table: 256 entries at 8 bits.
    if (d.colours == 0 && d.bits <= 8) d.colours = 1 << d.bits;
    d.pixelsAt = u32(d.bytes, 10);
    // The pixels must follow the colour table directly: offset 54 for a 24-bit picture, which has
    // no table, and 54 + 1024 = 1078 for one with 256 colours.
    EXPECT_EQ(d.pixelsAt, 14u + 40 + 4u * (d.bits <= 8 ? d.colours : 0)) << name;
    EXPECT_GE(d.bytes.size(), d.pixelsAt + size_t(d.rowBytes()) * d.height) << name << ": all rows present";
    return d;
}

}  // namespace

TEST(ShippedBitmaps, SizesAndDepthsAndEmbedding) {
    struct Case {
        std::string name;
        int width, height, bits;
    };
    std::vector<Case> cases = {
        {"CLOUD0", 25, 25, 8},    {"CLOUD1", 30, 50, 8},    {"CLOUD2", 90, 30, 8},    {"CLOUD3", 25, 100, 8},
        {"CLOUD4", 50, 70, 8},    {"CLOUD5", 75, 75, 8},    {"CLOUD6", 150, 40, 8},   {"CLOUD7", 50, 150, 8},
        {"CLOUD8", 80, 100, 8},   {"CLOUD9", 70, 120, 8},   {"CLOUD10", 100, 100, 8}, {"CLOUD11", 100, 130, 8},
        {"CLOUD12", 200, 80, 8},  {"CLOUD13", 300, 100, 8}, {"CLOUD14", 150, 200, 8}, {"CLOUD15", 200, 200, 8},
        {"105", 28, 28, 24},      {"106", 28, 28, 24},      {"109", 28, 28, 24},      {"110", 28, 28, 24},
        {"111", 28, 28, 24},      {"112", 28, 28, 24},      {"107", 20, 12, 8},       {"108", 20, 12, 8},
        {"131", 250, 100, 4},     {"132", 600, 240, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib d = readDib(c.name);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.bits, c.bits);
        // The same name serves as the file's base name and as the key of the embedded copy.
        const EmbeddedResource* r = findResource(c.name);
        ASSERT_NE(r, nullptr) << "embedded in the program";
        EXPECT_EQ(r->size, d.bytes.size());
    }
}

TEST(ShippedBitmaps, CloudsAreGreyOnTheYellowKey) {
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        Dib d = readDib("CLOUD" + std::to_string(i));
        // Also stops the test for an unreadable file, whose depth is 0, before any pixel is looked
        // up.
        ASSERT_EQ(d.bits, 8);
        // The corners are background, so drawing with the key leaves the radar showing.
        for (auto [x, y] : {std::pair{0, 0}, {d.width - 1, 0}, {0, d.height - 1}, {d.width - 1, d.height - 1}})
            EXPECT_EQ(d.paletteColour(x, y), 0xFFFF00u);
        int cloud = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                uint32_t c = d.paletteColour(x, y);
                if (c == 0xFFFF00u) continue;
                ++cloud;
                int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
                // Each channel may differ from its neighbour by 12, so a slight tint passes: 120,
                // 130, 140 is still grey here.
                ASSERT_LE(std::abs(r - g), 12) << "grey at " << x << "," << y;
                ASSERT_LE(std::abs(g - b), 12) << "grey at " << x << "," << y;
            }
        // More than a fifth of the area must be cloud: for the 25 by 25 picture, at least 126 of
        // 625 pixels.
        EXPECT_GT(cloud, d.width * d.height / 5) << "a cloud, not an empty picture";
    }
}

TEST(ShippedBitmaps, HighScoreBannerLeavesTheVideoPlaceBlack) {
    Dib d = readDib("132");
    ASSERT_EQ(d.bits, 8);
    std::set<uint32_t> left;
    for (int y = 0; y < d.height; ++y) {
        // Columns 280 to 599 are the video's place, 320 by 240 pixels, and every one of them must
        // be pure black. The colours left of it are gathered in a set for the lettering checks
        // below.
        for (int x = 280; x < d.width; ++x) ASSERT_EQ(d.paletteColour(x, y), 0u) << x << "," << y;
        for (int x = 0; x < 280; ++x) left.insert(d.paletteColour(x, y));
    }
    EXPECT_TRUE(left.count(0xFF00FFu)) << "magenta lettering";
    EXPECT_TRUE(left.count(0xFFFF00u)) << "yellow lettering";
}

namespace {

// An icon or cursor file: its kind (1 icon, 2 cursor) and first entry.
struct IconEntry {
    int kind = 0, width = 0, height = 0, hotX = 0, hotY = 0;
    plat::RgbImage image;
};

IconEntry readIcon(const std::string& path) {
    IconEntry e;
    auto b = readAll(path);
    // The 6-byte file header and the first 16-byte entry make 22 bytes, which covers every fixed
    // offset read below. A file that fails here keeps kind 0, which matches no expected kind.
    if (b.size() < 22 || u16(b, 0) != 0) return e;
    e.kind = int(u16(b, 2));
    EXPECT_GE(u16(b, 4), 1u);
    // The size fields are single bytes, so the format writes 256 as 0.
    e.width = b[6] ? b[6] : 256;
    e.height = b[7] ? b[7] : 256;
    // Only a cursor keeps its hot spot in these two fields; an icon uses them for colour planes
    // and bit depth, so they mean nothing when kind is 1.
    e.hotX = int(u16(b, 10));
    e.hotY = int(u16(b, 12));
    uint32_t size = u32(b, 14), at = u32(b, 18);
    // Widening before the addition keeps a large offset from wrapping round in 32 bits and passing
    // the check.
    EXPECT_LE(size_t(at) + size, b.size());
    EXPECT_EQ(plat::decodeImageMemory(b.data() + at, size, plat::IMAGE_PNG, e.image), plat::IMAGE_OK);
    return e;
}

}  // namespace

TEST(ShippedBitmaps, CursorsAndIcon) {
    struct Case {
        std::string file, name;
        int kind, hotX, hotY;
    };
    const Case cases[] = {
        {"cursors/129.cur", "129", 2, 0, 0},
        {"cursors/126.cur", "126", 2, 6, 0},
        {"icon/101.ico", "101", 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        IconEntry e = readIcon(ROOT + "/src/resources/" + c.file);
        EXPECT_EQ(e.kind, c.kind);
        // The size declared in the directory entry must match the picture actually decoded.
        EXPECT_EQ(e.image.width, e.width);
        EXPECT_EQ(e.image.height, e.height);
        if (c.kind == 2) {
            EXPECT_EQ(e.hotX, c.hotX);
            EXPECT_EQ(e.hotY, c.hotY);
            // The hot spot is on the drawn outline, not in the clear surround.
            const uint8_t* p = &e.image.pixels[(size_t(c.hotY) * e.image.width + c.hotX) * 3];
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << "black outline at the hot spot";
        }
        EXPECT_NE(findResource(c.name), nullptr);
    }
}

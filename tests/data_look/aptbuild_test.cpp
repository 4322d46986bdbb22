// The airport builder: reading descriptions, the playability rules and the files it makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "build.h"
#include "description.h"
#include "platform/drawing/image.h"
#include "sim/apt_format.h"

using namespace aptbuild;

namespace {

// A small playable airport: three VORs by the edge, one major runway in the middle on its
// field, and a map whose left half is red over a blue fill. Nine lines.
const std::string BASE =
    "airport \"Test Field\"\n"
    "route-colour 10,20,30\n"
    "vor AAA \"Alpha\" 24 3 label below\n"
    "vor BBB \"Bravo\" 45 24 label left symbol-colour 1,2,3\n"
    "vor CCC \"Charlie\" 24 45 label above\n"
    "runway 9 \"Nine\" 24 24 heading 90 major flip 50 label lower-left\n"
    "field 22,22 27,22 27,27 22,27\n"
    "map fill 0,0,200\nmap area 200,0,0 0,0 24.5,0 24.5,49 0,49\n";

// Runs the two stages in the builder's order and returns the first message. The playability rules
// see a description only once it has parsed; an empty result means that both stages accepted it.
std::string readError(const std::string& text) {
    AirportDesc d;
    std::string error;
    if (!parseDescription(text, d, error)) return error;
    if (!checkPlayable(d, error)) return error;
    return "";
}

// A line added to BASE (so numbered 10 on) and the start of the message it must give.
struct ErrorCase {
    // `extra` may hold several lines, the first of them numbered 10. The number in `expected`
    // therefore also checks which line gets the blame.
    std::string extra, expected;
};

// Each case starts from a fresh BASE, so the cases can't affect each other. `rfind` from position
// 0 can match only at the start, which makes this a prefix test: the line number and the first
// words are fixed, while the rest of the message may change.
void expectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.extra);
        std::string error = readError(BASE + c.extra + "\n");
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

}  // namespace

// The other tests rely on this one: since BASE alone gives no error, any error they see comes from
// what they added or changed.
TEST(AptBuild, BaseDescriptionIsPlayable) {
    EXPECT_EQ(readError(BASE), "");
}

TEST(AptBuild, ErrorsNameTheLine) {
    expectErrors({
        {"vor ABCD \"Long\" 10 10", "10: short name 'ABCD' is longer than 3"},
        {"vor ABC \"A name of twenty chars\" 10 10", "10: the long name"},
        {"vor ABC \"Name\" 49 10", "10: the grid column 49 is outside 0..48"},
        {"vor ABC \"Name\" 10 x", "10: the grid row must be a whole number"},
        {"runway 4 \"Four\" 20 20 major", "10: a runway needs a heading"},
        {"runway 4 \"Four\" 20 20 heading 30", "10: the heading must be a multiple of 45"},
        {"runway 4 \"Four\" 20 20 heading 45 flip 101", "10: the flip chance 101 is outside 0..100"},
        {"vor ABC \"Name\" 20 20 label upper-left", "10: label place 'upper-left' is not one of above"},
        {"vor ABC \"Name\" 20 20 heading 90", "10: unknown setting 'heading' for a VOR"},
        {"vor AAA \"Again\" 20 20", "10: the short name 'AAA' is already used on line 3"},
        {"plane-colour 300,0,0", "10: the planes' colour must be three numbers 0..255"},
        {"vor ABC \"Name 20 20", "10: a quoted name has no closing quote"},
        {"tower ABC", "10: unknown keyword 'tower'"},
        {"map line 1,2,3 0.5 1,1 \\\n  2,2 \\\n  nowhere", "10: a point must be x,y"},
        {"map area 1,2,3 1,1 2,2", "10: an area needs at least 3 points"},
        {"map spot 1,2,3 0.5", "10: a spot needs at least one point"},
        {"route-colour 1,2,3 extra", "10: unexpected 'extra'"},
        {"map water 1,2,3 1,1 2,2", "10: water needs at least 3 points"},
        {"field 1,1 2,2", "10: the field is already given on line 7"},
    });
    // A line after a continued one keeps its own number.
    EXPECT_EQ(readError(BASE + "map line 1,2,3 0.5 1,1 \\\n 2,2\ntower\n").rfind("12: unknown keyword", 0), 0u);
    // A missing airport line has no place to point to, so this message carries no number.
    EXPECT_EQ(readError("vor AAA \"Alpha\" 24 3\n"), "the airport has no name (an 'airport \"NAME\"' line)");
}

TEST(AptBuild, PlayabilityRules) {
    expectErrors({
        {"vor DDD \"Delta\" 3 3", "10: DDD lies in a cut corner"},
        // Cell 2 is on the 1024 radar but left of the 800 one's elliptic scope.
        {"vor DDD \"Delta\" 2 24", "10: DDD lies outside the scope at 800 pixels wide"},
        {"vor DDD \"Delta\" 22 3 label right", "10: the label of DDD covers AAA"},
        {"vor DDD \"Delta\" 19 30 label right\nvor EEE \"Echo\" 23 30 label left", "11: the label of EEE runs into"},
        {"vor DDD \"Delta\" 3 24 label left", "10: the label of DDD is cut by the scope's edge at 800"},
    });
    // Moving CCC from row 45 to row 30 takes it away from the edge and leaves only AAA and BBB
    // there. Such rules concern the whole airport, so their messages have no line number.
    std::string twoEdges = BASE;
    twoEdges.replace(twoEdges.find("24 45"), 5, "24 30");
    EXPECT_EQ(readError(twoEdges).rfind("an airport needs at least 3 VORs near the edge", 0), 0u);
    std::string minor = BASE;
    minor.replace(minor.find(" major"), 6, "");
    EXPECT_EQ(readError(minor), "an airport needs at least one major runway");
}

// The field spans 22 to 27 both ways, so a runway at column 30 is outside it. When water is at
// fault, the message starts with the runway's line, 6, and names the water's line after it.
TEST(AptBuild, RunwaysLieOnTheirFieldOnDryLand) {
    expectErrors({
        {"runway 27 \"Far\" 30 24 heading 90 label lower-right", "10: runway 27 lies outside the field of line 7"},
        {"map water 0,0,90 23,23 26,23 26,26 23,26", "6: runway 9 lies in the water of line 10"},
    });
    // An island drawn over the water is dry again; water beside the runway does not matter.
    EXPECT_EQ(readError(BASE + "map water 0,0,90 23,23 26,23 26,26 23,26\nmap area 30,30,20 24,24 25,24 25,25\n"), "");
    EXPECT_EQ(readError(BASE + "map water 0,0,90 25,23 26,23 26,26 25,26\n"), "");
    std::string noField = BASE;
    noField.erase(noField.find("field"), noField.find("map fill") - noField.find("field"));
    EXPECT_EQ(readError(noField).rfind("6: runway 9 has no field to lie in", 0), 0u) << readError(noField);
}

// A flip turns a runway round by 180 degrees. Chance 0 keeps the stored heading, 100 always
// reverses it, and anything between allows both, so every possible combination has to suit one
// wind. With "flip 50" against a 27 that always turns to 90, runway 9 may itself turn to 270, and
// the airport is refused.
TEST(AptBuild, NoWindLeavesRunwaysAgainstEachOther) {
    // BASE's runway 9 heads east with a flip chance of 50 (or of what the case sets).
    struct Case {
        // Takes the place of runway 9's "flip 50" in BASE; `extra` then adds one or more runways.
        const char* flip9;
        std::string extra;
        bool playable;
    };
    const std::string west = "runway 27 \"West\" 24 26 heading 270 label lower-left";
    const Case cases[] = {
        {"flip 50", west, false},                                     // both as stored: head-on
        {"flip 0", west, false},
        {"flip 0", west + " flip 100", true},                         // 27 always turns to 90
        {"flip 50", west + " flip 100", false},                       // 9 may turn on its own
        {"flip 0", "runway 9R \"Nine right\" 24 26 heading 90 flip 30 label lower-left", false},
        {"flip 0", "runway 9R \"Nine right\" 24 26 heading 90 label lower-left", true},
        {"flip 50", "runway 36 \"North\" 26 26 heading 0 flip 50 label lower-right", true},  // crossing
        // No two opposite, yet no wind blows against all three.
        {"flip 0", "runway 22 \"Sw\" 26 22 heading 225\nrunway 31 \"Nw\" 22 26 heading 315 label lower-left",
         false},
        {"flip 0", "runway 4 \"Ne\" 26 22 heading 45\nrunway 13 \"Se\" 22 26 heading 135 label lower-left", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flip9) + " / " + c.extra);
        std::string text = BASE;
        text.replace(text.find("flip 50"), 7, c.flip9);
        std::string error = readError(text + c.extra + "\n");
        if (c.playable) EXPECT_EQ(error, "");
        else EXPECT_EQ(error.rfind("the wind can leave runways pointing against each other", 0), 0u) << error;
    }
}

// The cases fit one rule: the headings must lie within less than half a circle. 0 and 135 pass,
// while 90 and 270 are exactly opposite and fail. No headings at all, or just one, pass.
TEST(AptBuild, OneWindForAll) {
    EXPECT_TRUE(oneWindForAll({}));
    EXPECT_TRUE(oneWindForAll({90}));
    EXPECT_TRUE(oneWindForAll({0, 90}));
    // The span is measured round the circle: 315 and 45 are 90 degrees apart across north, not
    // 270.
    EXPECT_TRUE(oneWindForAll({315, 45}));
    EXPECT_TRUE(oneWindForAll({0, 135}));
    EXPECT_FALSE(oneWindForAll({90, 270}));
    EXPECT_FALSE(oneWindForAll({45, 225, 45}));
    EXPECT_FALSE(oneWindForAll({0, 90, 180}));
    // No two of these are opposite, but the gaps between them are 135, 90 and 135 degrees. None
    // exceeds 180, so they don't fit in half a circle.
    EXPECT_FALSE(oneWindForAll({90, 225, 315}));
}

TEST(AptBuild, FilesForBothWidths) {
    AirportDesc d;
    std::string error;
    ASSERT_TRUE(parseDescription(BASE, d, error)) << error;
    for (int width : {800, 1024}) {
        SCOPED_TRACE(width);
        // The map is 49 cells square at both widths, which gives 539 pixels with cells of 11 and
        // 686 with cells of 14.
        const int cell = width == 800 ? 11 : 14, size = 49 * cell;
        std::vector<uint8_t> f = buildAirport(d, width);
        // Must stop the test on failure: the copies below read the header and four objects
        // straight out of the buffer, and a picture has to follow them.
        ASSERT_GT(f.size(), sizeof(AptHeader) + 4 * sizeof(MapObject));
        AptHeader h;
        std::memcpy(&h, f.data(), sizeof h);
        EXPECT_EQ(h.magic, APT_MAGIC);
        EXPECT_STREQ(h.airportName, "Test Field");
        EXPECT_EQ(h.objectCount, 4);
        EXPECT_EQ(h.screenWidth, width);
        EXPECT_TRUE(h.complete1 && h.complete2 && h.complete3);
        EXPECT_EQ(h.formatOne, 1);
        // 10,20,30 is 0A,14,1E in hex, stored with blue highest and red lowest.
        EXPECT_EQ(h.routeColour, 0x001E140Au) << "red in the low byte";
        // Header, objects and picture follow one another without gaps, and the picture ends
        // exactly where the file does.
        EXPECT_EQ(h.objectsOffset, sizeof h);
        EXPECT_EQ(h.pictureOffset, sizeof h + 4 * sizeof(MapObject));
        EXPECT_EQ(size_t(h.pictureOffset) + h.pictureSize, f.size());

        // Objects keep the order of the description, so BBB is at index 1 and the runway, after
        // three VORs, at index 3.
        MapObject bbb, rwy;
        std::memcpy(&bbb, f.data() + h.objectsOffset + 1 * sizeof(MapObject), sizeof bbb);
        std::memcpy(&rwy, f.data() + h.objectsOffset + 3 * sizeof(MapObject), sizeof rwy);
        EXPECT_STREQ(bbb.name, "BBB");
        EXPECT_STREQ(bbb.longName, "Bravo");
        // Pixel positions are cell centres, with the half cell rounded down: column 45 gives 495 +
        // 5 = 500 at width 800 and 630 + 7 = 637 at 1024.
        EXPECT_EQ(bbb.pixelX, 45 * cell + cell / 2);
        EXPECT_EQ(bbb.pixelY, 24 * cell + cell / 2);
        EXPECT_EQ(bbb.gridX, 45);
        EXPECT_TRUE(bbb.isVor && !bbb.isRunway);
        EXPECT_EQ(bbb.labelPlace, 1);
        EXPECT_EQ(bbb.symbolColour, 0x00030201u);
        EXPECT_TRUE(rwy.isRunway && rwy.isMajor && !rwy.isVor);
        EXPECT_EQ(rwy.heading, 90);
        EXPECT_EQ(rwy.flipChance, 50);
        EXPECT_EQ(rwy.labelPlace, 2);

        plat::RgbImage pic;
        ASSERT_EQ(plat::decodeImageMemory(f.data() + h.pictureOffset, h.pictureSize, plat::IMAGE_JPEG, pic),
                  plat::IMAGE_OK);
        ASSERT_EQ(pic.width, size);
        ASSERT_EQ(pic.height, size);
        // The red area covers the left half of the map, the blue fill the rest.
        const uint8_t* left = &pic.pixels[(size_t(size / 2) * size + size / 4) * 3];
        const uint8_t* right = &pic.pixels[(size_t(size / 2) * size + 3 * size / 4) * 3];
        // JPEG is lossy, so the colours are checked against loose bounds: a channel drawn at 200
        // must stay above 170, and one drawn at 0 below 40.
        EXPECT_GT(left[0], 170);
        EXPECT_LT(left[2], 40);
        EXPECT_LT(right[0], 40);
        EXPECT_GT(right[2], 170);
        // Compares every byte, so anything that varies between two runs, such as a time stamp or
        // unset padding, would fail here.
        EXPECT_EQ(f, buildAirport(d, width)) << "the same description makes the same file";
    }
}

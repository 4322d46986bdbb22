/*
 * Checks how airport files are loaded, how their objects land on the 49 by 49 grid, and how the
 * apt folder is scanned into the catalogue. Most tests build a good image in memory, change one
 * thing in it with editHeader or editObject, and then either load it into an airspace or write it
 * to a scratch folder for scanAirports. The fixture catches every message in a list instead of
 * showing it, so a test can tell a silent refusal from a reported one. That list only grows, which
 * is why loops clear it before each load. The message sink and the catalogue outlive a single test
 * and are released in TearDown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "recorder.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/random.h"
#include "support/util.h"

namespace {

class AirportTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.clearCalls();
        shown.clear();
        // Answers IDOK at once, so a refused file never waits for a user. The lambda holds this
        // fixture's address, which is why TearDown must remove it before the fixture is destroyed.
        setMessageSink([this](const std::string& text, unsigned) {
            shown.push_back(text);
            return IDOK;
        });
        // Loading draws random numbers for the wind, so a fixed seed makes the reversal counts
        // repeatable.
        seedRandom(1234);
    }
    void TearDown() override {
        setMessageSink(nullptr);
        freeAirportCatalogue();
    }
    std::vector<std::string> shown;
    Airspace as;
};

struct CellCase {
    int x, y;
    bool cut;
};

// The corners are not mirror images. At the top left, cells with x + y up to 14 are cut: (0, 14)
// and (10, 4) are, (0, 15) and (10, 5) are not. At the top right the cut is one cell shorter: (35,
// 0), 13 cells from the east edge, is cut, but (34, 0), 14 cells away, is not.
TEST(GridTest, CutCornersFollowEachQuadrantsCorner) {
    const CellCase cases[] = {
        {0, 14, true},   {0, 15, false},  {10, 4, true},  {10, 5, false}, {24, 40, false},
        {48, 0, true},   {35, 0, true},   {34, 0, false},  {0, 48, true},  {48, 48, true},
        {24, 0, false},  {0, 24, false},  {48, 24, false}, {24, 48, false}, {40, 45, true},
    };
    for (const CellCase& c : cases) EXPECT_EQ(inCutCorner(c.x, c.y), c.cut) << c.x << "," << c.y;
}

TEST(GridTest, MiddleRowAndColumnBelongToQuadrantThree) {
    EXPECT_EQ(quadrantOf(23, 23), 0);
    EXPECT_EQ(quadrantOf(25, 23), 1);
    EXPECT_EQ(quadrantOf(23, 25), 2);
    EXPECT_EQ(quadrantOf(25, 25), 3);
    EXPECT_EQ(quadrantOf(24, 0), 3);
    EXPECT_EQ(quadrantOf(0, 24), 3);
}

TEST_F(AirportTest, LoadPlacesObjectsOnTheGridAndKeepsTheHeader) {
    auto objects = standardObjects();
    // The last pixel column of the radar is still the grid's last column.
    MapObject edge = vorAt("EDG", 0, 0);
    // Cells are 11 pixels wide at 800, so column 48 covers pixels 528 to 538, and 270 / 11 gives
    // row 24.
    edge.pixelX = 538;
    edge.pixelY = 270;
    objects.push_back(edge);
    auto image = airportImage(objects, 800, "Lakeside", 300);
    AptHeader h = headerOf(image);
    // The two colours differ from each other and from the route colour, so fields swapped while
    // loading would show.
    h.selectedColour = 0x123456;
    h.planeColour = 0x0000FF;
    putHeader(image, h);

    ASSERT_TRUE(loadImage(as, image));
    EXPECT_STREQ(as.airportName, "Lakeside");
    EXPECT_EQ(as.objectCount, 5);
    EXPECT_EQ(as.routeColour, 0x00FF00u);
    EXPECT_EQ(as.selectedColour, 0x123456u);
    EXPECT_EQ(as.planeColour, 0x0000FFu);
    EXPECT_EQ(as.objects[4].gridX, 48);
    EXPECT_EQ(as.objects[4].gridY, 24);
    EXPECT_EQ(as.objects[1].gridX, 45);
    EXPECT_EQ(as.objects[1].gridY, 24);
    ASSERT_EQ(recorder.pictureSizes.size(), 1u);
    EXPECT_EQ(recorder.pictureSizes[0], 300u);
    EXPECT_EQ(as.pictureSize, 300u);
    // The picture is not copied out: the pointer leads into the loaded file's own buffer, so it is
    // valid only as long as that buffer is neither freed nor resized.
    EXPECT_EQ(as.pictureBytes, as.file.data() + h.pictureOffset);
    EXPECT_TRUE(shown.empty());

    MapObject out;
    getObject(as, 2, out);
    EXPECT_STREQ(out.name, "09");
    // The same variable still holds runway 09 from the call before, so the comparison proves that
    // a bad index clears the whole object rather than leaving it untouched.
    getObject(as, -1, out);
    const MapObject zero{};
    EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0);
}

// At 1024 a cell is 14 pixels: 685 / 14 gives 48 and 349 / 14 gives 24. The runway helper still
// places by 11-pixel cells, so its cell 20 is pixel 225, which falls in column 16 here.
TEST_F(AirportTest, CellSizeFollowsTheScreenWidth) {
    as.settings.screenWidth = 1024;
    MapObject o = vorAt("BIG", 0, 0);
    o.pixelX = 685;
    o.pixelY = 349;
    ASSERT_TRUE(loadImage(as, airportImage({o, runwayAt("01", 20, 20, 0)}, 1024)));
    EXPECT_EQ(as.objects[0].gridX, 48);
    EXPECT_EQ(as.objects[0].gridY, 24);
    EXPECT_EQ(as.objects[1].gridX, (20 * 11 + 5) / 14);
}

// Loads one image again and again and counts how often object 1, which must be the runway, came
// out with heading `to`. Each load starts from the image's own heading, so reversals do not build
// up from one load to the next.
int reversalsOver(Airspace& as, const std::vector<uint8_t>& image, int loads, int from, int to) {
    int reversed = 0;
    for (int i = 0; i < loads; ++i) {
        EXPECT_TRUE(loadImage(as, image));
        const int h = as.objects[1].heading;
        EXPECT_TRUE(h == from || h == to) << h;
        reversed += h == to;
    }
    return reversed;
}

// Chances 0 and 100 must hold exactly. For 50 the expected count is 1000 of 2000 with a standard
// deviation of about 22, so the limits lie more than six deviations away and a change of seed
// should not upset them.
TEST_F(AirportTest, WindReversesRunwaysByTheirChance) {
    auto with = [](int heading, int chance) {
        return airportImage({vorAt("V", 5, 20), runwayAt("R", 20, 20, heading, false, chance)});
    };
    EXPECT_EQ(reversalsOver(as, with(90, 0), 200, 90, 270), 0);
    EXPECT_EQ(reversalsOver(as, with(90, 100), 200, 90, 270), 200);
    const int half = reversalsOver(as, with(90, 50), 2000, 90, 270);
    EXPECT_GT(half, 850);
    EXPECT_LT(half, 1150);
}

// Headings outside the eight compass directions come back unchanged. That includes 360, which is
// not treated as 0.
TEST(GridTest, ReversalPairsHeadingsAndKeepsOddOnes) {
    const int pairs[][2] = {{0, 180}, {45, 225}, {90, 270}, {135, 315}};
    for (const auto& p : pairs) {
        EXPECT_EQ(reversedHeading(p[0]), p[1]);
        EXPECT_EQ(reversedHeading(p[1]), p[0]);
    }
    EXPECT_EQ(reversedHeading(30), 30);
    EXPECT_EQ(reversedHeading(360), 360);
}

// The edit is a plain function pointer, so the table's lambdas cannot capture anything.
struct BrokenCase {
    const char* what;
    void (*breakIt)(std::vector<uint8_t>&);
};

void editHeader(std::vector<uint8_t>& image, void (*edit)(AptHeader&)) {
    AptHeader h = headerOf(image);
    edit(h);
    putHeader(image, h);
}

// Changes map object `index` of the image in place (standardObjects: 2 and 3 are runways).
void editObject(std::vector<uint8_t>& image, int index, const std::function<void(MapObject&)>& edit) {
    // Works on a copy moved by memcpy, because the bytes in the image need not be aligned for a
    // MapObject. The address assumes the object table follows the header directly and ignores the
    // header's objectsOffset.
    MapObject o;
    uint8_t* at = image.data() + sizeof(AptHeader) + size_t(index) * sizeof o;
    std::memcpy(&o, at, sizeof o);
    edit(o);
    std::memcpy(at, &o, sizeof o);
}

// Each row spoils one thing in an otherwise good image, so a refusal can be traced to that one
// check. The huge offsets are chosen to wrap: 0xFFFFFFF0 plus the size of the objects would be a
// small number in 32 bits and look as if it fitted. Pixel 539 is the first outside the grid, as
// 539 / 11 gives 49, while 533 is the middle of cell 48.
const BrokenCase brokenCases[] = {
    {"complete1 missing", [](auto& i) { editHeader(i, [](AptHeader& h) { h.complete1 = 0; }); }},
    {"complete2 missing", [](auto& i) { editHeader(i, [](AptHeader& h) { h.complete2 = 0; }); }},
    {"complete3 missing", [](auto& i) { editHeader(i, [](AptHeader& h) { h.complete3 = 0; }); }},
    {"format not one", [](auto& i) { editHeader(i, [](AptHeader& h) { h.formatOne = 2; }); }},
    {"name unterminated", [](auto& i) { editHeader(i, [](AptHeader& h) { std::memset(h.airportName, 'A', 32); }); }},
    {"objects past the end", [](auto& i) { editHeader(i, [](AptHeader& h) { h.objectCount += 1; }); }},
    {"objects offset huge", [](auto& i) { editHeader(i, [](AptHeader& h) { h.objectsOffset = 0xFFFFFFF0u; }); }},
    {"picture past the end", [](auto& i) { editHeader(i, [](AptHeader& h) { h.pictureSize += 1; }); }},
    {"picture offset wraps", [](auto& i) { editHeader(i, [](AptHeader& h) { h.pictureOffset = 0xFFFFFFFFu; }); }},
    {"object name unterminated", [](auto& i) { std::memset(i.data() + sizeof(AptHeader), 'N', 4); }},
    {"long name unterminated", [](auto& i) { std::memset(i.data() + sizeof(AptHeader) + 4, 'L', 20); }},
    {"shorter than a header", [](auto& i) { i.resize(40); }},
    {"runway heading 30", [](auto& i) { editObject(i, 2, [](MapObject& o) { o.heading = 30; }); }},
    {"runway heading 360", [](auto& i) { editObject(i, 3, [](MapObject& o) { o.heading = 360; }); }},
    {"runway heading 65535", [](auto& i) { editObject(i, 2, [](MapObject& o) { o.heading = 0xFFFF; }); }},
    {"vor one pixel east of the grid", [](auto& i) { editObject(i, 1, [](MapObject& o) { o.pixelX = 539; }); }},
    {"runway one pixel south of the grid", [](auto& i) { editObject(i, 2, [](MapObject& o) { o.pixelY = 539; }); }},
    {"vor far outside", [](auto& i) { editObject(i, 0, [](MapObject& o) { o.pixelX = o.pixelY = 0xFFFF; }); }},
    {"vor in the top-left cut corner", [](auto& i) { editObject(i, 0, [](MapObject& o) { o.pixelX = o.pixelY = 5; }); }},
    {"runway in the bottom-right cut corner",
     [](auto& i) { editObject(i, 3, [](MapObject& o) { o.pixelX = o.pixelY = 48 * 11 + 5; }); }},
    // Cell (0, 14): the last cell of the top-left cut along the west edge.
    {"vor at the edge of a cut corner",
     [](auto& i) { editObject(i, 0, [](MapObject& o) { o.pixelX = 5, o.pixelY = 14 * 11 + 5; }); }},
};

// The accepting side of the limits in brokenCases: the eight headings from 0 to 315, pixel 538
// where 539 is refused, and cell (0, 15) where (0, 14) is refused. Without it, a loader that
// refused too much could still pass the broken cases.
TEST_F(AirportTest, ObjectsJustInsideTheOctagonAndEveryCompassHeadingLoad) {
    for (int heading = 0; heading < 360; heading += 45) {
        auto image = airportImage(standardObjects());
        editObject(image, 2, [heading](MapObject& o) { o.heading = uint16_t(heading); });
        // Cell (0, 15), the first outside the top-left cut, and cell (48, 24) on the east edge.
        editObject(image, 0, [](MapObject& o) { o.pixelX = 5, o.pixelY = 15 * 11 + 5; });
        editObject(image, 1, [](MapObject& o) { o.pixelX = 538, o.pixelY = 24 * 11 + 5; });
        EXPECT_TRUE(loadImage(as, image)) << heading;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(AirportTest, BrokenFilesAreRefusedWithMessage42) {
    for (const BrokenCase& c : brokenCases) {
        shown.clear();
        auto image = airportImage(standardObjects(), 800, "Broken");
        c.breakIt(image);
        EXPECT_FALSE(loadImage(as, image)) << c.what;
        ASSERT_EQ(shown.size(), 1u) << c.what;
        // These words mark the message for a damaged file; the test for a missing file relies on
        // their absence.
        EXPECT_NE(shown[0].find("apt file ("), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find("test.apt"), std::string::npos) << shown[0];
        // A refused load must leave no objects behind, neither a count nor a pointer that later
        // code could follow.
        EXPECT_EQ(as.objectCount, 0) << c.what;
        EXPECT_EQ(as.objects, nullptr) << c.what;
    }
}

// 64 VORs beside one runway still load, while a 65th VOR or 65 runways are refused, as is an
// airport lacking either sort. All the VORs share cell (5, 20), so objects in the same place are
// no reason for refusal.
TEST_F(AirportTest, AirportsNeedVorsAndRunwaysWithinTheirLimits) {
    std::vector<MapObject> vors(64, vorAt("V", 5, 20));
    std::vector<MapObject> ok = vors;
    ok.push_back(runwayAt("R", 20, 20, 0));
    EXPECT_TRUE(loadImage(as, airportImage(ok)));

    std::vector<MapObject> tooMany = ok;
    tooMany.push_back(vorAt("X", 6, 20));
    std::vector<MapObject> runways(65, runwayAt("R", 20, 20, 0));
    runways.push_back(vorAt("V", 5, 20));
    const std::vector<MapObject> refused[] = {
        {vorAt("V", 5, 20)}, {runwayAt("R", 20, 20, 0)}, {}, tooMany, runways};
    for (const auto& objects : refused) {
        shown.clear();
        EXPECT_FALSE(loadImage(as, airportImage(objects))) << objects.size();
        EXPECT_EQ(shown.size(), 1u);
    }
}

TEST_F(AirportTest, MissingFileIsRefusedWithItsOwnMessage) {
    EXPECT_FALSE(loadAirport(as, "/nonexistent/none.apt"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].find("apt file ("), std::string::npos);
}

class CatalogueTest : public AirportTest {
protected:
    // The base SetUp has to run as well, since it installs the message sink that the scans report
    // to. The scratch folder is a member, so it exists before SetUp and lasts until after
    // TearDown.
    void SetUp() override {
        AirportTest::SetUp();
        std::filesystem::create_directories(scratch.path() / "apt");
        programFolder = scratch.path().string() + "/";
    }
    void put(const std::string& file, const std::vector<uint8_t>& image) {
        writeBytes(scratch.path() / "apt" / file, image);
    }
    // Joins name and file into one string, so a single comparison checks the order and also that
    // each name stayed with its own file.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < airportCount; ++i)
            out.push_back(std::string(airportCatalogue[i].entryName) + "|" + airportCatalogue[i].entryFile);
        return out;
    }
    ScratchDir scratch;
};

// File names and airport names are in different orders on purpose, so sorting by file would fail.
// Of the 800-wide files, those with a wrong first byte, a picture beyond the end, no VOR, a bad
// heading or an object in a cut corner are left out.
TEST_F(CatalogueTest, ListsPlayableFilesOfThisWidthSortedByName) {
    put("b.apt", airportImage(standardObjects(), 800, "Bravo"));
    put("a.apt", airportImage(standardObjects(), 800, "Charlie"));
    put("c.apt", airportImage(standardObjects(), 800, "Alpha"));
    put("wide.apt", airportImage(standardObjects(), 1024, "Wide"));
    put("accent.apt", airportImage(standardObjects(), 800, "\xC9toile"));
    auto wrongMagic = airportImage(standardObjects(), 800, "Magic");
    wrongMagic[0] = 0;
    put("magic.apt", wrongMagic);
    auto unfinished = airportImage(standardObjects(), 800, "Unfinished");
    // The scan is more lenient than loading: this file is listed, although loadImage refuses an
    // image whose complete2 is 0.
    editHeader(unfinished, [](AptHeader& h) { h.complete2 = 0; });
    put("unfinished.apt", unfinished);
    auto outside = airportImage(standardObjects(), 800, "Outside");
    editHeader(outside, [](AptHeader& h) { h.pictureSize = 1u << 30; });
    put("outside.apt", outside);
    put("novor.apt", airportImage({runwayAt("R", 20, 20, 0)}, 800, "NoVor"));
    auto crooked = airportImage(standardObjects(), 800, "Crooked");
    editObject(crooked, 2, [](MapObject& o) { o.heading = 100; });
    put("crooked.apt", crooked);
    auto cornered = airportImage(standardObjects(), 800, "Cornered");
    // Pixel (538, 5) is cell (48, 0), inside the top-right cut.
    editObject(cornered, 1, [](MapObject& o) { o.pixelX = 538, o.pixelY = 5; });
    put("cornered.apt", cornered);
    put("notes.txt", airportImage(standardObjects(), 800, "Text"));
    // With its extension this name has 64 characters and is left out; the next one has 63 and is
    // kept.
    put(std::string(60, 'n') + ".apt", airportImage(standardObjects(), 800, "LongName"));
    put(std::string(59, 'k') + ".apt", airportImage(standardObjects(), 800, "Kept"));
    // A folder whose name ends in .apt must not be taken for an airport.
    std::filesystem::create_directories(scratch.path() / "apt" / "folder.apt");
    put("short.apt", std::vector<uint8_t>(10, 0xAC));

    ASSERT_EQ(scanAirports(800), 6);
    const std::vector<std::string> expected = {
        "Alpha|c.apt", "Bravo|b.apt", "Charlie|a.apt", "Kept|" + std::string(59, 'k') + ".apt",
        "Unfinished|unfinished.apt", "\xC9toile|accent.apt"};
    EXPECT_EQ(names(), expected);
    EXPECT_STREQ(airportEntryName(0), "Alpha");
    // 6 is the first index past the entries found, and 511 and 512 lie on either side of the
    // table's end. Each gives an empty name rather than a stale or foreign one.
    for (int past : {6, MAX_AIRPORTS - 1, MAX_AIRPORTS, 4000, -1}) EXPECT_STREQ(airportEntryName(past), "") << past;
    EXPECT_EQ(airportCatalogue[MAX_AIRPORTS - 1].entryFile[0], 0);
    // Only the file too short to hold a header says anything: the short-read message.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("short.apt"), std::string::npos);

    // A second scan replaces the first list instead of adding to it.
    ASSERT_EQ(scanAirports(1024), 1);
    EXPECT_EQ(names()[0], "Wide|wide.apt");
}

// 600 files are more than the table holds: the scan stops at the limit without failing, and
// entries with the same name are not merged.
TEST_F(CatalogueTest, StopsAt512AndKeepsEqualNames) {
    const auto image = airportImage(standardObjects(), 800, "Same");
    for (int i = 0; i < 600; ++i) put("f" + std::to_string(i) + ".apt", image);
    EXPECT_EQ(scanAirports(800), MAX_AIRPORTS);
    EXPECT_EQ(airportCount, MAX_AIRPORTS);
    for (int i = 0; i < MAX_AIRPORTS; ++i) EXPECT_STREQ(airportCatalogue[i].entryName, "Same");
}

// Asking for a name must work both after a scan that found nothing and after the catalogue was
// freed. A folder that does not exist counts as an empty one.
TEST_F(CatalogueTest, EmptyOrMissingFolderGivesNone) {
    EXPECT_EQ(scanAirports(800), 0);
    EXPECT_STREQ(airportEntryName(0), "");
    freeAirportCatalogue();
    EXPECT_STREQ(airportEntryName(0), "");
    programFolder = (scratch.path() / "nowhere").string() + "/";
    EXPECT_EQ(scanAirports(800), 0);
}

// As a signed char 0xC9 would be negative and sort before Z; as an unsigned byte it is 201 and
// sorts after it. The file name takes no part, so entries differing only there compare equal, and
// a name that is the start of another sorts first.
TEST(CompareEntriesTest, ComparesNamesAsUnsignedBytes) {
    AirportEntry a{}, b{};
    std::strcpy(a.entryName, "Zulu");
    std::strcpy(b.entryName, "\xC9toile");
    EXPECT_LT(compareEntries(a, b), 0);
    EXPECT_GT(compareEntries(b, a), 0);
    std::strcpy(b.entryName, "Zulu");
    std::strcpy(b.entryFile, "other.apt");
    EXPECT_EQ(compareEntries(a, b), 0);
    std::strcpy(b.entryName, "Zul");
    EXPECT_GT(compareEntries(a, b), 0);
}

}  // namespace

// The Schedule, the high-score table, About and help as the player meets them: headless
// dialogs over an owner window standing in for the main window, driven by keys and clicks.
#include <cstdio>
#include <cstring>

#include "../ui_controls/ui_fixture.h"
#include "app/game.h"
#include "dialogs/about.h"
#include "dialogs/hiscores.h"
#include "dialogs/schedule.h"
#include "folder_fixture.h"
#include "platform/controls/controls.h"
#include "platform/drawing/image.h"
#include "sim/airspace.h"

namespace {

// Opens each dialog by calling its show function directly, which comes back once the dialog has
// closed. Before the call a test fills `steps`, whose actions read the open dialog into locals and
// then close it; the checks follow the call. `ranOut` tells that the script came to its end with
// the dialog still open. The dialogs take their data from globals such as `airspace`, `mainWindow`
// and `running`, so SetUp and the helpers set these first and TearDown empties them again.
// Pictures and hiscore.dat come from a folder that exists for one test only.
struct ScoresUiTest : UiFixture, ProgramFolder {
    // Null unless the variable is set, and then shot() does nothing.
    const char* shots = std::getenv("QV_SCREENSHOTS");

    void SetUp() override {
        UiFixture::SetUp();
        make();
        // `owner` comes from UiFixture::SetUp, which therefore has to run first.
        mainWindow = owner;
        screenWidth = 800;
        screenHeight = 600;
        running = 0;
    }
    void TearDown() override {
        mainWindow = 0;
        // `objects` points into the storage of objectTable, so the pointer and the count are reset
        // together with the table. Otherwise the next test would find a pointer to freed memory.
        airspace.objectTable.clear();
        airspace.objects = nullptr;
        airspace.objectCount = 0;
        airspace.planes.clear();
        airspace.planeCount = 0;
        airspace.airportName = nullptr;
        remove();
        UiFixture::TearDown();
    }
    void shot(const char* name) const {
        if (shots) headless::saveScreenPng(std::string(shots) + "/" + name);
    }
    // The target folder grf is the one make() created, so this works only after SetUp. A second
    // copy of the same name in one test would throw.
    void shippedPicture(const char* name) const {
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "data/grf" / name, folder / "grf" / name);
    }
};

// ---- Schedule ----------------------------------------------------------------------

MapObject object(const char* name, const char* longName, bool runway) {
    // snprintf cuts a name that is too long for its field and still ends it with a 0. An object is
    // either a runway or a VOR here, never both.
    MapObject o{};
    std::snprintf(o.name, sizeof o.name, "%s", name);
    std::snprintf(o.longName, sizeof o.longName, "%s", longName);
    o.isRunway = runway ? 1 : 0;
    o.isVor = runway ? 0 : 1;
    return o;
}

// schedTime is in seconds. origin and dest are indexes into the airport's objects, and an origin
// of -1 stands for a plane that does not start from one of them. With inPlay 0 the plane is left
// out of the Schedule.
Plane plane(const char* callSign, int schedTime, int origin, int dest, int inPlay = 1) {
    Plane p{};
    std::snprintf(p.callSign, sizeof p.callSign, "%s", callSign);
    p.schedTime = schedTime;
    p.origin = origin;
    p.dest = dest;
    p.inPlay = inPlay;
    return p;
}

struct ScheduleTest : ScoresUiTest {
    // 0 a VOR, 1 and 2 runways.
    void airport(std::vector<Plane> planes) {
        airspace.objectTable = {object("NTH", "North Beacon", false), object("09", "Runway 9 Left", true),
                                object("27R", "Runway 27 Right", true)};
        // The pointer is taken after the table has been assigned, since the assignment may move
        // its storage.
        airspace.objects = airspace.objectTable.data();
        airspace.objectCount = 3;
        airspace.planes = std::move(planes);
        airspace.planeCount = int(airspace.planes.size());
        airspace.score = 425;
        airspace.possibleScore = 1850;
        // In seconds: 2100 / 60 gives the 35:00 that the dialog shows.
        airspace.shiftLength = 2100;
    }
};

TEST_F(ScheduleTest, RowsShowWhereEachPlaneComesFromAndGoes) {
    airport({});
    struct Case {
        Plane p;
        const char* row;
    };
    // The times are minutes and seconds, with no hours: 65 gives 01:05 and 6000 gives 100:00. A
    // runway carries a star, a VOR does not, and an origin of -1 becomes four dashes. The
    // destination appears twice, by its short and by its long name.
    const Case cases[] = {
        {plane("UA123", 65, -1, 0), "01:05\tUA123\t\t----\tNTH\tNorth Beacon"},
        {plane("DL45H", 600, 1, 0), "10:00\tDL45H\t\t09*\tNTH\tNorth Beacon"},
        {plane("KL77", 6000, -1, 2), "100:00\tKL77\t\t----\t27R*\tRunway 27 Right"},
        {plane("CO12", 15, 2, 1), "00:15\tCO12\t\t27R*\t09*\tRunway 9 Left"},
    };
    // The row is built from the plane passed in and the objects of the airspace, so the plane
    // itself need not be in the airspace's list.
    for (const Case& c : cases) EXPECT_EQ(scheduleRow(airspace, c.p), c.row);
}

TEST_F(ScheduleTest, DialogListsThePlanesInPlaySortedWithCountsAndScores) {
    // The planes are given out of order, three of them at 1200 seconds, so that both the sorting
    // and the order among equal times show.
    airport({plane("UA123", 1200, -1, 0), plane("NW88", 6000, -1, 2), plane("DL45H", 65, 1, 0),
             plane("AA900", 300, -1, 1, 0),  // landed: neither listed nor counted
             plane("CO12", 1200, 2, 1), plane("IB31", 1200, -1, 0)});
    std::vector<std::string> rows;
    std::string landings, takeoffs, passes, score, possible, length;
    bool openAfterEscape = false;
    steps = {[&] {
                 // Everything is read before the key is pressed, because the controls are gone
                 // once the dialog closes.
                 wm::WindowId list = item(1007);
                 for (int i = 0; i < ui::listCount(list); ++i) rows.push_back(ui::listText(list, i));
                 landings = ui::itemText(topDialog(), 1013);
                 takeoffs = ui::itemText(topDialog(), 1014);
                 passes = ui::itemText(topDialog(), 1015);
                 score = ui::itemText(topDialog(), 1010);
                 possible = ui::itemText(topDialog(), 1009);
                 length = ui::itemText(topDialog(), 1012);
                 shot("schedule.png");
                 headless::pressKey(wm::VK_ESCAPE, 27);
             },
             [&] {
                 openAfterEscape = topDialog() != 0;
                 headless::pressKey(wm::VK_RETURN, 13);
             }};
    showSchedule();
    EXPECT_FALSE(ranOut) << "Enter did not close the Schedule";
    EXPECT_TRUE(openAfterEscape);
    // As text: 100:00 before 20:00, and the same time in callsign order.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "01:05\tDL45H\t\t09*\tNTH\tNorth Beacon",
                        "100:00\tNW88\t\t----\t27R*\tRunway 27 Right",
                        "20:00\tCO12\t\t27R*\t09*\tRunway 9 Left",
                        "20:00\tIB31\t\t----\tNTH\tNorth Beacon",
                        "20:00\tUA123\t\t----\tNTH\tNorth Beacon",
                    }));
    // A plane counts by its two ends. DL45H and CO12 leave a runway, NW88 and CO12 reach one, and
    // UA123 and IB31 do neither and are passes. CO12 is in two counts, so five planes add up to 6.
    EXPECT_EQ(takeoffs, "2");
    EXPECT_EQ(landings, "2");
    EXPECT_EQ(passes, "2");
    EXPECT_EQ(score, "425");
    EXPECT_EQ(possible, "1850");
    EXPECT_EQ(length, "35:00");
}

TEST_F(ScheduleTest, WithNoPlaneLeftTheListIsEmptyAndTheFiguresStay) {
    airport({plane("UA123", 60, -1, 0, 0), plane("DL45", 75, 1, 2, 0)});
    // Starts at -1, so a step that never ran cannot pass for an empty list.
    int rows = -1;
    std::string counts, score, length;
    steps = {[&] {
                 rows = ui::listCount(item(1007));
                 // The three counts are joined as text, so three zeros read "000".
                 counts = ui::itemText(topDialog(), 1013) + ui::itemText(topDialog(), 1014) +
                          ui::itemText(topDialog(), 1015);
                 score = ui::itemText(topDialog(), 1010);
                 length = ui::itemText(topDialog(), 1012);
                 clickOn(item(IDOK));
             }};
    showSchedule();
    EXPECT_FALSE(ranOut) << "OK did not close the Schedule";
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(counts, "000");
    EXPECT_EQ(score, "425");
    EXPECT_EQ(length, "35:00");
}

// ---- The high-score table ------------------------------------------------------------

constexpr Colour RED = rgb(192, 0, 0);
constexpr Colour GREEN = rgb(0, 110, 0);
constexpr Colour NAVY = rgb(0, 0, 128);

// Looks at the table as drawn: it counts pixels of one exact colour in the band of each line, and
// so learns which lines hold text and in which colour.
struct HighScoreTableTest : ScoresUiTest {
    int lineHeight = 0;
    void SetUp() override {
        ScoresUiTest::SetUp();
        shippedPicture("hiscore.grf");
        // The line height is the height of a digit in this font plus 3 pixels. It has to agree
        // with the table's own drawing, or the bands drift away from the text further down.
        lineHeight = plat::Font::create("Arial", 18, plat::FW_BOLD, false, plat::VARIABLE_PITCH | plat::FF_SWISS)
                         ->measure("0")
                         .cy +
                     3;
    }
    // Pixels of exactly the colour in the band of table line `line`.
    int inLine(int line, Colour c) const {
        const Point corner = highScorePictureCorner();
        int n = 0;
        for (int y = corner.y + 50 + line * lineHeight; y < corner.y + 50 + (line + 1) * lineHeight; ++y)
            for (int x = corner.x + 5; x < corner.x + 600; ++x) n += headless::screenPixel(x, y) == pixelOf(c);
        return n;
    }
    std::vector<int> lineColours(Colour c) const {
        std::vector<int> lit;
        // More than 20 pixels make a line lit, so a few stray ones of that colour in the picture
        // do not count as text.
        for (int line = 0; line < HIGH_SCORE_COUNT; ++line) lit.push_back(inLine(line, c) > 20 ? 1 : 0);
        return lit;
    }
};

TEST_F(HighScoreTableTest, FillsTheScreenWithThePictureInItsStripedFrame) {
    writeTable({});
    Rect window, ok, del;
    std::vector<Pixel> left, right;
    Pixel inside = 0;
    steps = {[&] {
        window = wm::windowRect(topDialog());
        ok = wm::windowRect(item(IDOK));
        del = wm::windowRect(item(104));
        // Both runs go outwards from the picture, 18 pixels each. The first pixel of each still
        // belongs to the picture, whose columns reach from x = 55 to x = 743.
        for (int x = 55; x >= 38; --x) left.push_back(headless::screenPixel(x, 300));
        for (int x = 743; x <= 760; ++x) right.push_back(headless::screenPixel(x, 300));
        // Screen column 155 is picture column 100, and the rows agree because the picture starts
        // at the top of the screen.
        inside = headless::screenPixel(55 + 100, 300);
        clickOn(item(IDOK));
    }};
    showHighScores(-1);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(window, (Rect{0, 0, 800, 600}));
    // Both buttons are 75 x 19 and stand 10 pixels apart, from 410 to 420.
    EXPECT_EQ(ok, (Rect{420, 575, 495, 594}));
    EXPECT_EQ(del, (Rect{335, 575, 410, 594}));
    Surface picture;
    ASSERT_EQ(plat::loadSurfaceFile(fs::path(QV_SOURCE_DIR "/data/grf/hiscore.grf").string(), picture), 0);
    // Only the low 24 bits of the picture's pixel are compared, so its top byte plays no part.
    EXPECT_EQ(inside, picture.at(100, 300) & 0xFFFFFF);
    // Out from the picture's edge: its last column, then black and navy in turn, 8 navy lines.
    const Pixel K = pixelOf(rgb(0, 0, 0)), N = pixelOf(NAVY);
    // Seventeen pixels, 9 black and 8 navy, beginning and ending in black. They match the 18 that
    // were read less the picture's own.
    std::vector<Pixel> stripes = {K, N, K, N, K, N, K, N, K, N, K, N, K, N, K, N, K};
    EXPECT_EQ(std::vector<Pixel>(left.begin() + 1, left.end()), stripes);
    EXPECT_EQ(left[0], picture.at(0, 300) & 0xFFFFFF);
    EXPECT_EQ(std::vector<Pixel>(right.begin() + 1, right.end()), stripes);
}

TEST_F(HighScoreTableTest, EntriesStandOnTheLineOfTheirIndexTheNewOneInRed) {
    // Records 1 and 3 are empty but keep their lines.
    HighScoreTable t{};
    // writeTable fills from the top without gaps, so a table with holes is set record by record
    // and encoded here.
    t[0] = entry(500, "Ann", "Boston Logan");
    t[2] = entry(300, "Bea", "Chicago O'Hare");
    t[4] = entry(200, "Cy", "Boston Logan");
    const auto bytes = encodeHighScores(t);
    writeBytes(tablePath(), std::string(bytes.begin(), bytes.end()));
    std::vector<int> red, green;
    steps = {[&] {
        red = lineColours(RED);
        green = lineColours(GREEN);
        shot("hiscores.png");
        headless::pressKey(wm::VK_RETURN, 13);
    }};
    // The argument is the index of the record to draw in red, counted from 0. With -1, as in the
    // other tests, no record is marked.
    showHighScores(2);
    EXPECT_FALSE(ranOut) << "Enter did not close the table";
    EXPECT_EQ(red, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(green, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(HighScoreTableTest, EscapeLeavesTheTableOpen) {
    writeTable({entry(100)});
    bool open = false;
    steps = {[] { headless::pressKey(wm::VK_ESCAPE, 27); },
             [&] {
                 // The Escape came in the step before, so a dialog found here has ignored it.
                 open = topDialog() != 0;
                 clickOn(item(IDOK));
             }};
    showHighScores(-1);
    EXPECT_TRUE(open);
    EXPECT_FALSE(ranOut);
}

TEST_F(HighScoreTableTest, DeleteScoresAsksAndEmptiesTheTableOnlyOnOK) {
    writeTable({entry(500), entry(400)});
    const std::string before = bytesOf(tablePath());
    // Used up in this order: the first question is cancelled, the second confirmed.
    answers = {IDCANCEL, IDOK};
    std::vector<int> afterCancel, afterOK;
    steps = {[&] { clickOn(item(104)); },
             [&] {
                 afterCancel = lineColours(GREEN);
                 clickOn(item(104));
             },
             [&] {
                 afterOK = lineColours(GREEN);
                 clickOn(item(IDOK));
             }};
    // The file as it stood after the Cancel, read when the second question is asked.
    std::string atSecondQuestion;
    // Takes the place of the sink that make() installed, because the file has to be read in the
    // middle of the script, while a question is being asked. It also checks the buttons and the
    // icon of each question.
    setMessageSink([&](const std::string& text, unsigned flags) {
        shown.push_back(text);
        EXPECT_EQ(flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
        if (shown.size() == 2) atSecondQuestion = bytesOf(tablePath());
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    showHighScores(-1);
    EXPECT_FALSE(ranOut);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Are you sure you want to permanently delete all of the high scores?");
    EXPECT_EQ(atSecondQuestion, before);
    // After the Cancel both entries are still drawn, just as the file still holds them.
    EXPECT_EQ(afterCancel, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Deleting keeps the file at its full size and fills it with zeros; it is neither removed nor
    // shortened.
    EXPECT_EQ(bytesOf(tablePath()), std::string(HIGH_SCORE_FILE_SIZE, '\0'));
    EXPECT_EQ(afterOK, std::vector<int>(10, 0));
}

TEST_F(HighScoreTableTest, ADamagedFileIsSaidOnTheTableAndNotDeleted) {
    // One byte short of the 1040 that a table takes.
    const std::string damaged(1039, '\x01');
    writeBytes(tablePath(), damaged);
    std::vector<int> red;
    steps = {[&] {
                 red = lineColours(RED);
                 // No answers are scripted, so the question gets OK and the deletion really is
                 // attempted. The file must come through it unchanged all the same.
                 clickOn(item(104));
             },
             [&] { clickOn(item(IDOK)); }};
    showHighScores(-1);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(red[0], 1);  // the note in the first line
    ASSERT_EQ(shown.size(), 2u);  // the question, then why nothing can be deleted
    EXPECT_NE(shown[1].find("1039 bytes instead of 1040"), std::string::npos) << shown[1];
    EXPECT_EQ(bytesOf(tablePath()), damaged);
}

TEST_F(HighScoreTableTest, WithoutItsPictureTheTableClosesAtOnce) {
    // SetUp has put the picture into the folder, so it is taken away again for this test.
    fs::remove(folder / "grf/hiscore.grf");
    writeTable({entry(100)});
    // Stays false both when the step never runs and when it runs without finding a dialog, so
    // either way of closing at once passes.
    bool seen = false;
    steps = {[&] { seen = topDialog() != 0; }};
    showHighScores(-1);
    EXPECT_FALSE(seen);
}

// ---- About and help --------------------------------------------------------------------

TEST_F(ScoresUiTest, AboutTakesThePictureSizeWithItsButtonAndVersionFromTheCorners) {
    // One plain colour of a known size: the size shows in the box, and the colour tells at the
    // corner that the picture is drawn right up to the edge. It is saved as PNG data under the
    // .grf name.
    Surface picture(640, 480, pixelOf(rgb(30, 60, 90)));
    ASSERT_EQ(plat::savePng(picture, path("grf/about.grf")), 0);
    Rect box, ok, label;
    std::string version;
    Pixel corner = 0;
    bool openAfterEscape = false;
    steps = {[&] {
                 box = wm::windowRect(topDialog());
                 ok = wm::windowRect(item(IDOK));
                 label = wm::windowRect(item(1016));
                 version = ui::itemText(topDialog(), 1016);
                 corner = headless::screenPixel(box.left + 1, box.top + 1);
                 headless::pressKey(wm::VK_ESCAPE, 27);
             },
             [&] {
                 openAfterEscape = topDialog() != 0;
                 headless::pressKey(wm::VK_RETURN, 13);
             }};
    showAbout();
    EXPECT_FALSE(ranOut) << "Enter did not close About";
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(box, (Rect{80, 60, 720, 540}));  // 640 x 480, centred on 800 x 600
    // The button is centred across the 640 pixels, its middle at 320, and ends 20 above the
    // bottom. The version stands 10 pixels in from the right and the bottom.
    EXPECT_EQ(ok.left - box.left, 320 - ok.width() / 2);
    EXPECT_EQ(box.bottom - ok.bottom, 20);
    EXPECT_EQ(box.right - label.right, 10);
    EXPECT_EQ(box.bottom - label.bottom, 10);
    EXPECT_EQ(version, "Version 3.0");
    EXPECT_EQ(corner, pixelOf(rgb(30, 60, 90)));
}

// grf is empty here, since make() creates the folder and nothing is copied into it.
TEST_F(ScoresUiTest, AboutWithoutItsPictureSaysSoAndKeepsItsTemplate) {
    Rect box;
    std::string version;
    steps = {[&] {
        box = wm::windowRect(topDialog());
        version = ui::itemText(topDialog(), 1016);
        clickOn(item(IDOK));
    }};
    showAbout();
    EXPECT_FALSE(ranOut);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can't open the file grf/about.grf. Please re-install.");
    // The template's own text. The number is filled in only when the picture could be loaded.
    EXPECT_EQ(version, "Version");
    // The template's size in dialog units, turned into pixels. The window may be larger than this
    // client area because of its frame, hence at least and not equal.
    const Rect client = ui::dialogUnitsToPixels({0, 0, 319, 238});
    EXPECT_GE(box.width(), client.width());
    EXPECT_GE(box.height(), client.height());
}

TEST_F(ScoresUiTest, AboutShowsTheShippedPicture) {
    shippedPicture("about.grf");
    Rect box;
    steps = {[&] {
        box = wm::windowRect(topDialog());
        shot("about.png");
        clickOn(item(IDOK));
    }};
    showAbout();
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(box.width(), 480);
    EXPECT_EQ(box.height(), 320);
}

TEST_F(ScoresUiTest, HelpStaysOnEscapeAndClosesWithOKOrItsCloseBox) {
    std::vector<std::string> texts;
    bool openAfterEscape = false;
    steps = {[&] {
                 for (wm::WindowId c : ui::dialogControlOrder(topDialog())) texts.push_back(wm::windowText(c));
                 shot("help.png");
                 headless::pressKey(wm::VK_ESCAPE, 27);
             },
             [&] {
                 openAfterEscape = topDialog() != 0;
                 // Posted, not sent, so it is handled after this step has returned.
                 wm::postMessage(topDialog(), wm::WM_CLOSE, 0, 0);  // as the close box sends it
             },
             [&] { clickOn(item(IDOK)); }};
    // The last step is there only to end the dialog if the close box failed to. `next` counts the
    // steps used, so 2 proves that it was not needed.
    showHelp();
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(next, 2u) << "the close box did not close the help";
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "OK");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(texts[4].rfind("To control a plane, click with the left mouse button", 0), 0u);

    // The script is played from its beginning again for the second opening, so the counter must go
    // back to 0.
    next = 0;
    steps = {[] { headless::pressKey(wm::VK_RETURN, 13); }};
    showHelp();
    EXPECT_FALSE(ranOut) << "Enter did not close the help";
}

}  // namespace

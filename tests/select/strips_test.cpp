// The flight strips without a window: which planes the rows show, in which order, the
// texts and colours of a row, and the Up and Down keys over the rows.
#include "control/strip_selection.h"
#include "select/world_fixture.h"

namespace {

struct StripsTest : WorldFixture {};

TEST_F(StripsTest, AScrollPastTheEndIsClampedAndTheRowsShowTheLastEntries) {
    slotCount = 10;
    // 25 listed planes with a landed one and a later, not yet announced one among them.
    for (int i = 0; i < 27; ++i) addPlane(5, 5);
    airspace.planes[3].inPlay = 0;
    airspace.planes[20].startTime = 0;
    stripScroll = 20;
    recount();
    ASSERT_EQ(airspace.stripListCount, 25);
    EXPECT_EQ(stripScroll, 15);
    // List entries 16 to 25 (equal times keep their list order), past the two unlisted.
    const int expected[10] = {16, 17, 18, 19, 21, 22, 23, 24, 25, 26};
    for (int row = 0; row < 10; ++row) EXPECT_EQ(planeInSlot(row), expected[row]) << "row " << row;
}

TEST_F(StripsTest, AShortListStartsAtTheTopAndLeavesTheRestEmpty) {
    for (int i = 0; i < 8; ++i) addPlane(5, 5);
    stripScroll = 5;
    recount();
    EXPECT_EQ(stripScroll, 0);
    for (int row = 0; row < 8; ++row) EXPECT_NE(planeInSlot(row), -1);
    for (int row = 8; row < 14; ++row) EXPECT_EQ(planeInSlot(row), -1);
    EXPECT_EQ(planeInSlot(14), -1);  // past the screen's rows
    EXPECT_EQ(planeInSlot(-1), -1);
}

TEST_F(StripsTest, LaterDuePlanesStandOnTopAndEqualTimesKeepTheirOrder) {
    addPlane(5, 5, 120);                // 0: entered at 120
    addPlane(5, 5, 300).announced = 1;  // 1: due at 300
    airspace.planes[1].startTime = 0;
    addPlane(5, 5, 45);                 // 2
    addPlane(5, 5, 120);                // 3: same time as 0, after it in the list
    recount();
    EXPECT_EQ(planeInSlot(0), 1);
    EXPECT_EQ(planeInSlot(1), 0);
    EXPECT_EQ(planeInSlot(2), 3);
    EXPECT_EQ(planeInSlot(3), 2);
    EXPECT_EQ(slotOfPlane(3), 2);
    EXPECT_EQ(slotOfPlane(42), -1);
}

TEST_F(StripsTest, ScrollingMovesOnlyWhileTheListGoesOnAndAlwaysRefreshes) {
    for (int i = 0; i < 14; ++i) addPlane(5, 5);
    recount();
    std::fill(std::begin(slotPlane), std::end(slotPlane), -1);  // the refresh must fill them again
    EXPECT_FALSE(scrollStripsDown());
    EXPECT_EQ(stripScroll, 0);
    EXPECT_EQ(planeInSlot(13), 13);
    EXPECT_FALSE(scrollStripsUp());

    addPlane(5, 5);
    recount();
    EXPECT_TRUE(scrollStripsDown());
    EXPECT_EQ(stripScroll, 1);
    EXPECT_EQ(planeInSlot(0), 1);
    EXPECT_EQ(planeInSlot(13), 14);
    EXPECT_FALSE(scrollStripsDown());
    EXPECT_TRUE(scrollStripsUp());
    EXPECT_EQ(stripScroll, 0);

    running = 0;  // no shift: nothing moves, nothing is refilled
    stripScroll = 1;
    EXPECT_FALSE(scrollStripsUp());
    EXPECT_EQ(stripScroll, 1);
}

TEST_F(StripsTest, TheTwoLinesOfARow) {
    Plane& arrival = addPlane(5, 5);
    std::strcpy(arrival.callSign, "UA123");
    arrival.dest = 0;  // runway 04R
    Plane& departure = addPlane(5, 5);
    std::strcpy(departure.callSign, "DL45");
    departure.origin = 0;
    departure.dest = 1;  // ELM, a VOR
    EXPECT_EQ(stripLine1(airspace.planes[0], airspace), "UA123  to  04R*");
    EXPECT_EQ(stripLine1(airspace.planes[1], airspace), "DL45  04R* to ELM ");

    struct Case {
        int announced, sched, state, heading, target, alt;
        const char* line2;
    } cases[] = {
        {1, 225, AIRBORNE, 90, -1, 5, "Arrives at: 03:45"},
        {0, 225, WAITING, 90, -1, 1, "Request Takeoff"},
        {0, 225, CLEARED, 90, -1, 1, "Takeoff in progress"},
        {0, 225, ROLLING, 90, -1, 1, "Takeoff in progress"},
        {0, 225, AIRBORNE, 270, 3, 7, "270\xB0  (direct)   7000 ft"},
        {0, 225, AIRBORNE, 270, -1, 7, "270\xB0    7000 ft"},
        {0, 225, AIRBORNE, 0, -1, 10, "0\xB0    10000 ft"},
    };
    for (const Case& c : cases) {
        Plane p = airspace.planes[0];
        p.announced = c.announced;
        p.schedTime = c.sched;
        p.state = c.state;
        p.leg = 1;
        p.legs[1] = RouteLeg{5, 5, c.alt, c.heading, 0, c.target, 0};
        EXPECT_EQ(stripLine2(p), c.line2);
    }
}

TEST_F(StripsTest, RowColoursAndWhichRowsLightTheirSelector) {
    const Colour red = rgb(255, 0, 0), green = rgb(0, 220, 0), grey = rgb(164, 164, 164);
    struct Case {
        int mark, selected, announced;
        Colour colour;
        bool lights;
    } cases[] = {
        {2, 0, 0, red, false},   {2, 1, 1, red, true},    {1, 0, 1, green, false},
        {1, 1, 0, green, true},  {0, 1, 1, airspace.selectedColour, true},
        {-1, 1, 0, airspace.selectedColour, true},        {0, 0, 1, grey, true},
        {-1, 0, 0, airspace.planeColour, false},          {0, 0, 0, airspace.planeColour, false},
    };
    for (const Case& c : cases) {
        Plane p{};
        p.mark = c.mark;
        p.selected = c.selected;
        p.announced = c.announced;
        EXPECT_EQ(stripColour(p, airspace), c.colour) << c.mark << c.selected << c.announced;
        EXPECT_EQ(stripLightsSelector(p), c.lights) << c.mark << c.selected << c.announced;
    }
}

TEST_F(StripsTest, APaintLightsTheLowestLightingRowOrPutsTheSelectorsOut) {
    for (int i = 0; i < 2; ++i) {
        Plane& p = addPlane(5, 5, 700 + i);
        p.startTime = 0;
        p.announced = 1;
    }
    addPlane(5, 5, 100);
    recount();
    paint();
    EXPECT_EQ(litRow(), 1);  // no selection: the lower of the two announced rows
    EXPECT_NE(panel.at(2, 4), pixelOf(STRIP_GROUND));  // some text is written

    // A selected plane that has scrolled out of view leaves no row lit.
    for (Plane& p : airspace.planes) p.announced = 0, p.startTime = p.schedTime;
    airspace.planes[2].selected = 1;
    slotCount = 2;
    stripScroll = 0;
    recount();  // rows show planes 0 and 1 only
    paint();
    EXPECT_EQ(litRow(), -1);
    slotCount = 14;
    recount();
    paint();
    EXPECT_EQ(litRow(), slotOfPlane(2));

    running = 0;  // no shift: only the ground
    paint();
    for (int y = 0; y < 541; y += 7) EXPECT_EQ(panel.at(3, y), pixelOf(STRIP_GROUND));
}

// The keys over five airborne planes, each row below due earlier than the one above.
struct KeysTest : WorldFixture {
    void SetUp() override {
        WorldFixture::SetUp();
        for (int i = 0; i < 5; ++i) addPlane(5 + i, 5, 500 - 15 * i);
        recount();
    }
};

TEST_F(KeysTest, DownWithNoLitRowSelectsRowOneAndUpDoesNothing) {
    selectPreviousPlane();
    EXPECT_EQ(selectedPlane, nullptr);
    EXPECT_EQ(litRow(), -1);
    selectNextPlane();
    EXPECT_EQ(selectedPlane, &airspace.planes[size_t(planeInSlot(1))]);
    EXPECT_EQ(litRow(), 1);
    expectConsistent();
    selectNextPlane();
    EXPECT_EQ(litRow(), 2);
    selectPreviousPlane();
    selectPreviousPlane();
    EXPECT_EQ(litRow(), 0);
    expectConsistent();
    selectPreviousPlane();  // the top row: nothing above
    EXPECT_EQ(litRow(), 0);
    expectConsistent();
}

TEST_F(KeysTest, DownStopsAtTheLastPlaneAndUpStopsBelowTheAnnounced) {
    for (int i = 0; i < 6; ++i) selectNextPlane();
    EXPECT_EQ(litRow(), 4);  // row 5 is empty
    expectConsistent();

    // A newly announced plane stands on top, and Up cannot reach it.
    Plane& due = addPlane(30, 30, 700);
    due.startTime = 0;
    due.announced = 1;
    recount();
    paint();  // the selector follows the selected plane's row, now one lower
    EXPECT_EQ(litRow(), 5);
    for (int i = 0; i < 8; ++i) selectPreviousPlane();
    EXPECT_EQ(litRow(), 1);
    EXPECT_EQ(planeInSlot(0), 5);
    EXPECT_FALSE(stripRowSelectable(0));
    expectConsistent();
}

TEST_F(KeysTest, DownOnTheLastRowScrollsTheNextPlaneIntoIt) {
    slotCount = 3;
    recount();
    selectStripRow(2);
    EXPECT_EQ(selectedPlane, &airspace.planes[2]);
    selectNextPlane();
    EXPECT_EQ(stripScroll, 1);
    EXPECT_EQ(litRow(), 2);
    EXPECT_EQ(selectedPlane, &airspace.planes[3]);
    expectConsistent();
    selectNextPlane();
    selectNextPlane();  // at the end: the last plane stays selected
    EXPECT_EQ(stripScroll, 2);
    EXPECT_EQ(selectedPlane, &airspace.planes[4]);
    expectConsistent();
}

}  // namespace

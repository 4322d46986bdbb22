// Selecting on the radar without a window: the hit boxes, the first plane of an overlap,
// the hold after a control-panel click, the strips scrolled to the selection, and the
// marks and items of the plane menu.
#include "resources/menus.h"
#include "select/world_fixture.h"

namespace {

struct RadarSelectTest : WorldFixture {};

TEST_F(RadarSelectTest, APlaneIsHitOnlyInsideItsBox) {
    addPlane(10, 20);  // at 1024 x 768: P = (140, 280)
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {136, 270, true}, {153, 287, true}, {140, 280, true}, {153, 270, true}, {136, 287, true},
        {154, 280, false}, {140, 288, false}, {135, 280, false}, {140, 269, false},
    };
    for (const Case& c : cases) {
        airspace.planes[0].selected = 0;
        clearPanelPlane();
        EXPECT_EQ(selectPlaneAt(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(selectedPlane != nullptr, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(RadarSelectTest, OfOverlappingBoxesTheEarlierPlaneIsSelected) {
    addPlane(40, 40);  // elsewhere
    addPlane(11, 20);
    addPlane(10, 20);
    recount();
    EXPECT_TRUE(selectPlaneAt(150, 280));  // inside both boxes
    EXPECT_EQ(selectedPlane, &airspace.planes[1]);
    EXPECT_TRUE(airspace.planes[1].selected);
    expectConsistent();
    EXPECT_TRUE(selectPlaneAt(137, 280));  // only the later one's
    EXPECT_EQ(selectedPlane, &airspace.planes[2]);
    EXPECT_FALSE(airspace.planes[1].selected);
    expectConsistent();
}

TEST_F(RadarSelectTest, WaitingAndAnnouncedPlanesCanBeHitButLandedOnesCannot) {
    Plane& waiting = addPlane(10, 10);
    waiting.state = WAITING;
    Plane& due = addPlane(20, 20);
    due.startTime = 0;
    due.announced = 1;
    Plane& landed = addPlane(30, 30);
    landed.inPlay = 0;
    recount();
    EXPECT_TRUE(selectPlaneAt(140, 140));
    EXPECT_TRUE(selectPlaneAt(280, 280));
    EXPECT_EQ(selectedPlane, &airspace.planes[1]);
    EXPECT_FALSE(selectPlaneAt(420, 420));
    EXPECT_EQ(selectedPlane, &airspace.planes[1]);
}

TEST_F(RadarSelectTest, AControlPanelClickHoldsTheSelectionForTenGameSeconds) {
    addPlane(10, 20);
    recount();
    panelEditTime = 600;
    gameTime = 609;
    EXPECT_FALSE(selectPlaneAt(140, 280));
    EXPECT_EQ(selectedPlane, nullptr);
    gameTime = 610;
    EXPECT_TRUE(selectPlaneAt(140, 280));
    EXPECT_EQ(selectedPlane, &airspace.planes[0]);
}

TEST_F(RadarSelectTest, TheSelectedPlaneClickedAgainChangesNothing) {
    addPlane(10, 20);
    recount();
    ASSERT_TRUE(selectPlaneAt(140, 280));
    PendingOrder.heading = 270;  // composed since
    EXPECT_TRUE(selectPlaneAt(140, 280));
    EXPECT_EQ(PendingOrder.heading, 270);
}

TEST_F(RadarSelectTest, TheStripsScrollToTheSelectedPlane) {
    // 40 planes, due earlier down the list; the strips scrolled down by 20.
    for (int i = 0; i < 40; ++i) addPlane(2 + i, 10, 1200 - 15 * i);
    recount();
    for (int i = 0; i < 20; ++i) scrollStripsDown();
    ASSERT_EQ(stripScroll, 20);
    ASSERT_EQ(slotOfPlane(14), -1);
    // List place 15: plane 14 at cell (16, 10).
    EXPECT_TRUE(selectPlaneAt(16 * 14, 140));
    EXPECT_EQ(stripScroll, 14);  // up until its row is the first shown
    EXPECT_NE(slotOfPlane(14), -1);
    expectConsistent();
    // And down again for one near the end.
    EXPECT_TRUE(selectPlaneAt(41 * 14, 140));
    EXPECT_EQ(stripScroll, 26);
    EXPECT_NE(slotOfPlane(39), -1);
    expectConsistent();
}

TEST_F(RadarSelectTest, NothingIsSelectedOnceTheShiftHasEnded) {
    addPlane(10, 20);
    recount();
    running = 0;  // a UM_RADAR_SELECT posted before the end arrives after it
    EXPECT_FALSE(selectPlaneAt(140, 280));
    EXPECT_EQ(selectedPlane, nullptr);
    EXPECT_FALSE(airspace.planes[0].selected);
}

// The check marks of a menu, by command id.
std::vector<int> checkedIds(const ui::Menu& menu) {
    std::vector<int> ids;
    for (const ui::MenuItem& sub : menu.items)
        for (const ui::MenuItem& it : sub.items)
            if (it.kind == ui::MenuItem::Command && (it.state & ui::MF_CHECKED)) ids.push_back(it.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(RadarSelectTest, ThePlaneMenuMarksTheCurrentLeg) {
    Plane& p = addPlane(10, 20);
    struct Case {
        RouteLeg leg;
        std::vector<int> checked;
    } cases[] = {
        // Direct to object 3 at 7,000 ft, fast: no heading, no hold.
        {{10, 20, 7, 270, 1, 3, 0}, {CMD_PLANE_OBJECT_0 + 3, CMD_PLANE_ALTITUDE_BASE + 7, CMD_PLANE_FAST}},
        // Heading 135 at 1,000 ft, slow.
        {{10, 20, 1, 135, -1, -1, 0}, {CMD_PLANE_HEADING_0 + 3, CMD_PLANE_ALTITUDE_BASE + 1, CMD_PLANE_SLOW}},
        // A holding leg (target 1): the hold, not object 1.
        {{10, 20, 10, 45, 0, 1, 1}, {CMD_PLANE_ALTITUDE_BASE + 10, CMD_PLANE_NORMAL, CMD_PLANE_HOLD}},
    };
    for (const Case& c : cases) {
        p.leg = 0;
        p.legs[0] = c.leg;
        std::vector<int> want = c.checked;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(checkedIds(planeMenuFor(&p)), want);
    }
    EXPECT_TRUE(checkedIds(planeMenuFor(nullptr)).empty());
}

TEST_F(RadarSelectTest, ThePlaneMenuOffersEveryObjectByItsNamesAndNoMore) {
    airspace.objectTable.resize(40);
    for (int n = 4; n < 40; ++n) setObject(n, "V", "Vor", false);
    airspace.objects = airspace.objectTable.data();
    for (int count : {12, 40}) {
        airspace.objectCount = count;
        const ui::Menu menu = planeMenuFor(nullptr);
        const ui::MenuItem* direct = nullptr;
        for (const ui::MenuItem& it : menu.items)
            if (it.text == "Direct to VOR") direct = &it;
        ASSERT_NE(direct, nullptr);
        const size_t offered = std::min(count, 32);
        ASSERT_EQ(direct->items.size(), 1 + offered);
        EXPECT_EQ(direct->items[0].id, CMD_PLANE_HOLD);
        EXPECT_EQ(direct->items[1].text, "04R - Runway 4 Right");
        EXPECT_EQ(direct->items[4].text, "FAX - Fairfax");
        EXPECT_EQ(direct->items[offered].id, CMD_PLANE_OBJECT_0 + int(offered) - 1);
        EXPECT_EQ(ui::findMenuItem(menu, CMD_PLANE_OBJECT_0 + 12) != nullptr, count > 12);
    }
}

}  // namespace

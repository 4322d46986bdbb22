// Selection in the whole program under the headless backend: a real shift, real clicks
// on the radar, the plane menu and the strip selectors, the arrow keys, during a pause
// too, and the selection let go at the end of a shift and after a collision. With
// QV_LOOK_DIR set, the screens are also written there as PNG pictures (docs/look).
#include "ui_main/program_fixture.h"

#include <cstdlib>
#include <cstring>

#include "app/layout.h"
#include "app/shift_settings.h"
#include "control/strip_selection.h"
#include "displays/flight_panel.h"
#include "platform/windows/clock.h"
#include "select/world_fixture.h"
#include "sim/airport.h"
#include "support/util.h"

namespace {

struct SelectProgramTest : ProgramFixture {
    std::vector<int> commands;  // WM_COMMAND ids the main window was given

    static void look(const std::string& name) {
        if (const char* dir = std::getenv("QV_LOOK_DIR")) headless::saveScreenPng(std::string(dir) + "/" + name);
    }

    // A hard shift on `apt`, with the main window's commands recorded.
    void startShift(const char* apt) {
        steps.push_back([this, apt] {
            wm::WindowProc old = wm::setWindowProc(mainWindow, nullptr);
            wm::setWindowProc(mainWindow, [this, old](wm::WindowId w, unsigned m, uintptr_t wp, intptr_t lp) {
                if (m == wm::WM_COMMAND) commands.push_back(int(wm::loWord(wp)));
                return wm::callWindowProc(old, w, m, wp, lp);
            });
            airspace.settings = shiftSettings();
            ASSERT_TRUE(loadAirport(airspace, dataPath(apt)));
            resetClock();
            newShift(airspace, SKILL_HARD);
            running = 1;
            shiftHooks().rebuildRadar();
        });
    }
    // Game seconds as the clock runs them.
    void play(int seconds) {
        for (int i = 0; i < seconds; ++i)
            steps.push_back([] {
                plat::advanceClock(400);
                advanceGameTime();
            });
    }

    // A plane's place on the screen inside its hit box, and the plane a click there selects
    // (the first clickable one whose box holds it).
    static Point onScreen(const Plane& p) {
        const RouteLeg& l = p.legs[p.leg];
        return wm::clientToScreen(radarWindow, {l.x * radarGeometry.cellPixels + 4, l.y * radarGeometry.cellPixels});
    }
    static int hitAt(Point screen) {
        const Point at = wm::screenToClient(radarWindow, screen);
        for (int i = 0; i < airspace.planeCount; ++i)
            if (clickablePlane(airspace.planes[size_t(i)]) &&
                planeHitBox(airspace.planes[size_t(i)], radarGeometry.cellPixels).contains(at))
                return i;
        return -1;
    }
    // An airborne plane on the radar other than the selected one; -1 when none is.
    static int otherAirborne() {
        for (int i = 0; i < airspace.planeCount; ++i) {
            const Plane& p = airspace.planes[size_t(i)];
            if (planeShown(p) && !p.selected && slotOfPlane(i) >= 0) return i;
        }
        return -1;
    }
    static int selectedIndex() { return selectedPlane ? int(selectedPlane - airspace.planes.data()) : -1; }
    static void expectAllLetGo() {
        EXPECT_EQ(selectedPlane, nullptr);
        for (int i = 0; i < MAX_STRIP_ROWS; ++i) EXPECT_EQ(slotLit[i], 0) << "row " << i;
        for (int i = 0; i < MAX_STRIP_ROWS; ++i) EXPECT_EQ(slotPlane[i], -1) << "row " << i;
        for (const Plane& p : airspace.planes) EXPECT_EQ(p.selected, 0);
    }
};

TEST_F(SelectProgramTest, ClicksMenusAndKeysSelectAndOrderAtTheBigScreen) {
    writeOptionsFile("Resolution=3\nAutoSelect=1\n");
    startShift("apt/boston10.apt");
    play(420);
    int clicked = -1, autoSelected = -1, below = -1, above = -1;
    steps.push_back([&] {
        autoSelected = selectedIndex();  // a new plane, selected as it entered
        expectSelectionConsistent();
        // From here on new planes leave the selection alone.
        airspace.settings.autoSelect = 0;
        clicked = otherAirborne();
        ASSERT_GE(clicked, 0);
        const Point p = onScreen(airspace.planes[size_t(clicked)]);
        clicked = hitAt(p);
        clickAt(p);
    });
    steps.push_back([&] {
        EXPECT_EQ(selectedIndex(), clicked);
        EXPECT_EQ(panelEditTime, 0);
        expectSelectionConsistent();
        // Down and Up move the selection along the rows and back.
        below = stripRowSelectable(slotOfPlane(clicked) + 1) ? planeInSlot(slotOfPlane(clicked) + 1) : clicked;
        headless::pressKey(wm::VK_DOWN);
    });
    steps.push_back([&] {
        EXPECT_EQ(selectedIndex(), below);
        expectSelectionConsistent();
        const int row = slotOfPlane(below);
        above = stripRowSelectable(row - 1) ? planeInSlot(row - 1) : below;
        headless::pressKey(wm::VK_UP);
    });
    steps.push_back([&] {
        EXPECT_EQ(selectedIndex(), above);
        expectSelectionConsistent();
        // A right click on another plane selects it and opens the menu.
        const int other = otherAirborne();
        ASSERT_GE(other, 0);
        const Point p = onScreen(airspace.planes[size_t(other)]);
        clicked = hitAt(p);
        headless::click(p.x, p.y, headless::RIGHT);
    });
    steps.push_back([&] {
        ASSERT_TRUE(ui::popupMenuOpen());
        EXPECT_EQ(selectedIndex(), clicked);
        EXPECT_EQ(popupTexts(0), (std::vector<std::string>{"Heading", "Direct to VOR", "Altitude", "Speed"}));
        const Point item = popupItemPoint(0, 1);
        headless::mouseMove(item.x, item.y);  // the Direct to VOR submenu
    });
    steps.push_back([&] {
        ASSERT_NE(popup(1), 0);
        const std::vector<std::string> vors = popupTexts(1);
        ASSERT_EQ(vors.size(), size_t(std::min(airspace.objectCount, 32) + 1));
        EXPECT_EQ(vors[0], "---Hold---");
        look("plane-menu.png");
        const Point item = popupItemPoint(0, 2);
        headless::mouseMove(item.x, item.y);  // the Altitude submenu
    });
    steps.push_back([&] {
        ASSERT_NE(popup(1), 0);
        const RouteLeg& l = selectedPlane->legs[selectedPlane->leg];
        EXPECT_EQ(stateOf(CMD_PLANE_ALTITUDE_BASE + l.alt, 1) & ui::MF_CHECKED, unsigned(ui::MF_CHECKED));
        commands.clear();
        const Point item = popupItemPoint(1, 9);  // 10K
        clickAt(item);
    });
    steps.push_back([&] {
        EXPECT_FALSE(ui::popupMenuOpen());
        EXPECT_EQ(commands, (std::vector<int>{CMD_PLANE_ALTITUDE_BASE + 10, CMD_EXEC}));
        if (selectedPlane->state == AIRBORNE) {
            EXPECT_EQ(PendingOrder.alt, 10);
        }
        // A right click on empty sky opens nothing and keeps the selection.
        const Point empty = wm::clientToScreen(radarWindow, {3, 3});
        headless::click(empty.x, empty.y, headless::RIGHT);
    });
    steps.push_back([&] {
        EXPECT_FALSE(ui::popupMenuOpen());
        EXPECT_EQ(selectedIndex(), clicked);
        // The selector of another row.
        int row = 0;
        while (row < slotCount && (!stripRowSelectable(row) || planeInSlot(row) == clicked)) ++row;
        ASSERT_LT(row, slotCount);
        clicked = planeInSlot(row);
        clickAt(centre(screenLayout().rowSelector(row)));
    });
    steps.push_back([&] {
        EXPECT_EQ(selectedIndex(), clicked);
        expectSelectionConsistent();
        look("strips-1024.png");
        // Paused: clicks and keys in a burst still leave everything in step.
        headless::pressKey(wm::VK_PAUSE);
        const int other = otherAirborne();
        if (other >= 0) clickAt(onScreen(airspace.planes[size_t(other)]));
        headless::pressKey(wm::VK_DOWN);
        clickAt(centre(screenLayout().rowSelector(0)));
        headless::pressKey(wm::VK_UP);
        headless::pressKey(wm::VK_DOWN);
    });
    steps.push_back([&] {
        EXPECT_EQ(paused, 1);
        expectSelectionConsistent();
        headless::pressKey(wm::VK_PAUSE);
        dispatchCommand(CMD_END_GAME);  // message 5 answered OK
    });
    steps.push_back([&] {
        EXPECT_EQ(running, 0);
        expectAllLetGo();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_GE(autoSelected, 0);
}

TEST_F(SelectProgramTest, ASelectorAndDownSelectAndACollisionLetsGo) {
    writeOptionsFile("Resolution=2\n");
    startShift("apt/boston8.apt");
    play(300);
    int row = 0;
    steps.push_back([&] {
        ASSERT_EQ(selectedPlane, nullptr);
        // The first row that may be selected (the announced planes stand above it).
        while (row < slotCount && !stripRowSelectable(row)) ++row;
        ASSERT_TRUE(stripRowSelectable(row) && stripRowSelectable(row + 1));
        clickAt(centre(screenLayout().rowSelector(row)));
    });
    steps.push_back([&] {
        EXPECT_EQ(selectedIndex(), planeInSlot(row));
        headless::pressKey(wm::VK_DOWN);
    });
    steps.push_back([&] {
        EXPECT_EQ(selectedIndex(), planeInSlot(row + 1));
        EXPECT_EQ(slotLit[row + 1], 1);
        expectSelectionConsistent();
        look("strips-800.png");
        airspace.collidedA = airspace.collidedB = nullptr;  // the end without its 8 s of circles
        shiftHooks().pressRelease = [](const Plane&, const Plane&) {};  // and without the memo that waits for a key
        wm::postMessage(mainWindow, UM_GAME_OVER, uintptr_t(-1), 0);
    });
    steps.push_back([&] {
        EXPECT_EQ(running, 0);
        expectAllLetGo();
        // Clicks and keys after the end select nothing.
        clickAt(centre(screenLayout().rowSelector(1)));
        headless::pressKey(wm::VK_DOWN);
        wm::postMessage(radarWindow, UM_RADAR_SELECT, 0, wm::packPoint(200, 200));
    });
    steps.push_back([&] {
        expectAllLetGo();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
}

}  // namespace

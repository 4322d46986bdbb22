// The control panel in the whole program under the headless backend: made with the screen
// between the clock and the lamps, and a real shift's plane composed through clicks on it,
// with the cursor the player sees. With QV_LOOK_DIR set, the lower right of the screen is
// also written there as PNG pictures (docs/look).
#include "ui_main/program_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/shift_settings.h"
#include "control/control_panel.h"
#include "control/orders.h"
#include "platform/drawing/image.h"
#include "platform/windows/clock.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "support/util.h"

namespace {

constexpr Pixel ORANGE = 0xFF9F52;

struct PanelProgramTest : ProgramFixture {
    // What the shift showed, checked once the program has ended.
    struct Seen {
        bool madeInOrder = false, placed = false;
        bool planeFound = false;
        int headingAfterClick = -1, altAfterClick = -1;
        bool handOverCompass = false, arrowOverCompassInDirect = false, handOverArrow = false;
        int targetAfterVor = -2, targetAfterUp = -2, holdIndex = -3, holdAfterUp = -1, targetAfterCompass = -2;
        int needlePixels = 0, otherNeedlePixels = -1, markerPixels = 0, vorPressedPixels = 0;
        bool panelClicksExecuteNothing = false;
    };

    // The lower right of the screen (panel and EXEC) as `name` into QV_LOOK_DIR when that is set.
    static void look(const std::string& name) {
        const char* dir = std::getenv("QV_LOOK_DIR");
        if (!dir) return;
        const Surface& screen = headless::screenSurface();
        Surface part(220, 150);
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) part.row(y)[x] = screen.at(screen.width - 220 + x, screen.height - 150 + y);
        plat::savePng(part, std::string(dir) + "/" + name);
    }

    static wm::WindowId panel() { return wm::childById(mainWindow, ID_CONTROL_PANEL); }
    static Point onScreen(int x, int y) { return wm::clientToScreen(panel(), {x, y}); }
    static void clickPanel(int x, int y) { clickAt(onScreen(x, y)); }
    static void hover(int x, int y) {
        const Point p = onScreen(x, y);
        headless::mouseMove(p.x, p.y);
    }
    static int orangeIn(Rect r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const Point p = onScreen(x, y);
                n += headless::screenPixel(p.x, p.y) == ORANGE;
            }
        return n;
    }

    Seen playShift(const char* apt, const std::string& size) {
        Seen seen;
        Plane* plane = nullptr;
        RouteLeg routeBefore{};
        steps.push_back([&] {
            const std::vector<wm::WindowId> children = wm::childrenOf(mainWindow);
            const auto place = [&](int id) {
                return std::find(children.begin(), children.end(), wm::childById(mainWindow, id)) - children.begin();
            };
            seen.madeInOrder = panel() && place(ID_CLOCK) < place(ID_CONTROL_PANEL) &&
                               place(ID_CONTROL_PANEL) < place(ID_GREEN_LAMP);
            seen.placed = wm::rectInParent(panel()) ==
                          Rect{screenWidth - 200, screenHeight - 128, screenWidth - 32, screenHeight - 19};
            airspace.settings = shiftSettings();
            ASSERT_TRUE(loadAirport(airspace, dataPath(apt)));
            std::strcpy(airspace.controllerName, "Mary");
            resetClock();
            newShift(airspace, SKILL_EASY);  // few planes: no collision before one is chosen
            running = 1;
            ASSERT_TRUE(shiftHooks().rebuildRadar);
            shiftHooks().rebuildRadar();
        });
        // Step by step until a plane is in the air.
        for (int i = 0; i < 60; ++i)
            steps.push_back([&] {
                if (plane) return;
                for (Plane& p : airspace.planes)
                    if (p.inPlay && p.startTime && p.state == AIRBORNE) plane = &p;
                if (!plane) {
                    plat::advanceClock(400);
                    skipAhead();
                    return;
                }
                seen.planeFound = running == 1;
                routeBefore = plane->legs[plane->leg];
                selectIntoPanel(plane);
            });
        // Heading mode: a turn to 225 and 9,000 ft, clicked, and the hand over the compass.
        // A moved mouse is seen by the next step, once its message has been dispatched.
        steps.push_back([&] {
            if (!plane) return;
            clickPanel(25, 50);
            clickPanel(130, 12);
            hover(46, 20);
        });
        steps.push_back([&] {
            if (!plane) return;
            seen.handOverCompass = wm::currentCursor() == handCursor();
            seen.headingAfterClick = PendingOrder.heading;
            seen.altAfterClick = PendingOrder.alt;
            // The 225 needle: three diagonal lines down to the lower left.
            for (int k = 0; k < 20; ++k)
                seen.needlePixels += orangeIn({47 - k, 36 + k, 48 - k, 37 + k}) + orangeIn({46 - k, 36 + k, 47 - k, 37 + k}) +
                                     (k < 19 ? orangeIn({45 - k, 36 + k, 46 - k, 37 + k}) : 0);
            seen.otherNeedlePixels = orangeIn({60, 34, 75, 37}) + orangeIn({46, 9, 48, 30});  // 90 and 0
            seen.markerPixels = orangeIn({113, 93 - 9 * 9, 150, 93 - 9 * 9 + 3});
            look("panel-heading-" + size + ".png");
            clickPanel(10, 80);  // the VOR button: direct to the first object
            hover(46, 20);
        });
        // Direct-to mode: the arrow over the compass, the hand over the arrows.
        steps.push_back([&] {
            if (!plane) return;
            seen.targetAfterVor = PendingOrder.target;
            seen.vorPressedPixels = orangeIn({6, 78, 14, 86});
            seen.arrowOverCompassInDirect = wm::currentCursor() == arrowCursor();
            hover(85, 77);
        });
        steps.push_back([&] {
            if (!plane) return;
            seen.handOverArrow = wm::currentCursor() == handCursor();
            look("panel-direct-" + size + ".png");
            clickPanel(85, 77);  // back from the first object: the holding pattern
        });
        steps.push_back([&] {
            if (!plane) return;
            seen.targetAfterUp = PendingOrder.target;
            seen.holdAfterUp = PendingOrder.hold;
            seen.holdIndex = HOLD_INDEX();
            look("panel-hold-" + size + ".png");
            clickPanel(60, 15);  // the compass: heading mode again
        });
        steps.push_back([&] {
            if (!plane) return;
            seen.targetAfterCompass = PendingOrder.target;
            const RouteLeg& now = plane->legs[plane->leg];
            seen.panelClicksExecuteNothing = now.heading == routeBefore.heading && now.alt == routeBefore.alt &&
                                             now.target == routeBefore.target;
            endShift();
            altF4();
        });
        EXPECT_EQ(run(), 0);
        EXPECT_FALSE(ranOut);
        return seen;
    }
};

void expectAComposedOrder(const PanelProgramTest::Seen& seen) {
    EXPECT_TRUE(seen.madeInOrder);
    EXPECT_TRUE(seen.placed);
    ASSERT_TRUE(seen.planeFound);
    EXPECT_TRUE(seen.handOverCompass);
    EXPECT_EQ(seen.headingAfterClick, 225);
    EXPECT_EQ(seen.altAfterClick, 9);
    EXPECT_EQ(seen.needlePixels, 20 + 20 + 19);  // the 225 needle's three lines
    EXPECT_EQ(seen.otherNeedlePixels, 0);
    EXPECT_EQ(seen.markerPixels, 3 * 37);
    EXPECT_EQ(seen.targetAfterVor, 0);
    EXPECT_GT(seen.vorPressedPixels, 30);
    EXPECT_TRUE(seen.arrowOverCompassInDirect);
    EXPECT_TRUE(seen.handOverArrow);
    EXPECT_EQ(seen.targetAfterUp, seen.holdIndex);
    EXPECT_EQ(seen.holdAfterUp, 1);
    EXPECT_EQ(seen.targetAfterCompass, -1);
    EXPECT_TRUE(seen.panelClicksExecuteNothing);
}

}  // namespace

TEST_F(PanelProgramTest, AShiftAt1024ComposesAnOrderThroughThePanel) {
    writeOptionsFile("Resolution=3\n");
    expectAComposedOrder(playShift("apt/boston10.apt", "1024"));
}

TEST_F(PanelProgramTest, AShiftAt800ComposesAnOrderThroughThePanel) {
    writeOptionsFile("Resolution=2\n");
    expectAComposedOrder(playShift("apt/boston8.apt", "800"));
}

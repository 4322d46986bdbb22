// The demo and the hint key in the whole program under the headless backend: the demo
// starts after a minute of virtual time without input (or at once with --demo), plays with
// the controller's orders and stops at the first key, recording nothing; the hint composes
// the controller's order in the panel without paying for it. With QV_LOOK_DIR set, the
// screen of the running demo is written there as demo.png.
#include "ui_main/program_fixture.h"

#include <cstdlib>
#include <cstring>

#include "app/attract.h"
#include "app/layout.h"
#include "app/shift_settings.h"
#include "autopilot/controller.h"
#include "control/orders.h"
#include "platform/windows/clock.h"
#include "platform/windows/keys.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/orders.h"
#include "support/util.h"

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct DemoProgramTest : ProgramFixture {
    // What the run showed, checked once the program has ended.
    struct Seen {
        int startedAfterMs = -1;      // virtual time from the first wait to the demo
        bool runningInDemo = false;   // a shift ran under it
        bool captionShown = false;
        bool ordersGiven = false;     // the controller gave some
        bool gameMusic = false;
        bool stoppedByKey = false;    // the key ended it and the shift
        bool idleMusicAgain = false;
        std::string hiscoreAfter, optionsAfter;
    };

    // Waits up to `seconds` of virtual time for the demo, then plays some of its steps,
    // then presses a key.
    Seen watchDemo(int seconds, const char* picture = nullptr) {
        Seen seen;
        uint32_t t0 = 0;
        steps.push_back([&] { t0 = plat::clockMs(); });
        // Each step that does nothing lets the loop's own wait move the clock.
        for (int i = 0; i < seconds * 4; ++i)
            steps.push_back([&] {
                if (seen.startedAfterMs < 0 && demoRunning()) seen.startedAfterMs = int(plat::clockMs() - t0);
            });
        for (int i = 0; i < 60; ++i)
            steps.push_back([&] {
                if (!demoRunning()) return;
                seen.runningInDemo = running == 1;
                plat::advanceClock(400);
                skipAhead();
            });
        steps.push_back([&] {
            if (!demoRunning()) return;
            seen.captionShown = false;
            // The caption: its black box on the screen, over the radar's corner.
            for (wm::WindowId child : wm::childrenOf(mainWindow)) {
                if (wm::windowText(child) != "DEMO" || !wm::isWindowVisible(child)) continue;
                const Rect r = wm::windowRect(child);
                seen.captionShown = r.left >= screenLayout().radar.left && headless::screenPixel(r.left + 2, r.top + 2) == 0;
            }
            seen.ordersGiven = airspace.freeOrders < airspace.planeCount * 5;
            seen.gameMusic = countPieces("mci/game.mci") > 0;
            const char* dir = std::getenv("QV_LOOK_DIR");
            if (dir && picture) headless::saveScreenPng(std::string(dir) + "/" + picture);
            headless::pressKey(wm::VK_SPACE, ' ');
        });
        steps.push_back([&] {
            seen.stoppedByKey = !demoRunning() && running == 0;
            seen.idleMusicAgain = countPieces("mci/idle.mci") > 0;
            seen.hiscoreAfter = fileText(folder / "hiscore.dat");
            seen.optionsAfter = fileText(iniFile());
        });
        steps.push_back(altF4);
        run();
        return seen;
    }
};

TEST_F(DemoProgramTest, StartsAfterAMinuteWithoutInputAndAKeyEndsItRecordingNothing) {
    writeOptionsFile("AttractMode=1\nMusic=1\n");
    const std::string hiscoreBefore = fileText(folder / "hiscore.dat");
    const std::string optionsBefore = fileText(iniFile());
    const Seen seen = watchDemo(75, "demo.png");
    EXPECT_GE(seen.startedAfterMs, int(DEMO_AFTER_IDLE_MS));
    EXPECT_LE(seen.startedAfterMs, int(DEMO_AFTER_IDLE_MS) + 1100);
    EXPECT_TRUE(seen.runningInDemo);
    EXPECT_TRUE(seen.captionShown);
    EXPECT_TRUE(seen.ordersGiven);
    EXPECT_TRUE(seen.gameMusic);
    EXPECT_TRUE(seen.stoppedByKey);
    EXPECT_TRUE(seen.idleMusicAgain);
    EXPECT_EQ(hiscoreBefore, seen.hiscoreAfter);
    EXPECT_EQ(optionsBefore, seen.optionsAfter);
}

TEST_F(DemoProgramTest, StartsAtOnceWithTheDemoFlag) {
    commandLine = "/NOSPLASH --demo";
    const Seen seen = watchDemo(2);
    EXPECT_GE(seen.startedAfterMs, 0);
    EXPECT_LT(seen.startedAfterMs, 1100);
    EXPECT_TRUE(seen.captionShown);
    EXPECT_TRUE(seen.stoppedByKey);
}

TEST_F(DemoProgramTest, AttractModeOffWaitsForever) {
    writeOptionsFile("AttractMode=0\n");
    int demoSeen = 0;
    for (int i = 0; i < 400; ++i) steps.push_back([&] { demoSeen += demoRunning() ? 1 : 0; });
    uint32_t t0 = 0, t1 = 0;
    steps.insert(steps.begin(), [&] { t0 = plat::clockMs(); });
    steps.push_back([&] { t1 = plat::clockMs(); });
    steps.push_back(altF4);
    run();
    EXPECT_GT(t1 - t0, 2 * DEMO_AFTER_IDLE_MS);
    EXPECT_EQ(0, demoSeen);
}

TEST_F(DemoProgramTest, TheHintComposesTheControllersOrderWithoutPaying) {
    struct Hinted {
        bool found = false;
        ControllerOrder order;
        int freeBefore = -1, freeAfter = -2, scoreBefore = -1, scoreAfter = -2;
        RouteLeg expected{}, pending{};
        bool selectedIt = false, routeKept = false;
    } h;
    Plane routeBefore{};
    steps.push_back([&] {
        airspace.settings = shiftSettings();
        ASSERT_TRUE(loadAirport(airspace, dataPath("apt/boston8.apt")));
        std::strcpy(airspace.controllerName, "Mary");
        resetClock();
        newShift(airspace, SKILL_EASY);
        running = 1;
        ASSERT_TRUE(shiftHooks().rebuildRadar);
        shiftHooks().rebuildRadar();
    });
    // Step by step until the controller has an order for an airborne plane.
    for (int i = 0; i < 80; ++i)
        steps.push_back([&] {
            if (h.found || !running) return;
            for (const ControllerOrder& o : chooseOrders(airspace, gameTime)) {
                if (o.takeoff) continue;
                h.found = true;
                h.order = o;
                break;
            }
            if (!h.found) {
                plat::advanceClock(400);
                skipAhead();
                return;
            }
            Plane& p = airspace.planes[size_t(h.order.plane)];
            h.expected = composedOrder(airspace, p, h.order.alt, h.order.heading, h.order.speed, h.order.target);
            routeBefore = p;
            h.freeBefore = airspace.freeOrders;
            h.scoreBefore = airspace.score;
            headless::pressKey('H', 'h');
        });
    steps.push_back([&] {
        if (!h.found) return;
        Plane& p = airspace.planes[size_t(h.order.plane)];
        h.selectedIt = selectedPlane == &p && p.selected == 1;
        h.pending = PendingOrder;
        h.freeAfter = airspace.freeOrders;
        h.scoreAfter = airspace.score;
        h.routeKept = std::memcmp(routeBefore.legs, p.legs, sizeof p.legs) == 0 && routeBefore.leg == p.leg;
    });
    steps.push_back(altF4);
    run();
    ASSERT_TRUE(h.found);
    EXPECT_TRUE(h.selectedIt);
    EXPECT_EQ(std::vector<int>({h.expected.alt, h.expected.heading, h.expected.speed, h.expected.target,
                                h.expected.hold}),
              std::vector<int>({h.pending.alt, h.pending.heading, h.pending.speed, h.pending.target, h.pending.hold}));
    EXPECT_EQ(h.freeBefore, h.freeAfter);
    EXPECT_EQ(h.scoreBefore, h.scoreAfter);
    EXPECT_TRUE(h.routeKept) << "the hint executes nothing";
}

}  // namespace

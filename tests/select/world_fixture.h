#pragma once
// A small world of planes for the strips and the selection, without any window: the
// screen's rows, a running shift, a few map objects, and planes made to order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "control/orders.h"
#include "displays/flight_panel.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

// Selection, lit row and panel agree: at most one plane flagged and the panel showing it,
// and at most one selector lit, on the selected plane's row when that is shown, else on
// no row or an announced one (those light theirs too).
inline void expectSelectionConsistent() {
    int flagged = 0, index = -1;
    for (int i = 0; i < airspace.planeCount; ++i)
        if (airspace.planes[size_t(i)].selected) ++flagged, index = i;
    EXPECT_LE(flagged, 1);
    EXPECT_LE(std::count(std::begin(slotLit), std::end(slotLit), 1), 1);
    int lit = -1;
    for (int i = 0; i < MAX_STRIP_ROWS; ++i)
        if (slotLit[i]) lit = i;
    EXPECT_EQ(selectedPlane, index < 0 ? nullptr : &airspace.planes[size_t(index)]);
    if (index >= 0 && slotOfPlane(index) >= 0) {
        EXPECT_EQ(lit, slotOfPlane(index));
    } else if (lit >= 0) {
        const int shown = planeInSlot(lit);
        EXPECT_TRUE(shown >= 0 && airspace.planes[size_t(shown)].announced) << "lit row " << lit;
    }
}

struct WorldFixture : ::testing::Test {
    void SetUp() override {
        running = 1;
        slotCount = 14;
        radarGeometry = radarGeometryFor(1024);
        airspace.objectTable.assign(4, MapObject{});
        setObject(0, "04R", "Runway 4 Right", true);
        setObject(1, "ELM", "Elm Street", false);
        setObject(2, "BOS", "Boston", false);
        setObject(3, "FAX", "Fairfax", false);
        airspace.objects = airspace.objectTable.data();
        airspace.objectCount = 4;
        airspace.selectedColour = rgb(255, 255, 255);
        airspace.planeColour = rgb(0, 200, 255);
        gameTime = 600;
        panelEditTime = 0;
    }
    void TearDown() override {
        clearPanelPlane();
        airspace.planes.clear();
        airspace.planeCount = 0;
        airspace.objectTable.clear();
        airspace.objects = nullptr;
        airspace.objectCount = 0;
        airspace.stripListCount = 0;
        std::fill(std::begin(slotPlane), std::end(slotPlane), -1);
        std::fill(std::begin(slotLit), std::end(slotLit), 0);
        stripScroll = 0;
        gameTime = 0;
        panelEditTime = 0;
        running = 0;
    }

    void setObject(int n, const char* name, const char* longName, bool runway) {
        MapObject& o = airspace.objectTable[size_t(n)];
        std::strcpy(o.name, name);
        std::strcpy(o.longName, longName);
        o.isRunway = runway;
        o.isVor = !runway;
    }

    // An airborne plane from the edge at cell (x, y), entered at `sched`, listed.
    Plane& addPlane(int x, int y, int sched = 300) {
        Plane p{};
        p.inPlay = 1;
        p.startTime = sched;
        p.schedTime = sched;
        p.origin = -1;
        p.dest = 1;
        std::snprintf(p.callSign, sizeof p.callSign, "QV%d", int(airspace.planes.size() % 1000));
        p.legCount = 1;
        p.legs[0] = RouteLeg{x, y, 5, 90, 0, -1, 0};
        airspace.planes.push_back(p);
        airspace.planeCount = int(airspace.planes.size());
        return airspace.planes.back();
    }

    // Counts the listed planes as the rules do at a step, then fills the rows.
    void recount() {
        airspace.stripListCount = int(std::count_if(airspace.planes.begin(), airspace.planes.end(), listedPlane));
        refreshFlightStrips();
    }

    // The panel painted as its window would, into `panel`.
    Bitmap panel{139, 541};
    void paint() {
        plat::DrawContext dc(panel);
        composeFlightPanel(dc, {0, 0, panel.width, panel.height});
    }

    static int litRow() {
        for (int i = 0; i < MAX_STRIP_ROWS; ++i)
            if (slotLit[i]) return i;
        return -1;
    }
    static int selectedIndex() {
        for (int i = 0; i < airspace.planeCount; ++i)
            if (airspace.planes[size_t(i)].selected) return i;
        return -1;
    }
    // Selection, lit row and panel agree: one plane flagged, the panel showing it, and the
    // lit selector on its row (or none when it has no row).
    static void expectConsistent() {
        const int flagged = int(std::count_if(airspace.planes.begin(), airspace.planes.end(),
                                              [](const Plane& p) { return p.selected != 0; }));
        EXPECT_LE(flagged, 1);
        EXPECT_LE(std::count(std::begin(slotLit), std::end(slotLit), 1), 1);
        const int index = selectedIndex();
        if (index < 0) {
            EXPECT_EQ(selectedPlane, nullptr);
            return;
        }
        EXPECT_EQ(selectedPlane, &airspace.planes[size_t(index)]);
        EXPECT_EQ(litRow(), slotOfPlane(index));
    }
};

#pragma once
// The radar on the headless display: a bare main window of the game's size with the radar
// made inside it from the shipped data, an empty airspace, and helpers for planes, map
// objects and the pixels the radar's rules name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "radar/radar.h"
#include "sim/gametime.h"
#include "support/util.h"

class RadarTest : public ::testing::Test {
protected:
    static constexpr const char* MAIN_CLASS = "Test_RadarMain";
    wm::WindowId main = 0;
    int savedOptions[6] = {};

    // The screen width of the test; the 800 x 600 cases override it.
    virtual int width() const { return 1024; }

    void SetUp() override {
        wm::backend::resetAll();
        ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
        screenWidth = width();
        screenHeight = width() == 1024 ? 768 : 600;
        ASSERT_TRUE(display::initDisplay(screenWidth, screenHeight, false));
        plat::useVirtualClock(50000);
        programFolder = std::string(QV_GAME_DIR) + "/";
        ASSERT_TRUE(wm::registerClass({MAIN_CLASS, wm::defaultWindowProc, nullptr, false}));
        main = wm::createWindow(MAIN_CLASS, "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, screenWidth, screenHeight});
        ASSERT_NE(main, 0);
        ASSERT_TRUE(createRadarWindow(main));
        int* options[6] = {&ShowGrid, &MapDetails, &ShowRoutes, &StormTrak, &RadarSweep, &AutoSelect};
        for (int i = 0; i < 6; ++i) savedOptions[i] = *options[i];
        ShowGrid = 0, MapDetails = 1, ShowRoutes = 1, StormTrak = 1, RadarSweep = 1;
        clearWorld();
        sweepX = sweepY = sweepOutward = sweepFresh = 0;
        lastSweepTick = plat::clockMs();
        lastRadarSecond = 0;
        gameTime = 0;
        running = 0;
        paused = 0;
    }

    void TearDown() override {
        destroyRadarWindow();
        int* options[6] = {&ShowGrid, &MapDetails, &ShowRoutes, &StormTrak, &RadarSweep, &AutoSelect};
        for (int i = 0; i < 6; ++i) *options[i] = savedOptions[i];
        clearWorld();
        running = paused = gameTime = 0;
        wm::backend::resetAll();
        display::closeDisplay();
    }

    static void clearWorld() {
        airspace.objectTable.clear();
        airspace.objects = nullptr;
        airspace.objectCount = 0;
        airspace.planes.clear();
        airspace.planeCount = 0;
        airspace.storms.clear();
        airspace.stormCount = 0;
        airspace.score = 0;
        airspace.planeColour = rgb(255, 255, 255);
        airspace.selectedColour = rgb(0, 255, 255);
        airspace.routeColour = rgb(0, 0, 255);
    }

    // Map objects for the background.
    static MapObject vor(const char* name, int x, int y, int place) {
        MapObject o{};
        std::memcpy(o.name, name, std::min<size_t>(std::strlen(name), 3));
        o.pixelX = uint16_t(x), o.pixelY = uint16_t(y);
        o.isVor = 1;
        o.labelColour = rgb(255, 0, 255);
        o.symbolColour = rgb(0, 255, 0);
        o.labelPlace = int16_t(place);
        return o;
    }
    static MapObject runway(const char* name, int x, int y, int heading, Colour colour) {
        MapObject o = vor(name, x, y, 3);
        o.isVor = 0, o.isRunway = 1;
        o.heading = uint16_t(heading);
        o.runwayColour = colour;
        return o;
    }
    static void setObjects(const std::vector<MapObject>& objects) {
        airspace.objectTable = objects;
        airspace.objects = airspace.objectTable.empty() ? nullptr : airspace.objectTable.data();
        airspace.objectCount = int(objects.size());
    }

    // A started, airborne plane in cell (x, y) at `alt` on `heading`, flying on heading.
    static Plane plane(const char* callSign, int x, int y, int heading = 90, int alt = 7) {
        Plane p{};
        p.inPlay = 1;
        p.startTime = 15;
        p.state = AIRBORNE;
        std::memcpy(p.callSign, callSign, std::min<size_t>(std::strlen(callSign), 7));
        p.legs[0] = {x, y, alt, heading, 0, -1, 0};
        p.legCount = 1;
        return p;
    }
    static void setPlanes(const std::vector<Plane>& planes) {
        airspace.planes = planes;
        airspace.planeCount = int(planes.size());
    }

    // The radar's client top-left on the screen.
    Point radarOrigin() const { return wm::clientToScreen(radarWindow, {0, 0}); }
    // A pixel of the screen picture at radar coordinates.
    Pixel onScreen(int x, int y) const {
        Point o = radarOrigin();
        return wm::screen().at(o.x + x, o.y + y);
    }

    // Takes and dispatches messages until the queue is dry (paints included).
    static void pump() {
        wm::Message m;
        while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) wm::dispatchMessage(m);
    }

    // The background composed with what the test set, and one full frame painted.
    void composeAndPaint(const Bitmap& picture = Bitmap()) {
        composeRadarBackground(picture);
        ASSERT_TRUE(radarBackground.has_value());
        wm::invalidateRect(radarWindow);
        pump();
    }

    // The bounding box of the pixels within `area` of a surface for which `pick` holds
    // (empty: none).
    template <class Pick>
    static Rect boxWhere(const Surface& s, Rect area, Pick pick) {
        Rect box{};
        bool any = false;
        for (int y = std::max(0, area.top); y < std::min(s.height, area.bottom); ++y)
            for (int x = std::max(0, area.left); x < std::min(s.width, area.right); ++x) {
                if (!pick(s.at(x, y))) continue;
                if (!any) box = {x, y, x + 1, y + 1};
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
                any = true;
            }
        return box;
    }
    // The same for one exact colour.
    static Rect boxOf(const Surface& s, Pixel c, Rect area) {
        return boxWhere(s, area, [c](Pixel p) { return p == c; });
    }
    // Text is smoothed: its ink is every pixel of its hue, however faint. These tell
    // the ink of magenta labels, green score text and white or grey text on black.
    static bool magentaInk(Pixel p) { return (p >> 16) > 0 && ((p >> 8) & 0xFF) == 0 && (p >> 16) == (p & 0xFF); }
    static bool greenInk(Pixel p) { return ((p >> 8) & 0xFF) > 0 && (p >> 16) == 0 && (p & 0xFF) == 0; }
    static bool greyInk(Pixel p) { return (p & 0xFF) > 0 && (p >> 16) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF); }
};

class RadarTest800 : public RadarTest {
protected:
    int width() const override { return 800; }
};

#pragma once
// A player's hand on a running shift: orders given only by clicks and keys at the places
// the screen shows them. The plane is picked by a click on its radar symbol (or on its
// strip's selector when another plane's box covers it), the order composed with the
// keypad, the control panel or the plane menu, and sent with Enter or the EXEC button.
// Each call of `act` makes one input and looks at the screen again before the next, so a
// click that did not do what it should is seen at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/game.h"
#include "app/layout.h"
#include "control/orders.h"
#include "control/strip_selection.h"
#include "displays/flight_panel.h"
#include "platform/controls/menu.h"
#include "platform/headless/headless.h"
#include "platform/windows/keys.h"
#include "platform/windows/window.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "sim/orders.h"

namespace hand {

// How an order is composed: the keypad and letter keys then Enter; clicks on the control
// panel then its EXEC button; or the keys until one item of the plane menu finishes it.
enum class Way { Keys, Panel, Menu };

// The menu's commands (resource 156): headings by 45 degrees, objects, altitudes, speeds.
constexpr int MENU_HEADING = 4053, MENU_OBJECT = 4061, MENU_ALTITUDE = 4092, MENU_SLOW = 4103, MENU_HOLD = 4106;

// Points inside the control panel's parts, in the panel's own pixels.
struct PanelPoints {
    // Inside each heading's part of the compass rose, 0 to 315 by 45 degrees; the straight
    // headings' thin bars lie inside the quadrants and are hit first.
    static Point heading(int h) {
        static constexpr Point points[8] = {{46, 20}, {60, 15}, {62, 35}, {60, 50},
                                            {46, 50}, {25, 50}, {32, 35}, {25, 15}};
        return points[(h / 45) & 7];
    }
    static Point altitude(int a) { return {136, (10 - a) * 9 + 4}; }
    static Point speed(int s) { return {97, s == 1 ? 15 : s == 0 ? 35 : 55}; }
    static constexpr Point vorButton{10, 81};
    static constexpr Point previousTarget{84, 77};
    static constexpr Point nextTarget{84, 87};
};

inline Point mainToScreen(Point client) { return wm::clientToScreen(mainWindow, client); }
inline Point rectCentre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
inline void clickScreen(Point p, headless::Button b = headless::LEFT) { headless::click(p.x, p.y, b); }
inline void clickPanel(Point inPanel) {
    const Rect& panel = screenLayout().controlPanel;
    clickScreen(mainToScreen({panel.left + inPanel.x, panel.top + inPanel.y}));
}

// The plane of a call sign, as its strip and tag show it; -1 when the shift has none.
inline int planeCalled(const std::string& callSign) {
    for (size_t i = 0; i < airspace.planes.size(); ++i)
        if (airspace.planes[i].callSign == callSign) return int(i);
    return -1;
}

// A screen point where a left click selects plane `index`: inside its hit box, inside the
// radar window and in no box of a clickable plane earlier in the array (that one would
// win). None when every such point is covered.
inline std::optional<Point> radarPointFor(int index) {
    const int cell = radarGeometry.cellPixels;
    const Rect box = planeHitBox(airspace.planes[size_t(index)], cell);
    const Rect radar = wm::clientRect(radarWindow);
    // Nearest the symbol first.
    std::optional<Point> best;
    int bestDistance = 1 << 30;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (x < radar.left || y < radar.top || x >= radar.right || y >= radar.bottom) continue;
            bool covered = false;
            for (int j = 0; j < index && !covered; ++j) {
                const Plane& q = airspace.planes[size_t(j)];
                covered = clickablePlane(q) && planeHitBox(q, cell).contains({x, y});
            }
            const int d = (x - box.left - 4) * (x - box.left - 4) + (y - box.top - 10) * (y - box.top - 10);
            if (!covered && d < bestDistance) {
                bestDistance = d;
                best = Point{x, y};
            }
        }
    if (!best) return std::nullopt;
    return wm::clientToScreen(radarWindow, *best);
}

// The order's five composed values.
inline bool sameComposition(const RouteLeg& a, const RouteLeg& b) {
    return a.alt == b.alt && a.heading == b.heading && a.speed == b.speed && a.target == b.target && a.hold == b.hold;
}

// The plane-menu command that turns `pending` into `want` in one item, or 0.
inline int menuCommandFor(const RouteLeg& pending, const RouteLeg& want, bool heavy) {
    auto with = [&](auto change) {
        RouteLeg l = pending;
        change(l);
        return sameComposition(l, want);
    };
    if (with([&](RouteLeg& l) { l.alt = want.alt; })) return MENU_ALTITUDE + want.alt;
    if (!heavy && with([&](RouteLeg& l) { l.speed = want.speed; })) return MENU_SLOW + want.speed + 1;
    if (with([&](RouteLeg& l) {
            l.heading = want.heading;
            l.target = -1;
        }))
        return MENU_HEADING + want.heading / 45;
    if (want.target != -1 && with([&](RouteLeg& l) {
            l.target = want.target;
            l.hold = want.hold;
        }))
        return want.hold ? MENU_HOLD : MENU_OBJECT + want.target;
    return 0;
}

// The submenu of the "Plane" menu that holds command `id`.
inline int submenuOf(int id) {
    if (id >= MENU_HEADING && id < MENU_OBJECT) return 0;
    if ((id >= MENU_OBJECT && id <= MENU_ALTITUDE) || id == MENU_HOLD) return 1;
    if (id > MENU_ALTITUDE && id < MENU_SLOW) return 2;
    return 3;
}

inline int popupIndexOf(wm::WindowId popup, int id) {
    if (auto items = ui::popupItems(popup))
        for (size_t i = 0; i < items->size(); ++i)
            if ((*items)[i].kind == ui::MenuItem::Command && (*items)[i].id == id) return int(i);
    return -1;
}
inline Point popupPoint(wm::WindowId popup, int index) {
    const Rect wr = wm::windowRect(popup);
    return rectCentre(ui::popupItemRect(popup, index).offset(wr.left, wr.top));
}

// Gives one order by hand, one input per call of act().
struct OrderByHand {
    int plane = -1;
    int alt = 0, heading = 0, speed = 0, target = -1;  // target objectCount: the hold
    Way way = Way::Keys;
    OrderByHand(int plane_, int alt_, int heading_, int speed_, int target_, Way way_)
        : plane(plane_), alt(alt_), heading(heading_), speed(speed_), target(target_), way(way_) {}
    bool done = false;
    bool byMenu = false;  // finished by an item of the plane menu
    int inputs = 0;
    std::string failure;  // set when the hand could not give it

    // One input; done once the order was sent.
    void act() {
        ++inputs;
        if (inputs > 60) return fail("no way to give it in 60 inputs");
        Plane& p = airspace.planes[size_t(plane)];
        if (menuCommand) return menuStep();
        if (selectedPlane != &p) return select(p);
        if (p.state != AIRBORNE) return exec();
        const RouteLeg want = composedOrder(airspace, p, alt, heading, speed, target);
        const RouteLeg& now = PendingOrder;
        if (way == Way::Menu) {
            if (const int id = menuCommandFor(now, want, p.heavy != 0)) {
                if (auto at = radarPointFor(plane)) {
                    menuCommand = id;
                    menuStage = 0;
                    byMenu = true;
                    return clickScreen(*at, headless::RIGHT);
                }
            }
        }
        const bool keys = way != Way::Panel;
        if (now.heading != want.heading)
            return keys ? key(numpadFor(want.heading)) : clickPanel(PanelPoints::heading(want.heading));
        if (want.target == -1 && now.hold != want.hold) {
            // The hold flag outlives heading mode: through the target mode and back.
            if (now.target == -1) return toggle(keys);
            if (want.hold != (now.target == airspace.objectCount ? 1 : 0)) return stepTarget(keys, !want.hold);
            return toggle(keys);
        }
        if ((want.target == -1) != (now.target == -1)) return toggle(keys);
        if (now.target != want.target) {
            // The shorter way round the objects and the hold.
            const int ring = airspace.objectCount + 1;
            const int forwards = ((want.target - now.target) % ring + ring) % ring;
            return stepTarget(keys, forwards <= ring - forwards);
        }
        if (now.alt != want.alt) {
            if (!keys) return clickPanel(PanelPoints::altitude(want.alt));
            return key(now.alt < want.alt ? wm::VK_SUBTRACT : wm::VK_ADD);  // minus raises
        }
        if (now.speed != want.speed && !p.heavy) {
            if (!keys) return clickPanel(PanelPoints::speed(want.speed));
            return want.speed == 1   ? headless::pressKey('F', 'f')
                   : want.speed == 0 ? headless::pressKey('N', 'n')
                                     : headless::pressKey('S', 's');
        }
        if (!sameComposition(now, want)) return fail("the panel holds another order than the one composed");
        exec();
    }

  private:
    int menuCommand = 0, menuStage = 0;

    void fail(const std::string& why) {
        failure = why;
        done = true;
        headless::mouseMove(5, 5);
    }
    static void key(int vk) { headless::pressKey(vk); }
    static int numpadFor(int h) {
        static const int keys[8] = {wm::VK_NUMPAD8, wm::VK_NUMPAD9, wm::VK_NUMPAD6, wm::VK_NUMPAD3,
                                    wm::VK_NUMPAD2, wm::VK_NUMPAD1, wm::VK_NUMPAD4, wm::VK_NUMPAD7};
        return keys[(h / 45) & 7];
    }
    static void toggle(bool keys) {
        if (keys)
            key(wm::VK_NUMPAD5);
        else
            clickPanel(PanelPoints::vorButton);
    }
    static void stepTarget(bool keys, bool forwards) {
        if (keys)
            key(forwards ? wm::VK_MULTIPLY : wm::VK_DIVIDE);
        else
            clickPanel(forwards ? PanelPoints::nextTarget : PanelPoints::previousTarget);
    }
    void exec() {
        if (way == Way::Panel)
            clickScreen(mainToScreen(rectCentre(screenLayout().execButton)));
        else
            key(wm::VK_RETURN);
        done = true;
    }
    // A click on the radar symbol, else the strip's selector, else the strips scrolled
    // toward the plane's row.
    void select(const Plane& p) {
        if (auto at = radarPointFor(plane)) return clickScreen(*at);
        const int row = slotOfPlane(plane);
        if (row >= 0 && stripRowSelectable(row))
            return clickScreen(mainToScreen(rectCentre(screenLayout().rowSelector(row))));
        if (!clickablePlane(p)) return fail("the plane is nowhere to be clicked");
        int place = 0;  // its place in the strips' list
        for (int j = 0; j < plane; ++j) place += clickablePlane(airspace.planes[size_t(j)]) ? 1 : 0;
        const Rect& arrow = place < stripScroll ? screenLayout().scrollUp : screenLayout().scrollDown;
        clickScreen(mainToScreen(rectCentre(arrow)));
    }
    // The menu opened by the right click: the submenu, then the item (which sends EXEC).
    void menuStep() {
        const auto open = ui::openPopupWindows();
        if (menuStage == 0) {
            if (open.empty()) return fail("the right click opened no plane menu");
            menuStage = 1;
            const Point at = popupPoint(open[0], submenuOf(menuCommand));
            return headless::mouseMove(at.x, at.y);
        }
        if (open.size() < 2) return fail("the plane menu's submenu did not open");
        const int index = popupIndexOf(open[1], menuCommand);
        if (index < 0) return fail("the submenu has no item " + std::to_string(menuCommand));
        clickScreen(popupPoint(open[1], index));
        done = true;
    }
};

}  // namespace hand

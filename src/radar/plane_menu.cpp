// The plane menu a right click on the radar opens: heading, direct course, altitude and
// speed for the plane just selected, its current orders marked.
#include <cstring>
#include <string>

#include "app/game.h"
#include "control/orders.h"
#include "radar/radar.h"
#include "resources/menus.h"

namespace {

// A fixed-size name field as text, even when it fills its field without an end.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

ui::Menu planeMenuFor(const Plane* plane) {
    ui::Menu menu = ui::subMenu(loadMenu(MENU_PLANE), 0);
    // Every map object by its names, runways as well as VORs, in table order.
    for (int n = 0; n < PLANE_MENU_OBJECTS; ++n) {
        if (n < airspace.objectCount && airspace.objects) {
            const MapObject& o = airspace.objects[n];
            ui::setMenuItemText(menu, CMD_PLANE_OBJECT_0 + n, fieldText(o.name) + " - " + fieldText(o.longName));
        } else {
            ui::removeMenuItem(menu, CMD_PLANE_OBJECT_0 + n);
        }
    }
    if (!plane) return menu;
    const RouteLeg& l = plane->legs[plane->leg];
    // A plane flying a course to an object has no heading of its own to mark.
    if (l.target == -1 && l.heading >= 0 && l.heading <= 315 && l.heading % 45 == 0)
        ui::checkMenuItem(menu, CMD_PLANE_HEADING_0 + l.heading / 45, true);
    if (l.alt >= 1 && l.alt <= 10) ui::checkMenuItem(menu, CMD_PLANE_ALTITUDE_BASE + l.alt, true);
    if (l.speed >= -1 && l.speed <= 1) ui::checkMenuItem(menu, CMD_PLANE_NORMAL + l.speed, true);
    if (l.hold) ui::checkMenuItem(menu, CMD_PLANE_HOLD, true);
    else if (l.target >= 0 && l.target < PLANE_MENU_OBJECTS) ui::checkMenuItem(menu, CMD_PLANE_OBJECT_0 + l.target, true);
    return menu;
}

void openPlaneMenu(int x, int y) {
    if (!running) return;
    panelEditTime = 0;
    if (!selectPlaneAt(x, y)) return;
    const ui::Menu menu = planeMenuFor(selectedPlane);
    // The chosen order goes to the main window as a command, which composes and executes it.
    ui::trackPopupMenu(menu, ui::TPM_RIGHTBUTTON, wm::clientToScreen(radarWindow, {x, y}), mainWindow);
    if (radarWindow && wm::isWindow(radarWindow)) wm::setFocus(radarWindow);
}

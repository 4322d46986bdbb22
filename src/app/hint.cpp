#include "app/hint.h"

#include <vector>

#include "app/game.h"
#include "app/main_window.h"
#include "autopilot/controller.h"
#include "control/orders.h"
#include "displays/flight_panel.h"
#include "media/sound.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

namespace {

// Selects plane `index` as a click on it would: its strip brought into view and lit, the
// radar repainted, the plane in the control panel.
void selectForHint(int index) {
    Plane& plane = airspace.planes[size_t(index)];
    if (!plane.selected) {
        playSoundFile("snd/select.snd");
        int listPlace = 0;
        for (int i = 0; i <= index; ++i) listPlace += listedPlane(airspace.planes[size_t(i)]) ? 1 : 0;
        while (slotOfPlane(index) < 0) {
            const int before = stripScroll;
            if (listPlace <= stripScroll) scrollStripsUp();
            else scrollStripsDown();
            if (stripScroll == before) break;
        }
        lightRow(-1);
        deselectAll();
        plane.selected = 1;
        lightRow(slotOfPlane(index));
        if (radarWindow) wm::invalidateRect(radarWindow);
        refreshFlightStrips();
    }
    selectIntoPanel(&plane);
}

}  // namespace

void giveHint() {
    if (!running) return;
    const std::vector<ControllerOrder> orders = chooseOrders(airspace, gameTime);
    if (!orders.empty()) composeInPanel(orders.front());
}

void composeInPanel(const ControllerOrder& order) {
    if (order.plane < 0 || order.plane >= int(airspace.planes.size())) return;
    selectForHint(order.plane);
    // A waiting departure's EXEC is its clearance: nothing to compose.
    if (order.takeoff) return;
    setPendingHeading(order.heading);
    setPendingAltitude(order.alt);
    setPendingSpeed(order.speed);  // a heavy keeps its speed: the guard says no
    if (order.target >= 0) setPendingTarget(order.target);
}

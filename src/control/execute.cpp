#include "control/execute.h"

#include <cstdint>

#include "app/game.h"
#include "app/replay.h"
#include "control/orders.h"
#include "media/sound.h"
#include "sim/airspace.h"
#include "sim/orders.h"
#include "sim/outward.h"

namespace {

void repaintControlPanel() {
    if (!mainWindow) return;
    if (wm::WindowId panel = wm::childById(mainWindow, ID_CONTROL_PANEL)) wm::invalidateRect(panel);
}

// Whether `plane` is one of this shift's planes: a new shift replaces the plane array, and
// a selection that outlived it must not be written through.
bool inThisShift(const Plane* plane) {
    if (airspace.planes.empty()) return false;
    const auto first = reinterpret_cast<uintptr_t>(airspace.planes.data());
    const auto at = reinterpret_cast<uintptr_t>(plane);
    const uintptr_t size = airspace.planes.size() * sizeof(Plane);
    return at >= first && at < first + size && (at - first) % sizeof(Plane) == 0;
}

}  // namespace

void executeOrders() {
    if (!running || !selectedPlane) return;
    if (!inThisShift(selectedPlane)) {
        clearPanelPlane();
        return;
    }
    Plane& plane = *selectedPlane;
    if (!takesOrders(plane)) return;
    panelEditTime = 0;
    playSetClick();
    recordOrder(plane, PendingOrder);
    switch (applyOrder(airspace, plane, PendingOrder)) {
        case ORDER_TAKEOFF:
            repaintControlPanel();
            outward::refreshFlightStrips();
            break;
        case ORDER_HEADING:
        case ORDER_DIRECT:
        case ORDER_HOLD:
            repaintControlPanel();
            break;
        default:
            break;  // paid for, and the panel shows what it showed
    }
}

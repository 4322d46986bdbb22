/*
 * Keeps the selected plane and the order being composed for it, and edits that order one field at
 * a time. Selecting a plane copies its current leg into PendingOrder; the setters and steppers
 * then change only this copy, so the plane flies on as before until the order is executed. Each
 * accepted change ends in composed(), and a refused one returns before anything is altered or
 * heard.
 */
#include "control/orders.h"

#include "app/game.h"
#include "media/sound.h"

Plane* selectedPlane = nullptr;
RouteLeg PendingOrder = {};
int panelEditTime = 0;

namespace {

void repaintControlPanel() {
    if (!mainWindow) return;
    if (wm::WindowId panel = wm::childById(mainWindow, ID_CONTROL_PANEL)) wm::invalidateRect(panel);
}

void enableExec(bool enable) {
    if (!mainWindow) return;
    if (wm::WindowId exec = wm::childById(mainWindow, ID_EXEC_BUTTON)) wm::enableWindow(exec, enable);
}

// The sound and repaint every accepted composing change ends with.
void composed() {
    playControlClick();
    repaintControlPanel();
}

}  // namespace

// A null plane gives false, so callers may use the pointer once this has returned true.
bool acceptsOrders(const Plane* plane) { return plane && plane->inPlay && plane->state == AIRBORNE; }

void selectIntoPanel(Plane* plane) {
    selectedPlane = plane;
    // With no plane, PendingOrder keeps its old contents; acceptsOrders then blocks edits to it.
    if (plane) PendingOrder = plane->legs[plane->leg];
    repaintControlPanel();
    enableExec(plane != nullptr);
}

// Leaves PendingOrder and the planes' `selected` flags alone; deselectAll clears a flag.
void clearPanelPlane() {
    selectedPlane = nullptr;
    repaintControlPanel();
    enableExec(false);
}

int deselectAll() {
    for (int i = 0; i < airspace.planeCount; ++i)
        if (airspace.planes[i].selected) {
            airspace.planes[i].selected = 0;
            return i;
        }
    return -1;
}

void setPendingHeading(int heading) {
    if (!acceptsOrders(selectedPlane)) return;
    PendingOrder.target = -1;
    PendingOrder.heading = heading;
    composed();
}

void setPendingAltitude(int alt) {
    if (!acceptsOrders(selectedPlane)) return;
    PendingOrder.alt = alt;
    composed();
}

void stepPendingAltitude(bool up) {
    if (!acceptsOrders(selectedPlane)) return;
    if (up && PendingOrder.alt < 10) ++PendingOrder.alt;
    if (!up && PendingOrder.alt > 1) --PendingOrder.alt;
    composed();
}

void setPendingSpeed(int speed) {
    // The guard comes first because `heavy` is read through the pointer.
    if (!acceptsOrders(selectedPlane) || selectedPlane->heavy) return;
    PendingOrder.speed = speed;
    composed();
}

void setPendingTarget(int target) {
    if (!acceptsOrders(selectedPlane)) return;
    const bool hold = target == HOLD_INDEX();
    PendingOrder.target = target;
    PendingOrder.hold = hold ? 1 : 0;
    composed();
}

void toggleTargetMode() {
    if (!acceptsOrders(selectedPlane)) return;
    if (PendingOrder.target == -1) {
        PendingOrder.target = 0;
        PendingOrder.hold = 0;
    } else {
        PendingOrder.target = -1;  // the hold flag means nothing in heading mode
    }
    composed();
}

void stepPendingTarget(bool forwards) {
    if (!selectedPlane || !selectedPlane->inPlay) return;
    if (PendingOrder.target == -1) {
        toggleTargetMode();
        return;
    }
    // With 5 objects the holding pattern is 5: forwards goes 4, 5, 0 and backwards goes 0, 5, 4.
    const int hold = HOLD_INDEX();
    if (!forwards) {
        --PendingOrder.target;
        if (PendingOrder.target < 0) PendingOrder.target = hold;
    } else if (PendingOrder.target == hold) {
        PendingOrder.target = 0;
    } else {
        ++PendingOrder.target;
    }
    // Set again after every step, so the flag is 1 only while the target is the holding pattern.
    PendingOrder.hold = PendingOrder.target == hold ? 1 : 0;
    composed();
}

#include "control/strip_selection.h"

#include "app/game.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "control/orders.h"
#include "displays/flight_panel.h"
#include "media/sound.h"

namespace {

// The lit row, or -1 when no selector is lit.
int firstLitRow() {
    for (int i = 0; i < slotCount && i < MAX_STRIP_ROWS; ++i)
        if (slotLit[i]) return i;
    return -1;
}

void repaintRadar() {
    if (!mainWindow) return;
    if (wm::WindowId radar = wm::childById(mainWindow, ID_RADAR)) wm::invalidateRect(radar);
}

// Makes the plane of `row` the selected one: its selector alone lit, its flag set, the
// strips and the radar repainted in their selection colours, the control panel showing it.
void selectRowPlane(int row) {
    const int index = planeInSlot(row);
    if (index < 0 || index >= airspace.planeCount) {
        lightRow(-1);
        deselectAll();
        clearPanelPlane();
        repaintRadar();
        return;
    }
    lightRow(row);
    deselectAll();
    Plane& plane = airspace.planes[size_t(index)];
    plane.selected = 1;
    refreshFlightStrips();
    repaintRadar();
    selectIntoPanel(&plane);
}

}  // namespace

bool stripRowSelectable(int row) {
    const int index = planeInSlot(row);
    return running && index >= 0 && index < airspace.planeCount && !airspace.planes[size_t(index)].announced;
}

void selectStripRow(int row) {
    playSelectClick();
    selectRowPlane(row);
}

void selectNextPlane() {
    int b = firstLitRow();
    if (b < 0) b = 0;
    if (!stripRowSelectable(b)) return;
    const int last = slotCount - 1;
    if (b == last) {
        // The strips move up under the lit selector, which stays on the last row; the plane
        // that came into view below is the next one.
        scrollStripsDown();
        const int lit = firstLitRow();
        if (lit >= 0) b = lit;
        if (b == last) --b;
    }
    // Rows below a selectable one are never only announced (the latest due stand on top);
    // the test keeps the key from ever selecting an announced plane all the same.
    if (planeInSlot(b + 1) < 0 || !stripRowSelectable(b + 1)) return;
    playSelectClick();
    selectRowPlane(b + 1);
}

void selectPreviousPlane() {
    int b = firstLitRow();
    if (b < 0) b = 0;
    if (b == 0 || !stripRowSelectable(b - 1)) return;
    playSelectClick();
    selectRowPlane(b - 1);
}

void scrollStrips(int rows) {
    if (rows < 0) scrollStripsUp();
    if (rows > 0) scrollStripsDown();
}

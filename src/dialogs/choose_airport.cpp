/*
 * Fills a list with the airport names in catalogue order and returns the picked row as the
 * catalogue index. OK and a double-click both end the dialog with the selected row, Cancel ends it
 * with -1, and the caller's result is range-checked once more.
 */
#include "dialogs/choose_airport.h"

#include "platform/controls/dialog.h"
#include "resources/dialogs.h"
#include "sim/airport.h"
#include "app/gfx/window_place.h"

namespace {

constexpr int ID_AIRPORT_LIST = 1007;

// The index of the selected row, -1 when none is.
int chosenRow(wm::WindowId dlg) {
    const int row = ui::listSelection(ui::dialogItem(dlg, ID_AIRPORT_LIST));
    return row == ui::LB_ERR ? -1 : row;
}

intptr_t chooseAirportProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) {
    if (msg == ui::WM_INITDIALOG) {
        wm::WindowId list = ui::dialogItem(dlg, ID_AIRPORT_LIST);
        ui::listReset(list);
        // The row number later serves as the airport index, so the rows must stay in this order.
        for (int i = 0; i < airportCount; ++i) ui::listAddString(list, airportEntryName(i));
        centreWindow(dlg);
        return 1;
    }
    if (msg != wm::WM_COMMAND) return 0;
    const int id = int(wm::loWord(wp));
    const unsigned code = wm::hiWord(wp);
    if (id == IDOK || (id == ID_AIRPORT_LIST && code == ui::LBN_DBLCLK)) {
        // OK with no row selected ends with -1, the same as Cancel.
        ui::endDialog(dlg, chosenRow(dlg));
        return 1;
    }
    if (id == IDCANCEL) {
        ui::endDialog(dlg, -1);
        return 1;
    }
    return 0;
}

}  // namespace

int runChooseAirportDialog(wm::WindowId owner) {
    const int result = ui::dialogBox(loadDialogTemplate(DIALOG_CHOOSE_AIRPORT), owner, chooseAirportProc);
    // A dialog that could not be made is no choice either.
    return result >= 0 && result < airportCount ? result : -1;
}

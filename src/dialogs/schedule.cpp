/*
 * Fills a modal dialog with the planes still in play, their counts by kind, the scores and the
 * shift length. Everything is taken from the airspace once, as the dialog opens, and is not
 * refreshed while it stands. scheduleRow and scheduleCounts work on the airspace they are given
 * and touch no window; fillSchedule puts their results into the controls.
 */
#include "dialogs/schedule.h"

#include <cstring>

#include "app/game.h"
#include "platform/controls/dialog.h"
#include "resources/dialogs.h"
#include "sim/airport.h"
#include "app/gfx/window_place.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

constexpr int ID_LIST = 1007;
constexpr int ID_POSSIBLE_SCORE = 1009;
constexpr int ID_SCORE = 1010;
constexpr int ID_SHIFT_LENGTH = 1012;
constexpr int ID_LANDINGS = 1013;
constexpr int ID_TAKEOFFS = 1014;
constexpr int ID_PASS_THROUGHS = 1015;
// One stop every 32 dialog units: TIME, AIRCRAFT, (empty), ENTRY, EXIT, DESCRIPTION.
constexpr int LIST_TAB_STOP = 32;

// A fixed-size name field as text, even when its 0 is missing.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

void fillSchedule(wm::WindowId dlg) {
    wm::WindowId list = ui::dialogItem(dlg, ID_LIST);
    ui::listReset(list);
    ui::listSetTabStops(list, {LIST_TAB_STOP});
    // Bounded by the array's size as well as planeCount, so a count that is too large cannot read
    // past the end. Rows keep the array's order.
    for (int i = 0; i < airspace.planeCount && i < int(airspace.planes.size()); ++i) {
        const Plane& p = airspace.planes[size_t(i)];
        if (p.inPlay) ui::listAddString(list, scheduleRow(airspace, p));
    }
    ui::setItemInt(dlg, ID_POSSIBLE_SCORE, unsigned(airspace.possibleScore));
    ui::setItemInt(dlg, ID_SCORE, unsigned(airspace.score));
    // Whole minutes only, the rest dropped: 5400 and 5430 both show as 90:00.
    ui::setItemText(dlg, ID_SHIFT_LENGTH, formatText("%d:00", {long(airspace.shiftLength / 60)}));
    const ScheduleCounts counts = scheduleCounts(airspace);
    ui::setItemInt(dlg, ID_TAKEOFFS, counts.takeoffs);
    ui::setItemInt(dlg, ID_PASS_THROUGHS, counts.passThroughs);
    ui::setItemInt(dlg, ID_LANDINGS, counts.landings);
    centreWindow(dlg);
}

intptr_t scheduleProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) {
    switch (msg) {
        case ui::WM_INITDIALOG: fillSchedule(dlg); return 1;  // the default focus: OK
        // Closing the window ends the dialog just as OK does; showSchedule ignores the answer.
        case wm::WM_CLOSE: ui::endDialog(dlg, IDOK); return 1;
        case wm::WM_COMMAND:
            if (wm::loWord(wp) == IDOK) ui::endDialog(dlg, IDOK);
            return 1;  // Escape and the rest: nothing
        default: return 0;
    }
}

}  // namespace

// Builds one row with its columns parted by tabs, matching the list's tab stops. A star after the
// entry or exit name marks a runway.
std::string scheduleRow(const Airspace& world, const Plane& plane) {
    MapObject from, to;
    getObject(world, plane.origin, from);
    getObject(world, plane.dest, to);
    std::string row = formatMinSec(plane.schedTime);
    row += '\t';
    row += fieldText(plane.callSign, sizeof plane.callSign);
    row += "\t\t";
    // An origin of -1 gets dashes, and the looked-up entry object is then left unused.
    if (plane.origin == -1) {
        row += "----";
    } else {
        row += fieldText(from.name, sizeof from.name);
        if (from.isRunway) row += '*';
    }
    row += '\t';
    row += fieldText(to.name, sizeof to.name);
    if (to.isRunway) row += '*';
    row += '\t';
    row += fieldText(to.longName, sizeof to.longName);
    return row;
}

ScheduleCounts scheduleCounts(const Airspace& world) {
    ScheduleCounts counts;
    for (int i = 0; i < world.planeCount && i < int(world.planes.size()); ++i) {
        const Plane& p = world.planes[size_t(i)];
        if (!p.inPlay) continue;
        MapObject from, to;
        getObject(world, p.origin, from);
        getObject(world, p.dest, to);
        // The tests are independent, so a plane going from runway to runway adds to both counts.
        // Ten planes with two such flights therefore give a total of twelve.
        if (from.isRunway) ++counts.takeoffs;
        if (to.isRunway) ++counts.landings;
        if (!from.isRunway && !to.isRunway) ++counts.passThroughs;
    }
    return counts;
}

void showSchedule() {
    ui::dialogBox(loadDialogTemplate(DIALOG_SCHEDULE), mainWindow, scheduleProc);
}

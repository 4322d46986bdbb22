/*
 * Lets the player type the planes and minutes of a custom shift and works out its bonus. Text from
 * both fields passes through readCustomNumber, which turns anything unusable into 0, and the OK
 * checks then refuse that 0. Calculate only refreshes the bonus shown; the three options change
 * together, and only after every check has passed. Minutes are shown and typed, while CustomSched
 * holds seconds.
 */
#include "dialogs/custom_skill.h"

#include <climits>

#include "platform/controls/dialog.h"
#include "resources/dialogs.h"
#include "sim/airspace.h"
#include "app/gfx/window_place.h"
#include "support/messages.h"
#include "support/options.h"

namespace {

constexpr int ID_PLANES = 1015;
constexpr int ID_MINUTES = 1016;
constexpr int ID_BONUS = 1017;
constexpr int ID_CALCULATE = 1014;

constexpr int MOST_PLANES = 99;
constexpr int MOST_MINUTES = 120;
constexpr int PLANES_PER_MINUTE = 4;

int planesIn(wm::WindowId dlg) { return readCustomNumber(ui::itemText(dlg, ID_PLANES)); }
int minutesIn(wm::WindowId dlg) { return readCustomNumber(ui::itemText(dlg, ID_MINUTES)); }

// The bonus for the fields as typed; a silly number of minutes must not overflow.
int bonusOfFields(int planes, int minutes) {
    // Calculate runs without the OK checks, so minutes can be as large as INT_MAX; the product is
    // formed in 64 bits and then capped.
    const long long seconds = static_cast<long long>(minutes) * 60;
    return bonusFor(planes, seconds > INT_MAX ? INT_MAX : static_cast<int>(seconds));
}

// The OK checks in their order; true when the shift is one the game can hold.
bool customShiftAccepted(int planes, int minutes) {
    if (planes == 0 || planes > MOST_PLANES) {
        showNumberedMessage(37, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (minutes == 0 || minutes > MOST_MINUTES) {
        showNumberedMessage(38, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Tested last, when both numbers are within range: 5 minutes allow 20 planes, and 21 bring
    // message 40.
    if (planes > PLANES_PER_MINUTE * minutes) {
        showNumberedMessage(40, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

intptr_t customSkillProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) {
    if (msg == ui::WM_INITDIALOG) {
        ui::setItemInt(dlg, ID_PLANES, static_cast<unsigned>(CustomPlanes));
        ui::setItemInt(dlg, ID_MINUTES, static_cast<unsigned>(CustomSched / 60));
        ui::setItemInt(dlg, ID_BONUS, static_cast<unsigned>(CustomBonus));
        centreWindow(dlg);
        wm::WindowId planes = ui::dialogItem(dlg, ID_PLANES);
        ui::setEditSelection(planes, 0, -1);
        wm::setFocus(planes);
        // Returning 0 tells the dialog code that the focus has been set here, so it stays on the
        // planes field with its text selected for overtyping.
        return 0;
    }
    if (msg != wm::WM_COMMAND) return 0;
    switch (int(wm::loWord(wp))) {
        case ID_CALCULATE:
            ui::setItemInt(dlg, ID_BONUS, static_cast<unsigned>(bonusOfFields(planesIn(dlg), minutesIn(dlg))));
            return 1;
        case IDOK: {
            const int planes = planesIn(dlg), minutes = minutesIn(dlg);
            // The dialog stays open after a refusal, with the typed text still in its fields.
            if (!customShiftAccepted(planes, minutes)) return 1;
            CustomPlanes = planes;
            CustomSched = minutes * 60;
            // Worked out again: the field shows only what Calculate last gave.
            CustomBonus = bonusFor(planes, minutes * 60);
            ui::endDialog(dlg, IDOK);
            return 1;
        }
        case IDCANCEL: ui::endDialog(dlg, IDCANCEL); return 1;
        default: return 0;
    }
}

}  // namespace

int readCustomNumber(const std::string& text) {
    if (text.empty()) return 0;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // Capped at each digit, so the next multiplication cannot overflow; the loop still runs
        // on, because a later non-digit must make the whole text 0.
        if (value > INT_MAX) value = INT_MAX;
    }
    return static_cast<int>(value);
}

int runCustomSkillDialog(wm::WindowId owner) {
    const int result = ui::dialogBox(loadDialogTemplate(DIALOG_CUSTOM_SKILL), owner, customSkillProc);
    // Any result other than IDOK, a dialog that could not be made included, counts as Cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}

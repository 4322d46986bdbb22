/*
 * Turns a finished shift into a readable account of its score and lets the player pick a moment to
 * replay. debriefOf copies what is needed out of the airspace, debriefLines makes tab-separated
 * rows from that copy, and showDebrief puts the rows into a modal list. A row's position in the
 * list is also its index in the vector, which is how a selection finds its game time. Planes are
 * referred to by index throughout, with -1 for none.
 */
#include "dialogs/debrief.h"

#include <cstring>

#include "app/game.h"
#include "app/gfx/window_place.h"
#include "platform/controls/dialog.h"
#include "resources/dialogs.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/messages.h"
#include "support/util.h"

int Debrief = 1;

namespace {

constexpr int ID_LIST = 1007;
constexpr int ID_SUMMARY = 1020;
constexpr int ID_REPLAY = 1021;
// Stops for: what, plane, where, points (dialog units, as the column labels stand).
const std::vector<int> LIST_TAB_STOPS = {30, 120, 156, 212};

// strnlen stops at the field's end, so a name that fills its field without a closing 0 is still
// read within bounds.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// An index outside the object table gives an empty name, which whereOf takes as nothing to show.
std::string objectNameAt(const Airspace& as, int index) {
    if (index < 0 || index >= as.objectCount) return {};
    MapObject o;
    getObject(as, index, o);
    return fieldText(o.name, sizeof o.name);
}

// to_string brings the minus sign itself, so only gains need one added: 50 becomes "+50", -50
// stays "-50" and 0 has no sign.
std::string signedPoints(int points) { return (points > 0 ? "+" : "") + std::to_string(points); }

// A penalty the score could not pay whole says what it would have been.
std::string pointsText(const ScoreEvent& e) {
    // With 20 points left and a penalty of 50, applied is -20 and asked is -50, which reads "-20
    // (of -50)".
    if (e.applied == e.asked) return signedPoints(e.applied);
    return signedPoints(e.applied) + " (of " + signedPoints(e.asked) + ")";
}

// The kinds of score change in the order the totals list them, with their words.
struct Kind {
    int reason;
    const char* line;    // one change
    const char* total;   // the total of the kind
};
// SCORE_OTHER must stay last, because kindOf falls back to the final entry for a reason it does
// not find.
const Kind KINDS[] = {
    {SCORE_LANDING, "Landed", "Landings"},
    {SCORE_EXIT, "Exited", "Exits"},
    {SCORE_MISSED_APPROACH, "Missed approach", "Missed approaches"},
    {SCORE_FAILED_EXIT, "Failed exit", "Failed exits"},
    {SCORE_LOST, "Lost", "Planes lost"},
    {SCORE_NEAR_MISS, "Near miss", "Near misses"},
    {SCORE_ORDER, "Paid order", "Paid orders"},
    {SCORE_WAITING, "Kept waiting", "Departures kept waiting"},
    {SCORE_BONUS, "Shift bonus", "Shift bonus"},
    {SCORE_OTHER, "Score change", "Other changes"},
};

const Kind& kindOf(int reason) {
    for (const Kind& k : KINDS)
        if (k.reason == reason) return k;
    return KINDS[std::size(KINDS) - 1];
}

std::string row(const std::string& time, const std::string& what, const std::string& plane, const std::string& where,
                const std::string& points) {
    // Empty fields keep their tabs, so the later columns still line up with the four tab stops.
    return time + '\t' + what + '\t' + plane + '\t' + where + '\t' + points;
}

const DebriefShift::PlaneNames& namesOf(const DebriefShift& shift, int plane) {
    // Static because a reference to it is returned; it stands in for an index of -1 or one past
    // the planes, and all its names are empty.
    static const DebriefShift::PlaneNames none;
    return plane >= 0 && plane < int(shift.planes.size()) ? shift.planes[size_t(plane)] : none;
}

// Where a change happened, in words: the runway, the VOR or the other plane.
std::string whereOf(const DebriefShift& shift, const ScoreEvent& e) {
    const DebriefShift::PlaneNames& p = namesOf(shift, e.plane);
    switch (e.reason) {
        case SCORE_LANDING:
        case SCORE_MISSED_APPROACH:
        case SCORE_FAILED_EXIT: return p.to.empty() ? "" : "at " + p.to;
        case SCORE_EXIT: return p.to.empty() ? "" : "by " + p.to;
        case SCORE_WAITING: return p.from.empty() ? "" : "at " + p.from;
        case SCORE_NEAR_MISS: return e.other >= 0 ? "with " + namesOf(shift, e.other).callSign : "";
        default: return {};
    }
}

DebriefLine changeLine(const DebriefShift& shift, const ScoreEvent& e) {
    DebriefLine line;
    line.t = e.t;
    line.scoreChange = true;
    line.points = e.applied;
    line.text = row(formatMinSec(e.t), kindOf(e.reason).line, namesOf(shift, e.plane).callSign, whereOf(shift, e),
                    pointsText(e));
    return line;
}

DebriefLine totalLine(const std::string& what, const std::string& count, const std::string& points) {
    // The count goes in the plane column, which a total has no other use for. Time 0 makes a
    // replay from a total start at the beginning of the shift.
    return DebriefLine{row("", what, count, "", points), 0, false, 0};
}

void fillDebrief(wm::WindowId dlg, const DebriefShift& shift, const std::vector<DebriefLine>& lines, bool canReplay) {
    wm::WindowId list = ui::dialogItem(dlg, ID_LIST);
    ui::listReset(list);
    ui::listSetTabStops(list, LIST_TAB_STOPS);
    // Added in vector order and not sorted here, since showDebrief uses the list's selection
    // directly as an index into the same lines.
    for (const DebriefLine& l : lines) ui::listAddString(list, l.text);
    ui::setItemText(dlg, ID_SUMMARY, debriefSummary(shift));
    wm::enableWindow(ui::dialogItem(dlg, ID_REPLAY), false);
    if (canReplay && !lines.empty()) {
        ui::listSetSelection(list, 0);
        wm::enableWindow(ui::dialogItem(dlg, ID_REPLAY), true);
    }
    centreWindow(dlg);
}

}  // namespace

DebriefShift debriefOf(const Airspace& as) {
    DebriefShift shift;
    shift.events = as.scoreEvents;
    shift.score = as.score;
    shift.possibleScore = as.possibleScore;
    // One entry is pushed for each plane, in array order, so the plane numbers in the score events
    // index shift.planes directly.
    for (const Plane& p : as.planes) {
        DebriefShift::PlaneNames names;
        names.callSign = fieldText(p.callSign, sizeof p.callSign);
        names.from = p.origin >= 0 ? objectNameAt(as, p.origin) : "";
        names.to = objectNameAt(as, p.dest);
        shift.planes.push_back(names);
    }
    const Plane* first = as.planes.data();
    // Turns a plane pointer into its index, the third plane giving 2; null or a pointer outside
    // the array gives -1.
    const auto indexOf = [&](const Plane* p) {
        return p && p >= first && p < first + as.planes.size() ? int(p - first) : -1;
    };
    shift.collidedA = indexOf(as.collidedA);
    shift.collidedB = indexOf(as.collidedB);
    // Stays -1 unless a collided plane was found, and that is what the rows and the summary test
    // for a collision.
    if (shift.collidedA >= 0 || shift.collidedB >= 0) shift.collisionTime = as.lastStepTime;
    return shift;
}

std::vector<DebriefLine> debriefLines(const DebriefShift& shift) {
    std::vector<DebriefLine> lines;
    for (const ScoreEvent& e : shift.events) lines.push_back(changeLine(shift, e));
    if (shift.collisionTime >= 0) {
        const std::string b = namesOf(shift, shift.collidedB).callSign;
        lines.push_back(DebriefLine{row(formatMinSec(shift.collisionTime), "Collision",
                                        namesOf(shift, shift.collidedA).callSign, b.empty() ? "" : "with " + b,
                                        "shift over"),
                                    shift.collisionTime, false, 0});
    }
    // Tested before the blank separator and the totals go in, so it appears only when there was
    // neither a score change nor a collision.
    if (lines.empty()) lines.push_back(DebriefLine{row("", "Nothing scored", "", "", "0"), 0, false, 0});

    lines.push_back(DebriefLine{"", 0, false, 0});
    for (const Kind& k : KINDS) {
        int count = 0, points = 0;
        // Matching through kindOf puts unlisted reasons under SCORE_OTHER. The sum uses applied,
        // so a penalty of 50 cut to 20 counts as -20.
        for (const ScoreEvent& e : shift.events)
            if (kindOf(e.reason).reason == k.reason) {
                ++count;
                points += e.applied;
            }
        if (k.reason == SCORE_BONUS) {
            lines.push_back(totalLine(k.total, "", count ? signedPoints(points) : "none"));
            continue;
        }
        // A change the rules did not name would still be counted, never hidden.
        if (k.reason == SCORE_OTHER && count == 0) continue;
        // Three landings of 100 points each read "x 3" and "+300"; a kind that never occurred
        // reads "none" with no points.
        lines.push_back(totalLine(k.total, count ? "x " + std::to_string(count) : "none", count ? signedPoints(points) : ""));
    }
    lines.push_back(totalLine("Final score", "", std::to_string(shift.score)));
    lines.push_back(totalLine("Possible score", "", std::to_string(shift.possibleScore)));
    return lines;
}

std::string debriefSummary(const DebriefShift& shift) {
    std::string text = "Score " + std::to_string(shift.score) + " of a possible " + std::to_string(shift.possibleScore);
    // Multiplying first keeps the integer division useful: 1999 of 3000 gives 199900 / 3000 = 66,
    // the fraction dropped. The test avoids dividing by zero.
    if (shift.possibleScore > 0) text += " (" + std::to_string(shift.score * 100 / shift.possibleScore) + "%)";
    if (shift.collisionTime >= 0) text += ": the shift ended in a collision";
    return text;
}

int showDebrief(const DebriefShift& shift, bool canReplay) {
    const std::vector<DebriefLine> lines = debriefLines(shift);
    int chosen = -1;
    auto replayFromSelection = [&](wm::WindowId dlg) {
        const int index = ui::listSelection(ui::dialogItem(dlg, ID_LIST));
        // A double click reaches this even while the button is grey, so canReplay is checked again
        // here.
        if (!canReplay || index < 0 || index >= int(lines.size())) return;
        chosen = lines[size_t(index)].t;
        ui::endDialog(dlg, ID_REPLAY);
    };
    auto proc = [&](wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) -> intptr_t {
        switch (msg) {
            case ui::WM_INITDIALOG: fillDebrief(dlg, shift, lines, canReplay); return 1;
            case wm::WM_COMMAND:
                switch (wm::loWord(wp)) {
                    case IDOK:
                    // Escape arrives as IDCANCEL and closes with the same result as OK.
                    case IDCANCEL: ui::endDialog(dlg, IDOK); break;
                    case ID_REPLAY: replayFromSelection(dlg); break;
                    case ID_LIST:
                        // The list reports other events under the same id, and only a double click
                        // may start a replay.
                        if (wm::hiWord(wp) == ui::LBN_DBLCLK) replayFromSelection(dlg);
                        break;
                    default: break;
                }
                return 1;
            default: return 0;
        }
    };
    const int result = ui::dialogBox(loadDialogTemplate(DIALOG_DEBRIEF), mainWindow, proc);
    // Time 0 is a valid choice, so closing without a replay is told apart by -1.
    return result == ID_REPLAY ? chosen : -1;
}

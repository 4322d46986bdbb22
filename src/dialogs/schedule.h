#pragma once
// The Schedule dialog (117): one row for each plane still in play, sorted by its time,
// with the counts of landings, takeoffs and pass-throughs, the scores and the shift length.
// It only reads the airspace.
#include <string>

#include "sim/airspace.h"

// The plane's row of the list: time, callsign, entry, exit and the exit's full name,
// separated by tabs (two after the callsign). Used by the dialog as it opens.
std::string scheduleRow(const Airspace& world, const Plane& plane);

// The planes in play by kind: a departure counts as a takeoff, a plane bound for a runway
// as a landing (both for one that does both), any other as a pass-through.
struct ScheduleCounts {
    unsigned landings = 0;
    unsigned takeoffs = 0;
    unsigned passThroughs = 0;
};
ScheduleCounts scheduleCounts(const Airspace& world);

// Shows the dialog modally over the main window until OK. Called by the Schedule command
// (menu and Ctrl+S), also when no shift runs.
void showSchedule();

#pragma once
// The debrief: once a shift's own closing screens are gone (the high-score table, or the
// memo after a collision), a dialog lists how its score was made, change by change in the
// order they came, then the totals, the bonus and the share of the possible score. A line
// chosen there can be watched again: the shift is replayed from just before it.
#include <string>
#include <vector>

#include "sim/traffic.h"

class Airspace;

// [Options] Debrief: 1 the debrief follows every shift that ends, 0 never.
extern int Debrief;

// What the debrief needs of a shift, copied when it ends (the airspace is cleared after).
struct DebriefShift {
    struct PlaneNames {
        std::string callSign;
        std::string from;  // the runway it departs from, "" for an edge entry
        std::string to;    // the runway it lands on or the VOR it leaves by
    };
    std::vector<ScoreEvent> events;
    std::vector<PlaneNames> planes;  // by plane index
    int score = 0;
    int possibleScore = 0;
    // A collision ends the shift without a score change: its planes and time, -1 none.
    int collidedA = -1, collidedB = -1, collisionTime = -1;
};

// The shift in `airspace` as it ended; a collision's planes from collidedA/B.
DebriefShift debriefOf(const Airspace& airspace);

// One line of the list: its text (tab-separated: time, what, plane, where, points), the
// game time a replay from it starts near (0, the shift's start, for the totals), and for a
// score change the points it made (what a penalty took before the score stopped at 0).
struct DebriefLine {
    std::string text;
    int t = 0;
    bool scoreChange = false;
    int points = 0;
};
std::vector<DebriefLine> debriefLines(const DebriefShift& shift);

// The sentence under the list: "Score 2175 of a possible 3100 (70%)".
std::string debriefSummary(const DebriefShift& shift);

// Shows the debrief modally over the main window until OK or Escape (-1), or until
// "Replay from Here" (or a double click on a line): then the chosen line's game time.
// Without `canReplay` the button stays grey.
int showDebrief(const DebriefShift& shift, bool canReplay);

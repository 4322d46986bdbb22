/*
 * Advances the traffic in steps of 15 game seconds. runShift first runs simulationStep, then
 * lists, starts or nags planes according to their scheduled times, so a newcomer makes its first
 * move in a later step. A step goes over the moving planes twice: moveAndScore judges the position
 * a plane already holds and then flies it on, and reportArrival announces and marks the position
 * it has reached. What is announced at a destination is therefore scored at that plane's next
 * move. The score, the collided pair and the last step time live in the airspace, which lets
 * copies be played ahead quietly.
 */
#include "sim/traffic.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/movement.h"
#include "sim/outward.h"
#include "support/globals.h"
#include "support/messages.h"

int stripListCount = 0;

namespace {

// Ticker kinds.
constexpr int GOOD = 10, FAULT = 11, EMERGENCY = 12, INFO = 13;
// Lamps.
constexpr int GREEN = 0, YELLOW = 1, RED = 2;

// Message numbers of the radio lines.
enum : int {
    // formatMessage fetches the text by these numbers, so they must agree with the string table,
    // and the arguments at a call must follow the order of that text's fields.
    MSG_REQUEST_DEPARTURE = 8,
    MSG_ENTERING = 9,
    MSG_WAITING = 10,
    MSG_STILL_WAITING = 11,
    MSG_IMMEDIATE_DEPARTURE = 12,
    MSG_TOO_HIGH = 13,
    MSG_WRONG_HEADING = 14,
    MSG_LEAVING = 16,
    MSG_LANDING = 17,
    MSG_NEAR_MISS = 18,
    MSG_LOST = 19,
    MSG_EXIT_TOO_LOW = 25,
};

// A name may fill its field with no terminating zero; strnlen stops at the field's width, so such
// a name is taken whole and nothing after it is read.
std::string name(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }
std::string callSignOf(const Plane& p) { return name(p.callSign, sizeof p.callSign); }
std::string objectName(const Airspace& as, int index) {
    MapObject o;
    getObject(as, index, o);
    return name(o.name, sizeof o.name);
}

// The plane's call sign followed by the clip codes of the message.
void speak(const Plane& p, const std::string& codes) {
    outward::playPhrase(name(p.callSignPhrase, sizeof p.callSignPhrase) + codes, p.voice, p.voiceSeed, true);
}

// A voice that a lit lamp of its colour keeps quiet.
void speakUnlessLit(const Plane& p, int lamp, const std::string& codes) {
    if (!outward::lampIsOn(lamp)) speak(p, codes);
}

// Altitude 1 gives character code 39 and altitude 10 gives 48. Outside 1 to 10 the result is
// empty, so the phrase simply goes out without an altitude clip.
std::string altitudeCode(int alt) { return alt >= 1 && alt <= 10 ? std::string(1, char(38 + alt)) : std::string(); }

// Needs an exact match of the grid cell. `o` is filled only when the index is in range, so callers
// must test the result before they read it, as the && chains below do.
bool atObject(const Airspace& as, const Plane& p, int index, MapObject& o) {
    if (index < 0 || index >= as.objectCount) return false;
    getObject(as, index, o);
    const RouteLeg& l = p.legs[p.leg];
    return l.x == o.gridX && l.y == o.gridY;
}

// startTime 0 stands for "not started yet". Clearing inPlay takes a plane out of both passes and
// out of the other planes' conflict checks.
bool started(const Plane& p) { return p.inPlay && p.startTime != 0; }

// An airspace played ahead tells the world nothing.
bool quiet(const Airspace& as) { return as.settings.quiet != 0; }

// First pass for one plane; -1 when it collided.
int moveAndScore(Airspace& as, Plane& p, int t) {
    // The index comes from the plane's address, so `p` must be an element of as.planes, never a
    // copy.
    const int me = int(&p - as.planes.data());
    p.mark = 0;
    RouteLeg& l = p.legs[p.leg];
    // A lost plane leaves before the conflict check and before it moves. The penalty lies outside
    // the quiet test so that a played-ahead airspace scores the same.
    if (inCutCorner(l.x, l.y)) {
        if (!quiet(as)) {
            outward::postTicker(formatMessage(MSG_LOST, {callSignOf(p)}), FAULT);
            if (!outward::lampIsOn(YELLOW)) outward::setLamp(YELLOW);
        }
        changeScore(as, -200, SCORE_LOST, me, t);
        p.inPlay = 0;
        return 0;
    }
    MapObject o;
    // Landing needs the runway's exact heading and altitude 0 or 1. On the right heading at
    // altitude 2 the plane loses 150 points but stays in play and flies on.
    if (atObject(as, p, p.dest, o) && o.isRunway) {
        if (l.heading == o.heading && l.alt <= 1) {
            changeScore(as, +150, SCORE_LANDING, me, t);
            p.inPlay = 0;
        } else {
            changeScore(as, -150, SCORE_MISSED_APPROACH, me, t);
            p.mark = -1;
        }
    }
    if (atObject(as, p, p.dest, o) && !o.isRunway) {
        if (l.alt >= 10) {
            changeScore(as, +75, SCORE_EXIT, me, t);
            p.inPlay = 0;
        } else {
            changeScore(as, -100, SCORE_FAILED_EXIT, me, t);
            p.mark = -1;
        }
    }
    // A plane just scored out still flies this step, and can still be hit.
    if (p.state != AIRBORNE) {
        takeoffStep(as, p);
        return 0;
    }
    // Planes earlier in the list have already moved in this pass, later ones have not. At equal
    // altitude, (10,7) and (11,6) differ by 1 and 1, a near miss; (10,7) and (12,7) do not
    // conflict. The check runs on each plane's own turn, so a pair that stays adjacent can be
    // charged twice in one step.
    for (Plane& q : as.planes) {
        if (&q == &p || !started(q) || q.state != AIRBORNE) continue;
        const RouteLeg& m = q.legs[q.leg];
        if (m.alt != l.alt) continue;
        const int dx = std::abs(m.x - l.x), dy = std::abs(m.y - l.y);
        if (dx == 0 && dy == 0) {
            as.collidedA = &q;
            as.collidedB = &p;
            return -1;
        }
        // The quiet branch makes no random draws, and its score event carries SCORE_OTHER and no
        // plane indexes.
        if (dx <= 1 && dy <= 1 && quiet(as)) {
            changeScore(as, -100);
            p.mark = 2;
        } else if (dx <= 1 && dy <= 1) {
            outward::postTicker(formatMessage(MSG_NEAR_MISS, {callSignOf(p), callSignOf(q)}), EMERGENCY);
            if (!outward::lampIsOn(RED)) {
                speak(p, std::string("8") + (as.draw(100, 0) > 50 ? ";" : ":"));
                speak(q, std::string("8") + (as.draw(100, 0) > 50 ? ";" : ":"));
            }
            changeScore(as, -100, SCORE_NEAR_MISS, me, t, int(&q - as.planes.data()));
            p.mark = 2;
        }
    }
    // The move comes last because everything above judges the position held at the start of the
    // plane's turn.
    advancePlane(p);
    return 0;
}

// Second pass for one plane: what it reports at its new position.
void reportArrival(const Airspace& as, Plane& p) {
    // Changes no score, only the mark, which here replaces a near-miss mark of 2 from the first
    // pass.
    const RouteLeg& l = p.legs[p.leg];
    MapObject o;
    if (quiet(as)) {
        // Only the marks: the same outcomes as the radio lines below.
        if (atObject(as, p, p.dest, o)) {
            const bool good = o.isRunway ? l.heading == o.heading && l.alt <= 1 : l.alt >= 10;
            p.mark = good ? 1 : -1;
        }
        return;
    }
    if (atObject(as, p, p.dest, o) && !o.isRunway) {
        const std::string vor = name(o.name, sizeof o.name);
        if (l.alt < 10) {
            outward::postTicker(formatMessage(MSG_EXIT_TOO_LOW, {callSignOf(p), vor}), FAULT);
            speakUnlessLit(p, YELLOW, "&9");
            p.mark = -1;
        } else {
            outward::postTicker(formatMessage(MSG_LEAVING, {callSignOf(p), vor}), GOOD);
            speakUnlessLit(p, GREEN, "75");
            p.mark = 1;
        }
    }
    if (atObject(as, p, p.dest, o) && o.isRunway) {
        const std::string runway = name(o.name, sizeof o.name);
        if (l.heading != o.heading || l.alt > 1) {
            // When both heading and altitude are wrong, the heading is the fault that is reported.
            const int msg = l.heading != o.heading ? MSG_WRONG_HEADING : MSG_TOO_HIGH;
            outward::postTicker(formatMessage(msg, {callSignOf(p), runway}), FAULT);
            speakUnlessLit(p, YELLOW, "%9");
            p.mark = -1;
        } else {
            outward::postTicker(formatMessage(MSG_LANDING, {callSignOf(p), runway}), GOOD);
            speakUnlessLit(p, GREEN, "35");
            p.mark = 1;
        }
    }
}

// A plane whose time has come: a departure asks for take-off, an edge entry reports in.
void startPlane(Airspace& as, Plane& p, int t) {
    p.startTime = t;
    if (quiet(as)) {
        if (p.state != WAITING) separateOnEntry(as, p);
        return;
    }
    if (p.state == WAITING) {
        outward::postTicker(formatMessage(MSG_REQUEST_DEPARTURE, {callSignOf(p), objectName(as, p.origin)}), INFO);
        speak(p, "!");
    } else {
        // Must come before the messages: the altitude spoken and the point sent to the radar are
        // read from the leg as this call leaves it.
        separateOnEntry(as, p);
        outward::postTicker(formatMessage(MSG_ENTERING, {callSignOf(p), objectName(as, p.dest)}), INFO);
        speak(p, "$" + altitudeCode(p.legs[p.leg].alt));
    }
    if (as.settings.autoSelect) {
        const RouteLeg& l = p.legs[p.leg];
        const int cell = cellPixels(as.settings.screenWidth);
        // Masking keeps each coordinate in its own half. With 16-pixel cells, cell (3,2) gives 48
        // and 32, packed as 32 * 65536 + 48 = 2097200.
        const uint32_t px = uint32_t(cell * l.x) & 0xFFFFu;
        const uint32_t py = uint32_t(cell * l.y) & 0xFFFFu;
        outward::radarSelect(py << 16 | px);
    }
}

// A departure still at its runway costs points every 300 s from 600 s after its request.
void nagIfWaiting(Airspace& as, Plane& p, int t) {
    // With a request at 915, t = 1215 is still excluded by the first limit; 1515 is the first
    // charge, since both leave 15 modulo 300, and 1815 is the next.
    if (p.state != WAITING || t <= p.startTime + 300 || t % 300 != p.startTime % 300) return;
    changeScore(as, -50, SCORE_WAITING, int(&p - as.planes.data()), t);
    if (quiet(as)) return;
    const int r = as.draw(100, 0);
    const int msg = r < 30 ? MSG_WAITING : r < 60 ? MSG_STILL_WAITING : MSG_IMMEDIATE_DEPARTURE;
    outward::postTicker(formatMessage(msg, {callSignOf(p), objectName(as, p.origin)}), FAULT);
    if (!outward::lampIsOn(YELLOW)) speak(p, std::string(as.draw(100, 0) > 50 ? "2" : "") + " ");
}

}  // namespace

// With a score of 60, a change of -100 leaves 0 and is recorded as asked -100, applied -60.
void changeScore(Airspace& as, int delta, int reason, int plane, int t, int other) {
    const int before = as.score;
    as.score += delta;
    if (delta < 0 && as.score < 0) as.score = 0;
    as.scoreEvents.push_back(ScoreEvent{reason, plane, other, t, delta, as.score - before});
}

// The end is tested before anything moves, so the bonus comes one step after the last plane has
// gone. A plane still waiting for its scheduled time counts while inPlay is set, so a gap in the
// traffic does not end the shift.
int simulationStep(Airspace& as, int t) {
    bool anyInPlay = false;
    for (const Plane& p : as.planes) anyInPlay = anyInPlay || p.inPlay;
    if (!anyInPlay) {
        changeScore(as, as.bonus, SCORE_BONUS, -1, t);
        return 0;
    }
    for (Plane& p : as.planes) {
        if (!started(p) || !movesThisStep(p, t)) continue;
        // A collision abandons the step at once: later planes do not move and nothing is reported.
        if (moveAndScore(as, p, t) < 0) return -1;
    }
    for (Plane& p : as.planes) {
        if (!started(p) || !movesThisStep(p, t)) continue;
        reportArrival(as, p);
    }
    return 1;
}

uint32_t simulationDue() {
    if (!running) return SIMULATION_NEVER;
    if (gameTime % 15 == 0 && gameTime != airspace.lastStepTime) return 0;
    // Integer division rounds down to the current step: 47 / 15 * 15 + 15 = 60.
    return msUntilGameTime(gameTime / 15 * 15 + 15);
}

int runShift(Airspace& as, int t) {
    if (t == as.lastStepTime || t % 15 != 0) return 1;
    // Stored before the step runs, so further calls at the same game time do nothing and cannot
    // score twice.
    as.lastStepTime = t;
    const int r = simulationStep(as, t);
    if (r <= 0) {
        if (!quiet(as)) outward::shiftOver(r, as.collidedA, as.collidedB);
        return 0;
    }
    as.stripListCount = 0;
    for (Plane& p : as.planes) {
        if (!p.inPlay) continue;
        // Both limits are strict: a plane scheduled for 600 is announced from 495 to 585 and
        // starts at 600.
        if (p.startTime == 0 && p.schedTime - 120 < t && t < p.schedTime) {
            p.announced = 1;
            ++as.stripListCount;
        } else if (t >= p.schedTime) {
            ++as.stripListCount;
            p.announced = 0;
            if (p.startTime == 0) startPlane(as, p, t);
            else nagIfWaiting(as, p, t);
        }
    }
    if (as.stripListCount > 0 && !quiet(as)) outward::refreshFlightStrips();
    return 1;
}

int simulationTask() {
    if (!running) return 0;
    const int busy = runShift(airspace, gameTime);
    stripListCount = airspace.stripListCount;
    return busy;
}

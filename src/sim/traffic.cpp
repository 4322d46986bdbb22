#include "sim/traffic.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    if (!outward::radioHeard()) return;
    outward::playPhrase(name(p.callSignPhrase, sizeof p.callSignPhrase) + codes, p.voice, p.voiceSeed, true);
}

// A voice that a lit lamp of its colour keeps quiet.
void speakUnlessLit(const Plane& p, int lamp, const std::string& codes) {
    if (!outward::lampIsOn(lamp)) speak(p, codes);
}

// Altitude 1 gives character code 39 and altitude 10 gives 48. Outside 1 to 10 the result is
// empty, so the phrase simply goes out without an altitude clip.
std::string altitudeCode(int alt) { return alt >= 1 && alt <= 10 ? std::string(1, char(38 + alt)) : std::string(); }

// The plane's destination when the plane is over it now, else none.
const MapObject* destinationHere(const Airspace& as, const Plane& p) {
    if (p.dest < 0 || p.dest >= as.objectCount || as.objects == nullptr) return nullptr;
    const MapObject& o = as.objects[p.dest];
    const RouteLeg& l = p.legs[p.leg];
    return l.x == o.gridX && l.y == o.gridY ? &o : nullptr;
}

// startTime 0 stands for "not started yet". Clearing inPlay takes a plane out of both passes and
// out of the other planes' conflict checks.
bool started(const Plane& p) { return p.inPlay && p.startTime != 0; }

// An airspace played ahead tells the world nothing.
bool quiet(const Airspace& as) { return as.settings.quiet != 0; }

// Radio lines and voices are made only for someone who hears them; the random numbers a
// voice would draw are drawn all the same, so a shift plays alike heard or not.
bool heard(const Airspace& as) { return !quiet(as) && outward::radioHeard(); }

// A started plane as the step sees it: where it is and whether others can run into it.
// Only the plane being moved changes during a step, so the list is made once and that
// plane's entry refreshed after it moves.
struct Traffic {
    Plane* plane;
    int x, y, alt;
    bool airborne;  // started and in the air: a plane others can hit
};

void look(Traffic& e) {
    const Plane& p = *e.plane;
    const RouteLeg& l = p.legs[p.leg];
    e.x = l.x;
    e.y = l.y;
    e.alt = l.alt;
    e.airborne = started(p) && p.state == AIRBORNE;
}

// The planes of one step: those in play, and of them those started, in the planes' order.
struct StepPlanes {
    std::vector<Plane*> inPlay;
    std::vector<Traffic> started;
};

// The lists of the steps under way on this thread, kept so that a step allocates nothing:
// one set for each step running (an outward call that ran another step would get its own).
class StepLists {
public:
    explicit StepLists(Airspace& as) : sp_(take()) {
        sp_.inPlay.clear();
        sp_.started.clear();
        for (Plane& p : as.planes) {
            if (!p.inPlay) continue;
            sp_.inPlay.push_back(&p);
            if (p.startTime == 0) continue;
            sp_.started.push_back(Traffic{&p, 0, 0, 0, false});
            look(sp_.started.back());
        }
    }
    ~StepLists() { --running(); }
    StepLists(const StepLists&) = delete;
    StepLists& operator=(const StepLists&) = delete;
    StepPlanes& operator*() { return sp_; }

private:
    static size_t& running() {
        thread_local size_t n = 0;
        return n;
    }
    static StepPlanes& take() {
        thread_local std::vector<std::unique_ptr<StepPlanes>> sets;
        if (running() == sets.size()) sets.push_back(std::make_unique<StepPlanes>());
        return *sets[running()++];
    }
    StepPlanes& sp_;
};

// First pass for one plane, the `self` entry of `traffic`; -1 when it collided.
int moveAndScore(Airspace& as, std::vector<Traffic>& traffic, Traffic& self, int t) {
    Plane& p = *self.plane;
    const int me = int(&p - as.planes.data());
    p.mark = 0;
    const RouteLeg& l = p.legs[p.leg];
    if (inCutCorner(l.x, l.y)) {
        if (!quiet(as)) {
            if (heard(as)) outward::postTicker(formatMessage(MSG_LOST, {callSignOf(p)}), FAULT);
            if (!outward::lampIsOn(YELLOW)) outward::setLamp(YELLOW);
        }
        changeScore(as, -200, SCORE_LOST, me, t);
        p.inPlay = 0;
        return 0;
    }
    if (const MapObject* o = destinationHere(as, p)) {
        if (o->isRunway) {
            if (l.heading == o->heading && l.alt <= 1) {
                changeScore(as, +150, SCORE_LANDING, me, t);
                p.inPlay = 0;
            } else {
                changeScore(as, -150, SCORE_MISSED_APPROACH, me, t);
                p.mark = -1;
            }
        } else if (l.alt >= 10) {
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
    for (const Traffic& other : traffic) {
        if (&other == &self || !other.airborne || other.alt != l.alt) continue;
        const int dx = std::abs(other.x - l.x), dy = std::abs(other.y - l.y);
        if (dx > 1 || dy > 1) continue;
        Plane& q = *other.plane;
        if (dx == 0 && dy == 0) {
            as.collidedA = &q;
            as.collidedB = &p;
            return -1;
        }
        p.mark = 2;
        if (quiet(as)) {
            changeScore(as, -100);
            continue;
        }
        if (heard(as))
            outward::postTicker(formatMessage(MSG_NEAR_MISS, {callSignOf(p), callSignOf(q)}), EMERGENCY);
        if (!outward::lampIsOn(RED)) {
            speak(p, std::string("8") + (as.draw(100, 0) > 50 ? ";" : ":"));
            speak(q, std::string("8") + (as.draw(100, 0) > 50 ? ";" : ":"));
        }
        changeScore(as, -100, SCORE_NEAR_MISS, me, t, int(&q - as.planes.data()));
    }
    advancePlane(p);
    return 0;
}

// Second pass for one plane: what it reports at its new position.
void reportArrival(const Airspace& as, Plane& p) {
    const MapObject* o = destinationHere(as, p);
    if (o == nullptr) return;
    const RouteLeg& l = p.legs[p.leg];
    const bool good = o->isRunway ? l.heading == o->heading && l.alt <= 1 : l.alt >= 10;
    p.mark = good ? 1 : -1;
    if (!heard(as)) return;
    const std::string where = name(o->name, sizeof o->name);
    if (!o->isRunway) {
        if (!good) {
            outward::postTicker(formatMessage(MSG_EXIT_TOO_LOW, {callSignOf(p), where}), FAULT);
            speakUnlessLit(p, YELLOW, "&9");
        } else {
            outward::postTicker(formatMessage(MSG_LEAVING, {callSignOf(p), where}), GOOD);
            speakUnlessLit(p, GREEN, "75");
        }
    } else if (!good) {
        const int msg = l.heading != o->heading ? MSG_WRONG_HEADING : MSG_TOO_HIGH;
        outward::postTicker(formatMessage(msg, {callSignOf(p), where}), FAULT);
        speakUnlessLit(p, YELLOW, "%9");
    } else {
        outward::postTicker(formatMessage(MSG_LANDING, {callSignOf(p), where}), GOOD);
        speakUnlessLit(p, GREEN, "35");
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
        if (heard(as))
            outward::postTicker(formatMessage(MSG_REQUEST_DEPARTURE, {callSignOf(p), objectName(as, p.origin)}), INFO);
        speak(p, "!");
    } else {
        separateOnEntry(as, p);
        if (heard(as))
            outward::postTicker(formatMessage(MSG_ENTERING, {callSignOf(p), objectName(as, p.dest)}), INFO);
        speak(p, "$" + altitudeCode(p.legs[p.leg].alt));
    }
    if (as.settings.autoSelect) {
        const RouteLeg& l = p.legs[p.leg];
        const int cell = cellPixels(as.settings.screenWidth);
        const uint32_t px = uint32_t(cell * l.x) & 0xFFFFu;
        const uint32_t py = uint32_t(cell * l.y) & 0xFFFFu;
        outward::radarSelect(py << 16 | px);
    }
}

// A departure still at its runway costs points every 300 s from 600 s after its request.
void nagIfWaiting(Airspace& as, Plane& p, int t) {
    if (p.state != WAITING || t <= p.startTime + 300 || t % 300 != p.startTime % 300) return;
    changeScore(as, -50, SCORE_WAITING, int(&p - as.planes.data()), t);
    if (quiet(as)) return;
    const int r = as.draw(100, 0);
    const int msg = r < 30 ? MSG_WAITING : r < 60 ? MSG_STILL_WAITING : MSG_IMMEDIATE_DEPARTURE;
    if (heard(as)) outward::postTicker(formatMessage(msg, {callSignOf(p), objectName(as, p.origin)}), FAULT);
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

namespace {

// The step itself, on the step's planes.
int stepOn(Airspace& as, StepPlanes& sp, int t) {
    if (sp.inPlay.empty()) {
        changeScore(as, as.bonus, SCORE_BONUS, -1, t);
        return 0;
    }
    for (Traffic& e : sp.started) {
        if (!started(*e.plane) || !movesThisStep(*e.plane, t)) continue;
        const int r = moveAndScore(as, sp.started, e, t);
        look(e);
        if (r < 0) return -1;
    }
    for (const Traffic& e : sp.started) {
        if (!started(*e.plane) || !movesThisStep(*e.plane, t)) continue;
        reportArrival(as, *e.plane);
    }
    return 1;
}

}  // namespace

int simulationStep(Airspace& as, int t) {
    StepLists lists(as);
    return stepOn(as, *lists, t);
}

uint32_t simulationDue() {
    if (!running) return SIMULATION_NEVER;
    if (gameTime % 15 == 0 && gameTime != airspace.lastStepTime) return 0;
    // Integer division rounds down to the current step: 47 / 15 * 15 + 15 = 60.
    return msUntilGameTime(gameTime / 15 * 15 + 15);
}

int runShift(Airspace& as, int t) {
    if (t == as.lastStepTime || t % 15 != 0) return 1;
    as.lastStepTime = t;
    StepLists lists(as);
    StepPlanes& sp = *lists;
    const int r = stepOn(as, sp, t);
    if (r <= 0) {
        if (!quiet(as)) outward::shiftOver(r, as.collidedA, as.collidedB);
        return 0;
    }
    as.stripListCount = 0;
    // Planes out of play when the step began stay out.
    for (Plane* plane : sp.inPlay) {
        Plane& p = *plane;
        if (!p.inPlay) continue;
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

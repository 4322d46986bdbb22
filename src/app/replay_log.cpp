/*
 * Turns a shift into text lines and back, and plays it again from them. The header and event
 * writers produce what parseShiftLog reads into a ShiftLog; startLoggedShift then makes the shift
 * on an airspace, and a ShiftReplay built on the same airspace and log carries the steps and
 * orders out. dryRunLog runs those last two stages with output silenced and compares the score.
 * The order matters: plane indexes are checked against the real shift in startLoggedShift, and
 * ShiftReplay relies on that check. The program's random state, gameTime, silentOutward and
 * loggedVoices are shared with the rest of the program.
 */
#include "app/replay_log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "sim/airport.h"
#include "sim/gametime.h"
#include "sim/orders.h"
#include "sim/outward.h"
#include "sim/traffic.h"
#include "support/random.h"

int silentOutward = 0;
int loggedVoices = -1;

namespace {

// Splits on any run of white space, so a blank line gives an empty vector; callers test for that
// before reading the first word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A whole decimal number in [low, high].
bool number(const std::string& text, long low, long high, long& value) {
    // On a refusal `value` keeps what it held. The test of *end turns down a number with something
    // after it, such as "12x".
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    value = v;
    return true;
}

// The result is false in every case, so a caller can fill in the error and leave with a single
// return.
bool fail(LogError& error, int line, const std::string& what) {
    error.line = line;
    error.what = what;
    return false;
}

// Reads the numbers words[from..] into `out`, each within its range.
bool numbers(const std::vector<std::string>& w, size_t from, const std::vector<std::pair<long, long>>& ranges,
             std::vector<long>& out) {
    // The count must match exactly: an ORDER line has 3 leading words and 8 ranges, so 10 or 12
    // words are refused just as a value out of range is.
    if (w.size() != from + ranges.size()) return false;
    out.clear();
    for (size_t i = 0; i < ranges.size(); ++i) {
        long v = 0;
        if (!number(w[from + i], ranges[i].first, ranges[i].second, v)) return false;
        out.push_back(v);
    }
    return true;
}

bool parseEvent(const std::vector<std::string>& w, int line, LogEvent& e, LogError& error) {
    long t = 0, stepped = 0;
    if (w.size() < 3 || !number(w[0], 0, 1000000, t) || !number(w[1], 0, 1, stepped))
        return fail(error, line, "the line is damaged");
    // The line number stays with the event because some faults show up only after parsing, when
    // the text is gone: a plane the shift lacks, or a wrong final score.
    e.line = line;
    e.t = int(t);
    e.stepped = int(stepped);
    std::vector<long> v;
    if (w[2] == "ORDER") {
        // The heading must be a multiple of 45 as well as in range: 90 passes, 100 fails on the
        // remainder and 360 on the range. The plane index gets just a rough limit here, since the
        // number of planes is not known until the shift is made.
        if (!numbers(w, 3, {{0, 999}, {-1000, 1000}, {-1000, 1000}, {0, 10}, {0, 315}, {-1, 1}, {-1, 9999}, {0, 1}}, v) ||
            v[4] % 45 != 0)
            return fail(error, line, "the order is damaged");
        e.kind = LogEvent::ORDER;
        e.plane = int(v[0]);
        e.order = RouteLeg{int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6]), int(v[7])};
    } else if (w[2] == "NOSTEP" && w.size() == 3) {
        if (t % 15 != 0) return fail(error, line, "a skipped step that is not at a step's time");
        e.kind = LogEvent::NOSTEP;
    } else if (w[2] == "QUIT" && w.size() == 3) {
        e.kind = LogEvent::QUIT;
    } else if (w[2] == "END" && numbers(w, 3, {{0, INT_MAX}}, v)) {
        e.kind = LogEvent::END;
        e.score = int(v[0]);
    } else {
        return fail(error, line, "the line is damaged");
    }
    return true;
}

}  // namespace

uint32_t airportChecksum(const uint8_t* bytes, size_t size) {
    uint32_t h = 2166136261u;
    // The exclusive-or comes before the multiplication, and the unsigned product wraps at 32 bits.
    // Both are part of the value stored in logs, so changing either would make existing logs fail
    // their airport check.
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

std::string shiftLogHeader(const ShiftLog& log) {
    const SimSettings& s = log.settings;
    char checksum[16];
    // Padded with zeros to eight digits because the parser insists on that length: 255 is written
    // as 000000ff.
    std::snprintf(checksum, sizeof checksum, "%08x", log.checksum);
    std::ostringstream out;
    // The lines must come in the order of the parser's key table, which accepts no other.
    out << "QVR " << log.version << "\n"
        << "airport " << log.airportFile << " " << checksum << "\n"
        << "skill " << log.skill << "\n"
        << "settings " << s.screenWidth << " " << s.autoSelect << " " << s.stormTrak << " " << s.directEntry << " "
        << s.customPlanes << " " << s.customSched << " " << s.customBonus << "\n"
        << "voices " << log.voices << "\n"
        << "laststep " << log.lastStep << "\n"
        << "seed " << log.seed << "\n"
        << "name " << log.controllerName << "\n"
        << "begin\n";
    return out.str();
}

std::string logEventLine(const LogEvent& e) {
    std::ostringstream out;
    out << e.t << " " << e.stepped << " ";
    switch (e.kind) {
        case LogEvent::ORDER:
            out << "ORDER " << e.plane << " " << e.order.x << " " << e.order.y << " " << e.order.alt << " "
                << e.order.heading << " " << e.order.speed << " " << e.order.target << " " << e.order.hold;
            break;
        case LogEvent::NOSTEP: out << "NOSTEP"; break;
        case LogEvent::QUIT: out << "QUIT"; break;
        default: out << "END " << e.score; break;
    }
    out << "\n";
    return out.str();
}

bool parseShiftLog(const std::string& text, ShiftLog& log, LogError& error) {
    // Starts from an empty log, so events and settings of an earlier read cannot mix with this
    // one.
    log = ShiftLog();
    // The header's keys in the order they must come.
    static const char* const keys[] = {"QVR", "airport", "skill", "settings", "voices", "laststep", "seed", "name", "begin"};
    // Counts the header lines accepted so far and so doubles as the parser's state: below the
    // table's size the line must be the header key at that index, from then on it is an event.
    size_t key = 0;
    int line = 0;
    size_t at = 0;
    int lastTime = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline still counts; `at` then lands past the end and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(at, end - at);
        at = end + 1;
        ++line;
        const std::vector<std::string> w = words(raw);
        if (key < std::size(keys)) {
            if (w.empty() || w[0] != keys[key]) {
                if (key == 0) return fail(error, line, "this is not a shift log");
                return fail(error, line, std::string("\"") + keys[key] + "\" is missing");
            }
            std::vector<long> v;
            bool good = true;
            switch (key) {
                case 0:
                    good = numbers(w, 1, {{0, 1000}}, v);
                    if (good && v[0] != SHIFT_LOG_VERSION)
                        return fail(error, line, "the log's version " + w[1] + " is unknown");
                    break;
                case 1: {
                    long sum = 0;
                    good = w.size() == 3 && w[1].find('/') == std::string::npos && w[2].size() == 8;
                    char* endp = nullptr;
                    if (good) sum = std::strtol(w[2].c_str(), &endp, 16), good = *endp == 0;
                    log.airportFile = w.size() > 1 ? w[1] : "";
                    log.checksum = uint32_t(sum);
                    break;
                }
                case 2:
                    good = numbers(w, 1, {{SKILL_EASY, SKILL_CUSTOM}}, v);
                    if (good) log.skill = int(v[0]);
                    break;
                case 3:
                    good = numbers(w, 1, {{800, 1024}, {0, 1}, {0, 1}, {0, 1}, {1, 999}, {1, 100000}, {0, 100000}}, v);
                    // The range alone would let 900 through; just the two screen widths are valid.
                    good = good && (v[0] == 800 || v[0] == 1024);
                    if (good)
                        log.settings = SimSettings{int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6])};
                    break;
                case 4:
                    good = numbers(w, 1, {{0, 99}}, v);
                    if (good) log.voices = int(v[0]);
                    break;
                case 5:
                    good = numbers(w, 1, {{0, 1000000}}, v);
                    if (good) log.lastStep = int(v[0]);
                    break;
                case 6:
                    good = numbers(w, 1, {{0, long(UINT32_MAX)}}, v);
                    if (good) log.seed = unsigned(v[0]);
                    break;
                // Cut from the raw line, not from the words, so spaces inside the name survive:
                // "name Ann Lee" gives "Ann Lee". The 5 skips "name " and at most 31 characters
                // are kept; a bare "name" gives an empty name.
                case 7: log.controllerName = raw.size() > 5 ? raw.substr(5, 31) : ""; break;
                default: good = w.size() == 1; break;
            }
            if (!good) return fail(error, line, std::string("the \"") + keys[key] + "\" line is damaged");
            ++key;
            continue;
        }
        // Blank lines are skipped among the events, while one inside the header is refused as a
        // missing key.
        if (w.empty()) continue;
        LogEvent e;
        if (!parseEvent(w, line, e, error)) return false;
        // Equal times are fine, as several orders can fall in one second; their order in the file
        // is the order they are played in.
        if (e.t < lastTime) return fail(error, line, "the game time goes back");
        if (!log.events.empty() && log.events.back().kind == LogEvent::END)
            return fail(error, line, "there is more after the end of the shift");
        lastTime = e.t;
        log.events.push_back(e);
    }
    if (key < std::size(keys)) return fail(error, line + 1, std::string("\"") + keys[key] + "\" is missing");
    return true;
}

Airspace silentAirspace() {
    Airspace blank;
    return Airspace(blank);  // the copy draws from a stream of its own
}

bool startLoggedShift(Airspace& as, const ShiftLog& log, const std::string& airportPath, LogError& error) {
    if (!fileExists(airportPath)) return fail(error, 2, "the airport " + log.airportFile + " is missing");
    // The random numbers stand where they stood when the shift's airport was loaded: the
    // runways reversed for the wind and the whole shift come out the same. The program's
    // airspace draws from the program's generator; any other gets a stream of its own.
    Random& program = gameRandom();
    const unsigned saved = program.state;
    program.state = log.seed;
    const bool own = &as != &airspace;
    if (own) {
        Airspace blank;
        as = blank;  // a copy's stream starts where the program's stands: at the seed
        // Put back as soon as the copy has taken the seed, so making a separate airspace leaves
        // the program's own sequence where it was.
        program.state = saved;
    }
    as.settings = log.settings;
    const int loaded = loadAirport(as, airportPath);
    if (!loaded) {
        if (!own) program.state = saved;
        return fail(error, 2, "the airport " + log.airportFile + " cannot be played");
    }
    if (airportChecksum(as.file.data(), as.file.size) != log.checksum)
        return fail(error, 2, "the airport " + log.airportFile + " has changed since the shift was played");
    as.lastStepTime = log.lastStep;
    // The shift draws its pilots from the voices installed when it was played.
    loggedVoices = log.voices;
    newShift(as, log.skill);
    loggedVoices = -1;
    std::snprintf(as.controllerName, sizeof as.controllerName, "%s", log.controllerName.c_str());
    // Possible only now that the planes exist: with 20 planes the indexes run from 0 to 19, and an
    // order for plane 20 is refused.
    for (const LogEvent& e : log.events)
        if (e.kind == LogEvent::ORDER && e.plane >= int(as.planes.size()))
            return fail(error, e.line, "the order names a plane the shift does not have");
    return true;
}

// Keeps a pointer to the airspace, which must outlive the replay, but a copy of the log. The
// skipped seconds are gathered beforehand because stepOnce needs to know of a skip before playTo
// has reached its event.
ShiftReplay::ShiftReplay(Airspace& airspace, const ShiftLog& shiftLog) : as(&airspace), log(shiftLog) {
    for (const LogEvent& e : log.events)
        if (e.kind == LogEvent::NOSTEP) skippedSteps.insert(e.t);
    // The first second of a shift is 0, whose step never runs (the clock starts there).
    second = 0;
    handled = false;
}

// -1 cannot be mistaken for a score, since the parser accepts none below 0.
int ShiftReplay::expectedScore() const {
    for (const LogEvent& e : log.events)
        if (e.kind == LogEvent::END) return e.score;
    return -1;
}

void ShiftReplay::stepOnce() {
    // Marked even when the step is skipped or the shift is over, so a second is dealt with once
    // however often it is asked for.
    handled = true;
    if (shiftEnded || skippedSteps.count(second)) return;
    if (runShift(*as, second) == 0) shiftEnded = true;
}

// A second is left only after its step has been dealt with. From second 3, not yet handled, to 5
// without the step: steps 3 and 4 run, then it stands at 5 with that step still open. A `t`
// already passed does nothing, as a replay cannot go back.
void ShiftReplay::advanceTo(int t, bool withStep, bool setClock) {
    while (!shiftEnded && second < t) {
        // Second 0 only starts the clock: the program's first tick brings second 1.
        if (!handled && second > 0) stepOnce();
        ++second;
        handled = false;
        // The clock moves before the new second's step is run, so that step finds gameTime at its
        // own second.
        if (setClock) gameTime = second;
    }
    if (!shiftEnded && second == t && withStep && !handled && second > 0) stepOnce();
}

void ShiftReplay::apply(const LogEvent& e) {
    // The other kinds change nothing here: skips already work through skippedSteps, and QUIT and
    // END just mark a time to play to.
    if (e.kind != LogEvent::ORDER) return;
    Plane& plane = as->planes[size_t(e.plane)];
    applyOrder(*as, plane, e.order);
}

bool ShiftReplay::playTo(int t, bool withStep, bool setClock) {
    while (!shiftEnded && next < log.events.size()) {
        const LogEvent& e = log.events[next];
        // An event given after the step waits until the step is wanted. With orders at "40 0" and
        // "40 1", playTo(40, false) carries out the first and stops; playTo(40, true) then runs
        // step 40 and carries out the second.
        if (e.t > t || (e.t == t && e.stepped && !withStep)) break;
        advanceTo(e.t, e.stepped != 0, setClock);
        if (shiftEnded) break;
        apply(e);
        ++next;
    }
    // Covers the stretch after the last event that was due, or the whole way when none was.
    advanceTo(t, withStep, setClock);
    return !shiftEnded;
}

bool ShiftReplay::playToLastEvent(bool setClock) {
    if (log.events.empty()) return !shiftEnded;
    const LogEvent& last = log.events.back();
    return playTo(last.t, last.stepped != 0, setClock);
}

bool dryRunLog(const ShiftLog& log, const std::string& airportPath, Airspace& out, LogError& error) {
    silentOutward = 1;
    // Restored together with silentOutward on success and failure alike, so a return added in
    // between would have to restore both.
    const int savedTime = gameTime;
    out = silentAirspace();
    bool good = startLoggedShift(out, log, airportPath, error);
    if (good) {
        ShiftReplay replay(out, log);
        replay.playToLastEvent(false);
        const int expected = replay.expectedScore();
        // A log without an END line, such as one left by quitting, has no score to compare and
        // passes once it has been played.
        if (expected >= 0) {
            // The log ends with the shift: play its last step to be sure it ended there.
            if (!replay.ended()) replay.playTo(replay.now(), true, false);
            if (!replay.ended() || out.score != expected) {
                // The parser allows nothing after END, so the last event is the END line whose
                // score is in question.
                error.line = log.events.back().line;
                error.what = "the shift does not end with the score the log names";
                good = false;
            }
        }
    }
    gameTime = savedTime;
    silentOutward = 0;
    return good;
}

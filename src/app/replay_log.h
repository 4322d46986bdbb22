#pragma once
// The shift log: a shift is its airport, skill, settings and the state of the random
// numbers when it was made, plus the orders given at known game times. This file holds the
// log's text form (written line by line as a shift goes, read back whole) and the player
// that plays a log on an airspace, on the screen or silently.
//
// The text, one item a line:
//   QVR 1                                   format version
//   airport FILE CHECKSUM                   file in apt/, FNV-1a of its bytes (8 hex digits)
//   skill N
//   settings WIDTH AUTO STORMS DIRECT PLANES SECONDS BONUS
//   voices N                                pilot voices installed (the shift draws with it)
//   laststep T                              the last step of the shift before
//   seed S                                  the random numbers' state before the airport loaded
//   name CONTROLLER                         the rest of the line
//   begin
// then events, each "T STEPPED WHAT ...", STEPPED 1 when the step of second T had already
// been handled:
//   T P ORDER PLANE X Y ALT HEADING SPEED TARGET HOLD   an executed order (plane index)
//   T P NOSTEP                              the step of second T never ran (skipped over)
//   T P QUIT                                the player left the game here
//   T P END SCORE                           the shift ended with this score
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sim/airspace.h"

// While non-zero the rules' outward calls reach no display or speaker (app/outward_links.cpp):
// set while a log is played silently.
extern int silentOutward;

// While not -1, the number of pilot voices the rules are told are installed: a logged shift
// is made again with the voices it was played with (app/outward_links.cpp).
extern int loggedVoices;

// The version this program writes and reads.
constexpr int SHIFT_LOG_VERSION = 1;

// One event of the log.
struct LogEvent {
    enum Kind : int { ORDER, NOSTEP, QUIT, END };
    int line = 0;     // in the file, for the messages
    int t = 0;
    int stepped = 0;  // 1 when the step of second t had been handled
    int kind = ORDER;
    int plane = -1;   // ORDER
    RouteLeg order{}; // ORDER
    int score = 0;    // END
};

// A whole log as read.
struct ShiftLog {
    int version = SHIFT_LOG_VERSION;
    std::string airportFile;  // name inside apt/
    uint32_t checksum = 0;
    int skill = 0;
    SimSettings settings;
    int voices = 0;
    int lastStep = 0;
    unsigned seed = 0;
    std::string controllerName;
    std::vector<LogEvent> events;
};

// Why a log was refused: the line (1-based; 0 for the whole file) and what is wrong there.
struct LogError {
    int line = 0;
    std::string what;
};

// FNV-1a of the airport file's bytes: a changed airport is refused.
uint32_t airportChecksum(const uint8_t* bytes, size_t size);

// The header lines of `log`, up to and including "begin". Written when a shift starts.
std::string shiftLogHeader(const ShiftLog& log);

// The line of one event, with its newline. Appended as the event happens.
std::string logEventLine(const LogEvent& event);

// Reads a whole log. False with `error` naming the line when the version is unknown, a
// line is damaged or missing, or the times go backwards; then `log` must not be played.
bool parseShiftLog(const std::string& text, ShiftLog& log, LogError& error);

// Loads the log's airport from `airportPath` into `airspace` with the log's settings and
// random numbers, and makes the shift. Checks the checksum and that
// every order names a plane of the shift. False with `error` when the log cannot be played.
// The airspace draws from whatever stream it has: the program's for the program airspace,
// a stream of its own for a copy (see silentAirspace).
bool startLoggedShift(Airspace& airspace, const ShiftLog& log, const std::string& airportPath, LogError& error);

// An airspace with a random stream of its own, to play a log on without touching the
// program's random numbers.
Airspace silentAirspace();

// Plays a log's events on an airspace that holds its new shift, second by second, with the
// same steps, orders and skips as the shift that wrote it.
class ShiftReplay {
public:
    ShiftReplay() = default;
    ShiftReplay(Airspace& airspace, const ShiftLog& log);

    // Plays everything up to game second `t`: the events before it, then at `t` the events
    // of before its step, the step (when `withStep`) and, if so, the events after it. Sets
    // gameTime as it goes when `setClock`. False once the shift has ended.
    bool playTo(int t, bool withStep, bool setClock);

    // Plays to the last event of the log, where the player left (QUIT) or the log stops.
    bool playToLastEvent(bool setClock);

    // True when the shift ended (its step returned 0) or the log has no more events.
    bool ended() const { return shiftEnded; }
    bool eventsLeft() const { return next < log.events.size(); }
    // The second played to, and whether its step has been handled.
    int now() const { return second; }
    bool stepHandled() const { return handled; }
    // The END event's score, -1 when the log has none.
    int expectedScore() const;

private:
    void stepOnce();
    void advanceTo(int t, bool withStep, bool setClock);
    void apply(const LogEvent& event);

    Airspace* as = nullptr;
    ShiftLog log;
    std::set<int> skippedSteps;
    size_t next = 0;
    int second = 0;
    bool handled = false;
    bool shiftEnded = false;
};

// Plays a whole log silently on an airspace of its own to its end or its last event, and
// checks an END line's score. The result is left in `out`. Used before any log is played
// on the screen (nothing is played half), by resume, the tests and the benchmark.
bool dryRunLog(const ShiftLog& log, const std::string& airportPath, Airspace& out, LogError& error);

#pragma once
// The trace's orders file: one order a line, given at game time T before that second's
// step.
//   T CALLSIGN TAKEOFF                        clear a waiting departure (free, no read-back)
//   T CALLSIGN DIRECT NAME ALT                a direct route planned as a departure's is
//   T CALLSIGN EXEC ALT HEADING SPEED TARGET  the order composed in the panel and executed:
//       ALT 1..10, HEADING 0..315 in steps of 45, SPEED -1|0|1, TARGET -1 for a heading,
//       an object index for a direct course, or HOLD
// Blank lines and lines starting with # are skipped.
#include <fstream>
#include <istream>
#include <string>
#include <vector>

struct Plane;

struct TraceOrder {
    int line;  // in the file, for the messages
    int t;
    std::string callSign;
    std::string what;  // TAKEOFF, DIRECT or EXEC
    std::string object;  // DIRECT
    int alt;
    int heading, speed, target;  // EXEC; target HOLD_TARGET for the hold
};

// TARGET HOLD, until the airport says which index that is.
constexpr int HOLD_TARGET = -2;

// Reads the lines of an orders file, sorted by time. False at the first line it cannot
// read, with that line's number and the reason. readOrders and the fuzz target call it.
bool parseOrders(std::istream& in, std::vector<TraceOrder>& orders, int& badLineNumber, std::string& why);

// Reads and checks the file's lines, sorted by time (lines of one time keep their order).
// A line it cannot read is reported with its number on standard error and the program
// exits with status 2.
std::vector<TraceOrder> readOrders(const std::string& path);

// The first line (in the file's order) whose call sign is none of the shift's planes or
// whose EXEC object index is past the airport's objects: true with its number and why.
bool findBadOrder(const std::vector<TraceOrder>& orders, int& badLineNumber, std::string& why);

// Checks the orders against the generated shift: every call sign must be one of its
// planes and every EXEC object index one of the airport's objects. Reports the first line
// that is not and exits with status 2.
void checkOrders(const std::vector<TraceOrder>& orders, const std::string& path);

// A whole word as a whole number; false for anything else ("5x", "", "1.5").
bool wholeNumber(const std::string& word, int& out);

// A file simtrace was given, open; when it cannot be read, says which (`kind`: "orders",
// "spoken") and ends the program with status 2.
std::ifstream openGivenFile(const std::string& path, const char* kind);
// Ends the program with status 2, naming the line of `path` that could not be read and why.
[[noreturn]] void badLine(const std::string& path, int line, const std::string& why);
// A plane's whole route as the trace prints it: [[x,y,alt,heading,speed,target,hold],...].
std::string routeJson(const Plane& p);

// Gives one order to the program's airspace. An executed EXEC prints its JSON line to
// standard output; an order the plane cannot take is noted on standard error.
void giveOrder(const TraceOrder& order);

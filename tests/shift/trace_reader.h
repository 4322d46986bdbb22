#pragma once
// Reading the trace tool's output: a small JSON reader for its lines, and what the shift
// test needs of them (each step's time, result, score, radio lines and lamp calls).
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One JSON value: null, number, string, array or object.
struct JsonValue {
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    long number = 0;
    std::string text;
    std::vector<JsonValue> items;                            // an array's
    std::vector<std::pair<std::string, JsonValue>> fields;   // an object's, in order

    // The field `name` of an object; a null value when there is none.
    const JsonValue& operator[](const std::string& name) const;
};

// Parses one line of JSON; false when it is not well formed (then `out` is unusable).
bool parseJson(const std::string& line, JsonValue& out);

// A radio line or a lamp change, at the game second it happened.
struct RadioLine {
    int t;
    std::string text;
    int kind;
    bool operator==(const RadioLine&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const RadioLine& l) {
        return out << l.t << " s, kind " << l.kind << ": " << l.text;
    }
};
struct LampChange {
    int t;
    int state;
    bool operator==(const LampChange&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const LampChange& l) { return out << l.t << " s: " << l.state; }
};

// A whole traced shift: every step's radio lines and lamp changes, how it ended.
struct TracedShift {
    std::vector<RadioLine> lines;
    std::vector<LampChange> lamps;
    std::vector<std::pair<int, int>> scoreAfterStep;  // (t, score) of every step
    int lastStep = -1;   // game time of the last step
    int result = 1;      // 0 the shift ran out, -1 a collision, 1 it was cut short
    int finalScore = 0;
    int possibleScore = 0;
    std::string collidedA, collidedB;
};

// Runs the trace tool with `arguments` and reads what it printed; false with `why` set
// when it failed or printed something unreadable.
bool traceShift(const std::string& arguments, TracedShift& out, std::string& why);
